// The farmer in the real game on the starting farm: clicks on the crates, on
// a field point beyond the barn and on the well are served in order, the
// barn passed along its anchors, the queue marks coming and going; and a
// picture of her mid-detour with the diagnostic view on.
#include "core/save_data.h"
#include "core/screen_list.h"
#include "core/screens.h"
#include "core/ui_state.h"
#include "farm/container.h"
#include "farm/crates.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/magic.h"
#include "farm/map_object.h"
#include "farm/player.h"
#include "framework/game.h"
#include "game/game_screen.h"
#include "level_ui/game_gui.h"
#include "platform/pixmap.h"
#include "support/game_harness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Crates that hand out an empty box per call and stand her where the
// dispensers will.
class FixtureCrates : public TCrates {
public:
    void UpdateHarvestPosition() override {
        harvestX = sx - 45;
        harvestY = sy - 27;
        ppy = sy + 10;
    }
    int GetAppropriatePlayerAction(int) override { return TPlayer::playerStateStartHarvesting; }
    int StartAction(int) override {
        TContainer& c = *GamePlay->farmplay->container;
        const int slot = c.GetFreeItem();
        if (slot < 0) return 0;
        c.SetNewObject(slot, harvestX, harvestY - 40, 0, contentsBox, 0);
        ++boxes;
        return 1;
    }
    int boxes = 0;
};

class FarmerGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        h = new GameHarness();
        ASSERT_TRUE(h->Start()) << (h->Messages.empty() ? "" : h->Messages[0]);
        h->Ticks(1); // the loading screen, then the title screen
    }
    static void TearDownTestSuite() {
        h->Stop(0);
        delete h;
        h = nullptr;
    }
    // What the title screen's new game does, then the first level.
    void SetUp() override {
        LoadingSaveGame = 0;
        CurrentSaveData->savegame->Clear();
        CurrentSaveData->gameType = GameModeRelaxed;
        GamePlay->farmplay = std::make_shared<TFarmplay>();
        GamePlay->farmplay->Init();
        auto& entries = *GamePlay->ScreenList.List;
        int level = 0;
        while (entries[size_t(level)]->ScreenType != TCurrentScreen::SCREENTYPE_LEVEL)
            ++level;
        CurrentGameProgress()->ScreenListIndex = level;
        GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
        GamePlay->HasBeenSetToNextScreen = 0;
        if (Game->CurrentTScreen != GameScreen) Game->ChangeScreenTo(GameScreen);
        for (int i = 0; i < 1000 && !GamePlay->HasBeenSetToNextScreen; ++i)
            h->Ticks(1);
        h->Ticks(400);     // the fades and her entrance
        h->SkipTutorial(); // the farm's clicks are free of the lesson
        ASSERT_EQ(Game->CurrentTScreen, GameScreen);
        ASSERT_EQ(Farm().farmState, TFarmplay::farmStatePlaying);
        SharedState->hasJustMadeSelection = 0;
    }

    static GameHarness* h;

    TFarmplay& Farm() { return *GamePlay->farmplay; }
    TPlayer& Player() { return *Farm().player; }
    TFarmMap& Map() { return *Farm().map; }
    TMapObjectPtr First(int type) {
        for (const auto& [key, o] : Map().mapObjects)
            if (o->objType == type) return o;
        return nullptr;
    }
    // The crates of the starting farm, replaced by a fixture in their place.
    std::shared_ptr<FixtureCrates> FixCrates() {
        auto real = std::dynamic_pointer_cast<TCrates>(First(objTypeCrates));
        auto crates = std::make_shared<FixtureCrates>();
        static_cast<TCrates&>(*crates) = *real;
        Map().mapObjects[real->key] = crates;
        crates->UpdateMovement();
        Map().UpdateMapLayout(1);
        // The well's walk-to point, as the dispensers will place it.
        TMapObjectPtr well = First(objTypeWell);
        well->harvestX = well->sx - 43;
        well->harvestY = well->sy - 28;
        return crates;
    }
    // A click in the middle of an object's footprint.
    void ClickOn(const TMapObject& o) {
        h->Click(int(5 + 29 * (o.mx + o.tileWidth / 2.0f)), int(18 + 27 * (o.my + o.tileHeight / 2.0f)));
    }
};

GameHarness* FarmerGame::h = nullptr;

