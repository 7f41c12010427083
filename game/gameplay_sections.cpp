#include "game/gameplay_sections.h"

#include "core/level_data.h"
#include "core/save_data.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "level_ui/level_messages.h"
#include "level_ui/tutorial.h"

#include <cstdio>

namespace {
TFarmplay* Farm() {
    return GamePlay ? GamePlay->farmplay.get() : nullptr;
}
} // namespace

void InstallGameplaySections() {
    TGameplaySections& s = GameplaySections();
    s.InitFarmplay = [] {
        if (TFarmplay* farm = Farm()) farm->Init();
    };
    s.HasPlayer = [] { return Farm() && Farm()->player; };
    s.SavePlayer = [](plat::ByteWriter& w) { Farm()->player->Save(w); };
    s.LoadPlayer = [](plat::ByteReader& r) {
        TFarmplay* farm = Farm();
        if (!farm) return;
        if (!farm->player) farm->player = std::make_shared<TPlayer>();
        farm->player->Load(r);
        farm->LinkActors();
    };
    s.SaveMap = [](plat::ByteWriter& w) {
        if (Farm()) Farm()->map->Save(w);
    };
    s.LoadMap = [](plat::ByteReader& r) {
        if (Farm()) Farm()->map->Load(r);
    };
    s.SaveFarmplay = [](plat::ByteWriter& w) {
        if (Farm()) Farm()->Save(&w);
    };
    s.LoadFarmplay = [](plat::ByteReader& r) {
        if (Farm()) Farm()->Load(&r);
    };
    s.SaveTutorial = [](plat::ByteWriter& w) {
        if (Tutorial) Tutorial->Save(&w);
    };
    s.LoadTutorial = [](plat::ByteReader& r) {
        if (Tutorial) Tutorial->Load(&r);
    };
    s.SaveLevelMessages = [](plat::ByteWriter& w) {
        if (LevelMessages) LevelMessages->Save(&w);
    };
    s.LoadLevelMessages = [](plat::ByteReader& r) {
        if (LevelMessages) LevelMessages->Load(&r);
    };
    s.LevelEntryAt = [](int index) {
        const TCurrentScreen* entry = GamePlay ? GamePlay->ScreenList.EntryAt(index) : nullptr;
        return entry && entry->ScreenType == TCurrentScreen::SCREENTYPE_LEVEL ? entry->ScreenValue : std::string();
    };
    s.LoadLevel = [](TLevelData& data, const std::string& name) {
        TGameProgress* progress = CurrentGameProgress();
        if (!progress) return;
        TLevelLoadContext context;
        context.gameType = CurrentSaveData ? CurrentSaveData->gameType : GameModeNormal;
        context.currentScreenValue = name;
        // The waiting rodents come back with the farm play's own section.
        data.LoadLevel(name, context, *progress);
    };
    s.Print = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
}
