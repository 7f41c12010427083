// Pictures to look at, through the real game on its first level: the cat
// running with the rodent icon, a plot showing its rodent, a rodent fleeing,
// a thirsty peacock, a glowing feather, and a peacock walking round the barn
// with the masks and anchors drawn.
#include "core/game_globals.h"
#include "core/save_data.h"
#include "core/screen_list.h"
#include "core/screens.h"
#include "core/ui_state.h"
#include "farm/cat.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/feather.h"
#include "farm/game_play.h"
#include "farm/peacock.h"
#include "farm/player.h"
#include "farm/rodent.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "game/game_screen.h"
#include "level_ui/level_messages.h"
#include "platform/clock.h"
#include "support/game_harness.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string OutDir() {
    const fs::path dir = fs::path(BuildDir()) / "farm-screens";
    fs::create_directories(dir);
    return dir.string();
}

TEST(PestsScreens, TheCatTheRodentsThePeacockAndAFeather) {
    GameHarness h;
    ASSERT_TRUE(h.Start());
    h.Ticks(1);
    CurrentSaveData->savegame->Clear();
    CurrentSaveData->gameType = GameModeRelaxed;
    GamePlay->farmplay->Init();
    TFarmplay* farm = GamePlay->farmplay.get();
    auto& entries = *GamePlay->ScreenList.List;
    int level = 0;
    while (entries[size_t(level)]->ScreenType != TCurrentScreen::SCREENTYPE_LEVEL)
        ++level;
    CurrentGameProgress()->ScreenListIndex = level;
    GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
    GamePlay->HasBeenSetToNextScreen = 0;
    if (Game->CurrentTScreen != GameScreen) Game->ChangeScreenTo(GameScreen);
    for (int i = 0; i < 1000 && !GamePlay->HasBeenSetToNextScreen; ++i)
        h.Ticks(1);
    h.Ticks(200);
    ASSERT_EQ(Game->CurrentTScreen, GameScreen);
    ASSERT_EQ(farm->farmState, TFarmplay::farmStatePlaying);
    TFarmMap& map = *farm->map;
    plat::SeedRnd(4);
    // A player who knows the game and has read every hint: neither the
    // lesson nor a hint window covers the pictures.
    h.SkipTutorial();
    LevelMessages->HasShownAllIngameMessages = 1;

    // A plot with its rodent, the cat noticing it, a second rodent fleeing.
    auto plot = std::dynamic_pointer_cast<TSoil>(map.AddObject(objTypeSoil, 4, 18, 0));
    plot->SetPlant(plantFlower, 1);
    map.UpdateMapLayout(1);
    auto eating = std::make_shared<TRodent>();
    eating->Init(0, 0);
    eating->targetSoil = plot;
    eating->rodentState = TRodent::rodentStateRunning;
    eating->sx = eating->tx = plot->sx;
    eating->sy = eating->ty = plot->sy;
    auto fleeing = std::make_shared<TRodent>();
    fleeing->Init(0, 0);
    fleeing->rodentState = TRodent::rodentStateRunOffScreen;
    fleeing->sx = 1000; // its leaving would clear the cat's target
    fleeing->sy = fleeing->ty = 640;
    fleeing->tx = -100;
    fleeing->SetAnimation(fleeing->animRunLeft);
    farm->rodents = {eating, fleeing};
    farm->cat = std::make_shared<TCat>();
    farm->cat->Init();
    eating->Logic();
    h.Ticks(2);
    ASSERT_EQ(farm->cat->catState, TCat::catStateNoticedRodent);
    ASSERT_TRUE(h.SaveFrame(OutDir() + "/cat_notices_rodent.png"));
    for (int i = 0; i < 400 && farm->cat->catState != TCat::catStateRunning; ++i)
        h.Ticks(1);
    h.Ticks(30);
    EXPECT_EQ(farm->cat->catState, TCat::catStateRunning);
    ASSERT_TRUE(h.SaveFrame(OutDir() + "/cat_running.png"));

    // A thirsty peacock beside a glowing feather, and one walking round the
    // barn with the masks and anchors drawn.
    farm->rodents.clear();
    farm->cat.reset();
    auto thirsty = std::dynamic_pointer_cast<TPeacock>(map.AddObject(objTypePeacock, 26, 19, 0));
    thirsty->askForWater = 1;
    thirsty->StartShedding();
    map.AddObject(objTypeFeather, 30, 20, 0);
    auto walker = std::dynamic_pointer_cast<TPeacock>(map.AddObject(objTypePeacock, 16, 9, 0));
    walker->animalState = TPeacock::animalStateWalkToRestingPlace;
    walker->StartWalking();
    walker->goalx = 860;
    walker->goaly = 260;
    map.UpdateMapLayout(1);
    for (int i = 0; i < 1500 && walker->walkPath.empty(); ++i)
        h.Ticks(1);
    h.Ticks(40);
    EXPECT_EQ(thirsty->animalState, TAnimal::animalStateNeedWater);
    ASSERT_TRUE(h.SaveFrame(OutDir() + "/thirsty_peacock_and_feather.png"));
    for (const auto& [key, o] : map.mapObjects)
        o->DRAW_MASK = 1;
    h.Ticks(1);
    ASSERT_TRUE(h.SaveFrame(OutDir() + "/peacock_detour_draw_mask.png"));
    h.Stop(0);
}

} // namespace