TEST_F(FarmerGame, ClicksAreServedInOrderRoundTheBarn) {
    ASSERT_EQ(Player().playerState, TPlayer::playerStateIdle);
    auto crates = FixCrates();
    TMapObjectPtr barn = First(objTypeBarn), well = First(objTypeWell);
    ASSERT_TRUE(barn && well);
    ASSERT_FALSE(barn->AnchorPoints.empty());

    for (int i = 0; i < 3; ++i)
        ClickOn(*crates);
    // Above the barn: from the crates below it the straight way is blocked.
    const int beyondX = int(barn->sx), beyondY = int(18 + 27 * barn->my) - 30;
    h->Click(beyondX, beyondY);
    ClickOn(*well);
    MVQueue& queue = *Player().queue;
    ASSERT_GE(queue.items.size(), 4u);
    EXPECT_EQ(crates->activeQueueItems.size() + well->activeQueueItems.size(), queue.items.size() - 1);

    std::vector<std::string> served;
    bool detour = false;
    std::vector<std::pair<float, float>> feet;
    size_t lastCount = queue.items.size();
    for (int i = 0; i < 6000 && !queue.items.empty(); ++i) {
        MVQueueItemPtr front = queue.GetFirstItem();
        h->Ticks(1);
        if (Player().walkPathObj == barn) detour = true;
        feet.push_back({Player().sx, Player().sy + TPlayer::collisionModifyY});
        if (queue.items.size() < lastCount && queue.GetFirstItem() != front) {
            const TMapObjectPtr& o = front->objectReference;
            served.push_back(!o ? "field" : o == well ? "well" : o == crates ? "crates" : "other");
        }
        lastCount = queue.items.size();
    }
    EXPECT_TRUE(queue.items.empty());
    EXPECT_EQ(served, (std::vector<std::string>{"crates", "field", "well"}));
    EXPECT_EQ(crates->boxes, 3) << "three clicks, one wand movement";
    EXPECT_TRUE(detour) << "the barn stood in her way";
    // She passed close by an anchor of the barn.
    double nearest = 1e9;
    for (const TVector& a : barn->AnchorPoints)
        for (auto [x, y] : feet)
            nearest = std::min(nearest, std::hypot(x - (a.x + barn->sx), y - (a.y + barn->sy)));
    EXPECT_LT(nearest, 3.5);
    EXPECT_TRUE(crates->activeQueueItems.empty() && well->activeQueueItems.empty()) << "every mark gone";
    // Three boxes from the crates; then the well's bucket took the last box's
    // slot.
    EXPECT_EQ(Farm().container->items[0]->contents, contentsBox);
    EXPECT_EQ(Farm().container->items[1]->contents, contentsBox);
    EXPECT_EQ(Farm().container->items[2]->contents, contentsWater);
}

TEST_F(FarmerGame, MarksLeaveScreenshotsAndRightClicksTakeTheLastClick) {
    TMapObjectPtr well = First(objTypeWell);
    // Three clicks on the far side of the field, so none is served soon.
    for (int i = 0; i < 3; ++i)
        h->Click(900 + 20 * i, 650);
    MVQueue& queue = *Player().queue;
    ASSERT_EQ(queue.items.size(), 3u);
    const MVQueueItemPtr third = queue.items.back();
    auto markAt = [&](const std::string& name) {
        const std::string path = BuildDir() + "/" + name;
        EXPECT_TRUE(h->SaveFrame(path));
        const auto frame = plat::LoadPixmapFile(path);
        const uint8_t* p = frame->At(third->drawX, third->drawY);
        return std::array<uint8_t, 3>{p[0], p[1], p[2]};
    };
    const auto marked = markAt("farmer_marks.png");
    GameGUI->takeTheScreenshot = 1;
    h->Ticks(1);
    const auto screenshot = markAt("farmer_marks_screenshot.png");
    GameGUI->takeTheScreenshot = 0;
    EXPECT_NE(marked, screenshot) << "the mark is left out of a screenshot";

    h->Click(500, 500, 2);
    EXPECT_EQ(queue.items.size(), 2u);
    EXPECT_EQ(markAt("farmer_marks_right_click.png"), screenshot) << "the third mark is gone";
    h->Click(500, 500, 2);
    h->Click(500, 500, 2);
    EXPECT_EQ(queue.items.size(), 1u) << "her current task stays";
    (void)well;
}

TEST_F(FarmerGame, PointerPicturesComeFromTheDataSet) {
    const auto normal = Game->Mouse.image;
    ASSERT_TRUE(normal);
    Player().ToggleDigMode();
    EXPECT_EQ(Game->Mouse.image, FindImage("pointerShovel")->image->image);
    Player().ToggleDigMode();
    EXPECT_NE(Game->Mouse.image, nullptr);
    EXPECT_NE(Game->Mouse.image, FindImage("pointerShovel")->image->image);
    Farm().magic->spellPoints = 1;
    ASSERT_EQ(Player().SpellModeTurnOn(3), 1);
    const auto magic = Game->Mouse.image;
    ASSERT_TRUE(magic) << "pointerMagic is loaded from the image folder";
    EXPECT_EQ(magic->Width(), 32);
    Player().SpellModeTurnOff();
    EXPECT_NE(Game->Mouse.image, magic);
}

TEST_F(FarmerGame, PictureOfADetourWithTheDiagnosticView) {
    auto crates = FixCrates();
    TMapObjectPtr barn = First(objTypeBarn);
    for (int i = 0; i < 3; ++i)
        ClickOn(*crates);
    const int beyondX = int(barn->sx), beyondY = int(18 + 27 * barn->my) - 30;
    h->Click(beyondX, beyondY);
    ClickOn(*First(objTypeWell));
    for (const auto& [key, o] : Map().mapObjects)
        o->DRAW_MASK = 1;
    for (int i = 0; i < 6000 && !(Player().HasWalkPath() && Player().walkPathNext >= 1); ++i)
        h->Ticks(1);
    ASSERT_TRUE(Player().HasWalkPath());
    h->Ticks(2);
    const std::string path = BuildDir() + "/farmer_detour.png";
    ASSERT_TRUE(h->SaveFrame(path)) << path;
    EXPECT_EQ(Player().queue->items.size(), 2u) << "the walk and the well still marked";

    // A change of the layout drops the detour; the next blocked step finds
    // a new one.
    Map().UpdateMapLayout(1);
    EXPECT_FALSE(Player().HasWalkPath());
    bool again = false;
    for (int i = 0; i < 200 && !again; ++i) {
        h->Ticks(1);
        again = Player().HasWalkPath();
    }
    EXPECT_TRUE(again);
}

} // namespace
