/*
 * Looks up the level's parts through the current farm and the global objects anew on each call,
 * and turns a missing owner into nullptr, -1, false or no action. Callers therefore test the
 * result, not the owner. The returned pointers are borrowed, so they should not be kept past the
 * level that owns them.
 */
#include "farm/farm_access.h"

#include "core/draw_layer.h"
#include "core/save_data.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/map_object.h"
#include "level_ui/level_messages.h"
#include "level_ui/tutorial.h"

TContainer* FarmContainer() {
    TFarmplay* farm = CurrentFarmplay();
    return farm ? farm->container.get() : nullptr;
}

TPlayer* FarmPlayer() {
    TFarmplay* farm = CurrentFarmplay();
    return farm ? farm->player.get() : nullptr;
}

TFarmMap* FarmMap() {
    TFarmplay* farm = CurrentFarmplay();
    return farm ? farm->map.get() : nullptr;
}

TCat* FarmCat() {
    TFarmplay* farm = CurrentFarmplay();
    return farm ? farm->cat.get() : nullptr;
}

TEffectHandler* LevelEffects() {
    return GamePlay ? GamePlay->effectHandler.get() : nullptr;
}

int CurrentGameMode() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

TGameProgress* FarmGameProgress() {
    return CurrentGameProgress();
}

TLevelProgress* FarmLevelProgress() {
    return CurrentLevelProgress();
}

void RaiseLevelMessage(int check) {
    if (LevelMessages) LevelMessages->StartEvent(check);
}

bool IsTutorialGlowObject(const TMapObject* object) {
    return Tutorial && Tutorial->IsGlowObject(object);
}

// The object once more, brightened by the lesson's pulsing glow.
void DrawGlowing(const std::function<void()>& draw) {
    // Without a glow the callback does not run at all, so the object's normal picture must be
    // drawn separately by the caller.
    if (!Tutorial || !Tutorial->Glow) return;
    PlatformDrawLayer layer;
    Tutorial->Glow->Process1_StartGlow(layer);
    draw();
    Tutorial->Glow->Process2_EndGlow(layer);
}
