/*
 * Fills in the save-game hooks, through which the save code reaches the running level. Saving
 * writes each section behind a fixed marker number, and loading reads the sections back in the
 * same order into GamePlay->farmplay. The two functions mirror each other, so a change of order or
 * content in one needs the same change in the other. Without a farm play the section hooks write
 * and read nothing.
 */
#include "game/gameplay_sections.h"

#include "core/corrupt_save.h"
#include "core/level_data.h"
#include "core/save_data.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "farm/player_links.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/tutorial.h"
#include "platform/system.h"

#include <cstdio>

namespace {

constexpr int32_t kPlayerMarker = 22222222;
constexpr int32_t kMapMarker = 33333333;
constexpr int32_t kFarmplayMarker = 44444444;
constexpr int32_t kTutorialMarker = 55555555;
constexpr int32_t kMessagesMarker = 66666666;
constexpr int32_t kEndMarker = 77777777;

// A wrong marker is only reported ("f2" .. "f7"); reading goes on.
void ExpectMarker(plat::ByteReader& r, int32_t marker, const char* report) {
    // The integer is consumed whether it matches or not, so the read position moves on by one
    // value either way.
    if (r.ReadInt() != marker && SaveGameHooks().Print) SaveGameHooks().Print(report);
}

void SaveSections(plat::ByteWriter& w) {
    TFarmplay& farm = *GamePlay->farmplay;
    w.WriteInt(kPlayerMarker);
    // Tells the loader whether a farmer's data follows; after a 0 the map marker comes next.
    w.WriteInt(farm.player ? 1 : 0);
    if (farm.player) farm.player->Save(w);
    w.WriteInt(kMapMarker);
    farm.map->Save(w);
    w.WriteInt(kFarmplayMarker);
    farm.Save(&w);
    w.WriteInt(kTutorialMarker);
    // No flag is written for a missing tutorial, so the loader must have a Tutorial exactly when
    // the saver had one. The same holds for LevelMessages below.
    if (Tutorial) Tutorial->Save(&w);
    w.WriteInt(kMessagesMarker);
    if (LevelMessages) LevelMessages->Save(&w);
    w.WriteInt(kEndMarker);
}

void LoadSections(plat::ByteReader& r) {
    TFarmplay& farm = *GamePlay->farmplay;
    // A fresh farmer and container for the saved ones to be read into; the
    // map's starting layout, if it makes one, is replaced by the saved map.
    farm.Init();
    ExpectMarker(r, kPlayerMarker, "f2");
    const int hasPlayer = r.ReadInt();
    // Unlike a wrong marker, a wrong flag ends the load: the reader could not tell whether to read
    // a farmer.
    if (hasPlayer != 0 && hasPlayer != 1) throw TCorruptSaveGame("bad farmer flag");
    if (hasPlayer) farm.player->Load(r);
    ExpectMarker(r, kMapMarker, "f3");
    farm.map->Load(r);
    ExpectMarker(r, kFarmplayMarker, "f4");
    farm.Load(&r);
    LinkFarmer(farm);
    ExpectMarker(r, kTutorialMarker, "f5");
    if (Tutorial) Tutorial->Load(&r);
    ExpectMarker(r, kMessagesMarker, "f6");
    if (LevelMessages) LevelMessages->Load(&r);
    ExpectMarker(r, kEndMarker, "f7");
}

} // namespace

void InstallGameplaySections() {
    TSaveGameHooks& hooks = SaveGameHooks();
    hooks.SaveLevelSections = [](plat::ByteWriter& w) {
        if (GamePlay && GamePlay->farmplay) SaveSections(w);
    };
    hooks.LoadLevelSections = [](plat::ByteReader& r) {
        if (GamePlay && GamePlay->farmplay) LoadSections(r);
    };
    hooks.BeforeSave = [] {
        if (GameGUI) GameGUI->FlushScore();
    };
    hooks.NewFarmplay = [] {
        if (GamePlay) GamePlay->farmplay = std::make_shared<TFarmplay>();
    };
    hooks.GamePlayInit = [] {
        if (GamePlay) GamePlay->Init();
    };
    hooks.CampaignLength = [] {
        const auto& list = GamePlay ? GamePlay->ScreenList.List : std::nullopt;
        return list ? int(list->size()) : 0;
    };
    hooks.RebuildLevelData = [](TSaveGame& game) {
        const TCurrentScreen* entry =
            GamePlay ? GamePlay->ScreenList.EntryAt(game.GameProgress.ScreenListIndex) : nullptr;
        // An index without an entry, or one that is not a level, leaves the game's LevelData as it
        // is.
        if (!entry || entry->ScreenType != TCurrentScreen::SCREENTYPE_LEVEL) return;
        TLevelLoadContext context;
        context.gameType = CurrentSaveData ? CurrentSaveData->gameType : GameModeNormal;
        context.currentScreenValue = entry->ScreenValue;
        // The waiting rodents come back with the farm play's own section.
        game.LevelData->LoadLevel(entry->ScreenValue, context, game.GameProgress);
    };
    // The loader's caught errors show as a message box, and play goes on.
    hooks.ShowMessage = [](const std::string& text) { plat::Notify(text, true); };
    if (!hooks.Print)
        hooks.Print = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
}
