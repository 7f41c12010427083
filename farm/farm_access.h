#pragma once
// Short ways for the map objects to reach what the level around them owns:
// the farmer and her container, the map, the cat, the level's flights, the
// mode and the campaign progress. Each gives nullptr outside a level.
#include <functional>

class TCat;
class TContainer;
class TEffectHandler;
class TFarmMap;
class TGameProgress;
class TLevelProgress;
class TMapObject;
class TPlayer;

TContainer* FarmContainer();
TPlayer* FarmPlayer();
TFarmMap* FarmMap();
TCat* FarmCat();
TEffectHandler* LevelEffects();
// TSaveData.gameType, -1 without a player.
int CurrentGameMode();
TGameProgress* FarmGameProgress();
TLevelProgress* FarmLevelProgress();

// Raises a one-time level hint (TLevelMessages.StartEvent).
void RaiseLevelMessage(int check);
// Whether the tutorial points at this object, and drawing it once more
// glowing.
bool IsTutorialGlowObject(const TMapObject* object);
void DrawGlowing(const std::function<void()>& draw);
