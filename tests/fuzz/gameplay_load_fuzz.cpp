// The game part of a saved game: the campaign progress and the chain of level
// sections (level progress, farmer, map with its objects, farm play, tutorial,
// hints). Any bytes either load or raise TCorruptSaveGame; what loads saves.
#include "core/corrupt_save.h"
#include "core/save_data.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "game/gameplay_sections.h"
#include "level_ui/level_messages.h"
#include "level_ui/tutorial.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TTutorial tutorial;
    static TLevelMessages messages;
    static const bool ready = [] {
        InstallGameplaySections();
        SaveGameHooks().Print = nullptr;
        // No campaign list is read here: without a length every position
        // would be refused before the level's sections are reached.
        SaveGameHooks().CampaignLength = [] { return 200; };
        Tutorial = &tutorial;
        LevelMessages = &messages;
        return true;
    }();
    (void)ready;
    GamePlay = std::make_unique<TGamePlay>();
    CurrentSaveData = std::make_shared<TSaveData>();
    CurrentSaveData->gameType = size > 0 && data[0] == 3 ? 3 : 0;
    TSaveGame& game = *CurrentSaveData->savegame;
    plat::ByteReader reader({data, size});
    try {
        game.LoadGameplay(reader);
    } catch (const TCorruptSaveGame&) {
        GamePlay.reset();
        return 0;
    } catch (const plat::StreamError&) {
        GamePlay.reset();
        return 0;
    }
    plat::ByteWriter out;
    game.SaveGameplay(out);
    GamePlay.reset();
    return 0;
}
