#pragma once
// Steps a player takes in the real game, through the harness's synthetic
// mouse and keys only: the shop from the tool bar, a bought object placed,
// and the campaign walked on to a level with every level won by the cheat
// word. Each returns whether the game reached the state the step is for.
#include "support/game_harness.h"

#include <string>

class TButton;
class TMapObject;

// Clicks the middle of a button as drawn.
void ClickButtonOf(GameHarness& h, const TButton& b);
// Clicks the middle of a map object's footprint, where a click finds it.
void ClickMapObject(GameHarness& h, const TMapObject& o);
// Types text a character a tick as typed text only: the letters' key codes would be tool-bar keys.
void TypeText(GameHarness& h, const std::string& text);
// A player named at the title screen's prompt starts a new relaxed game.
void NewRelaxedGame(GameHarness& h, const std::string& name);
// The tool bar's "shop" button clicked; true once the shop stands open.
bool OpenShop(GameHarness& h);
// A page tab clicked ("shopseeds", "shopanimals", "shopmakers"); true once its cards have popped in.
bool ShopPage(GameHarness& h, const std::string& tab);
// An item of the current page clicked by its button name ("shopcow"); false for a missing or disabled one.
bool ShopBuy(GameHarness& h, const std::string& item);
// The shop's "shopclose" button clicked; true once the shop is shut.
bool CloseShop(GameHarness& h);
// The bought object following the pointer is moved to (x, y) and placed there with a click.
bool PlaceBought(GameHarness& h, int x, int y);
// "grumbelow" typed on the farm; true once the level's end window stands.
bool WinWithCheat(GameHarness& h);
// From any campaign screen on, winning every other level with the cheat, until the level
// named (e.g. "013") is being played with no window open; true when it is.
bool PlayOnToLevel(GameHarness& h, const std::string& level, int maxTicks = 60000);
