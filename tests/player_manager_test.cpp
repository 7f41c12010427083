// "Choose Player" over a real start-up: the listing, choosing, creating and
// deleting of profiles, the name check and a chosen profile that cannot be
// read.
#include "core/dialog_factories.h"
#include "core/game_globals.h"
#include "core/profile.h"
#include "framework/game.h"
#include "frontend/player_manager.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "support/game_harness.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The tests start the game through the harness and work the dialog as a user would: a helper
// places the pointer or text is injected, one Manage() call handles it, and the test reads the
// list, the open sub-dialog, the current player or the profile folder. Profiles come from Files(),
// which writes a dummy body, or from Profile(), which selects a name and then puts the previous
// player back. The manager is created after the files and the current player are in place, because
// its list and selection are built from them.
class PlayerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness_.Start());
        harness_.Ticks(2);
        folder_ = Game->ProfilePath;
        // Whatever start-up left in the folder goes, so that a listing holds just what the test
        // adds. The path is known only once the harness has started.
        for (const auto& e : fs::directory_iterator(folder_))
            fs::remove_all(e.path());
    }
    void TearDown() override {
        // The manager goes first, while the game it was created in still runs.
        manager_.reset();
        harness_.Stop(0);
    }
    void Files(std::initializer_list<const char*> names) {
        // The name is appended straight to the folder, so ProfilePath has to end in a separator.
        for (const char* n : names)
            ASSERT_TRUE(plat::WriteFileAtomic(folder_ + n, std::string("x")));
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(e.path().filename().string());
        // A directory iterator promises no order; sorting lets tests compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A profile file as a new player's first save writes it.
    void Profile(const std::string& name) {
        // Selecting a name also makes it current, so the player from before is kept and put back.
        auto saved = CurrentPlayer;
        PlayerSelect(name);
        SetCurrentPlayer(saved);
    }
    static void Click(const TMenuPtr& menu, const char* button, float dx = 0, float dy = 0) {
        auto b = menu->FindButton(button);
        ASSERT_NE(b, nullptr);
        // Aims at the button's centre. dx and dy shift a menu's own coordinates to the screen:
        // Press() passes the manager's X and Y, while the Yes/No dialog is clicked without a
        // shift.
        Game->Mouse.x = int(b->x + dx) + b->w / 2;
        Game->Mouse.y = int(b->y + dy) + b->h / 2;
        Game->Mouse.h1 = 1;
    }
    static void NoPointer() {
        Game->Mouse.x = Game->Mouse.y = 0;
        Game->Mouse.h1 = 0;
    }
    // One tick of the manager with the pointer on the button.
    int Press(const char* button) {
        Click(manager_->Menu, button, manager_->X, manager_->Y);
        const int r = manager_->Manage();
        // Releases the button after the tick, so that the next Manage() does not take it for
        // another click.
        NoPointer();
        return r;
    }
    void ClickRow(int row) {
        auto& list = *manager_->ListBox;
        Game->Mouse.x = int(list.X) + 50;
        // Rows count from 0, and the point lies two pixels below the row's top edge.
        Game->Mouse.y = int(list.Y) + row * list.LineHeight() + 2;
        Game->Mouse.h1 = 1;
    }

    GameHarness harness_;
    std::string folder_;
    ZWPlayerManagerPtr manager_;
};

TEST_F(PlayerManagerTest, ListsTheProfileFilesAndSelectsTheCurrentPlayer) {
    // Just Anna and Cid are listed: "Bob.DAT" fails because the extension's case counts, ".dat"
    // has no name before it, and "relaxed.hsdat" ends in another extension.
    Files({"Anna.dat", "Bob.DAT", "notes.txt", ".dat", "Cid.dat", "relaxed.hsdat"});
    PlayerSelect("Cid");
    manager_ = CreatePlayerManager();
    EXPECT_EQ(manager_->ListBox->Strings, (std::vector<std::string>{"Anna", "Cid"}));
    EXPECT_EQ(manager_->ListBox->Value(), "Cid");
    ASSERT_NE(manager_->Header, nullptr);
    plat::Cls();
    Game->CurrentTScreen->Draw();
    manager_->Draw();
    const std::string shots = BuildDir() + "/screenshots";
    fs::create_directories(shots);
    EXPECT_TRUE(plat::SavePng(plat::GrabScreen(), shots + "/player_manager.png"));
}

TEST_F(PlayerManagerTest, CreatingStopsAtSevenAndANewNameIsUpperCased) {
    // Six profiles, so that the one created below is the seventh.
    for (const char* n : {"A1", "A2", "A3", "A4", "A5", "A6"})
        Profile(n);
    PlayerSelect("A1");
    manager_ = CreatePlayerManager();
    Press("Create");
    ASSERT_NE(manager_->EnterName, nullptr);
    // The two escaped bytes are one UTF-8 letter. Of the five typed characters the slash and the
    // colon are dropped and the first letter is raised, which leaves a three-letter name.
    plat::InjectText("zo\xC3\xAB/:");
    manager_->Manage();
    plat::InjectKey(plat::vk::Return, true);
    plat::InjectKey(plat::vk::Return, false);
    manager_->Manage();
    EXPECT_EQ(manager_->EnterName, nullptr);
    EXPECT_EQ(CurrentPlayer->Name, "Zo\xC3\xAB");
    EXPECT_TRUE(fs::exists(folder_ + "Zo\xC3\xAB.dat"));
    EXPECT_EQ(manager_->ListBox->Value(), "Zo\xC3\xAB");
    EXPECT_EQ(manager_->ListBox->Strings.size(), 7u);

    Press("Create");
    EXPECT_EQ(manager_->EnterName, nullptr);
    ASSERT_NE(manager_->DialogOK, nullptr);
    EXPECT_EQ(manager_->DialogOK->Caption, GameText->FindString("Player No More"));
}

TEST_F(PlayerManagerTest, DeletingRemovesThePlayersFilesOnly) {
    Profile("Ann");
    Profile("Cid");
    // Ten files belong to Cid, five .sav and five .bak. Ann_n.sav shares an ending with one of
    // them and has to survive.
    Files({"Cid_r.sav", "Cid_n.sav", "Cid_e.sav", "Cid_f.sav", "Cid_x.sav", "Cid_r.bak", "Cid_n.bak",
           "Cid_e.bak", "Cid_f.bak", "Cid_x.bak", "Ann_n.sav"});
    PlayerSelect("Ann");
    manager_ = CreatePlayerManager();
    ClickRow(1);
    manager_->Manage();
    NoPointer();
    EXPECT_EQ(manager_->ListBox->Value(), "Cid");
    // Deleting goes by the selected row, here Cid, although Ann is the current player.
    Press("Delete");
    ASSERT_NE(manager_->DialogYesNo, nullptr);
    Click(manager_->DialogYesNo->Menu, "Yes");
    manager_->Manage();
    NoPointer();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Ann.dat", "Ann_n.sav"}));
    EXPECT_EQ(manager_->ListBox->Strings, (std::vector<std::string>{"Ann"}));

    // The only player cannot be deleted.
    ClickRow(0);
    manager_->Manage();
    NoPointer();
    Press("Delete");
    ASSERT_NE(manager_->DialogOK, nullptr);
    EXPECT_EQ(manager_->DialogOK->Caption, GameText->FindString("Player One Player"));
}

TEST_F(PlayerManagerTest, CancelAfterDeletingTheCurrentPlayerChoosesTheFirstListed) {
    Profile("Bob");
    Profile("Cid");
    PlayerSelect("Cid");
    manager_ = CreatePlayerManager();
    // No row click is needed: the list opens with the current player, Cid, selected.
    Press("Delete");
    Click(manager_->DialogYesNo->Menu, "Yes");
    manager_->Manage();
    NoPointer();
    EXPECT_EQ(Press("Cancel"), -1);
    EXPECT_EQ(CurrentPlayer->Name, "Bob");
    EXPECT_EQ(Game->ProfileName, "Bob");
    const auto settings = plat::ReadFileBytes(Game->SettingsFile).value();
    const std::string text(settings.begin(), settings.end());
    EXPECT_NE(text.find("Bob"), std::string::npos) << "the choice is in the settings";
}

TEST_F(PlayerManagerTest, DoubleClickIsOkAndAnUnreadableProfileCarriesNothingOver) {
    Profile("Anna");
    ASSERT_TRUE(plat::WriteFileAtomic(folder_ + "Bob.dat", std::string("broken")));
    PlayerSelect("Anna");
    // Marks Anna's data in memory, so that anything carried over to Bob would show as a 1 below.
    CurrentSaveData->unlockedExpertMode = 1;
    CurrentSaveData->TrophiesList[3] = 1;
    manager_ = CreatePlayerManager();
    ClickRow(1);
    manager_->Manage();
    // The second click on the same row comes 100 ms after the first on the harness's clock.
    harness_.clock.Advance(100);
    ClickRow(1);
    EXPECT_EQ(manager_->Manage(), 1) << "a double click is OK";
    EXPECT_EQ(CurrentPlayer->Name, "Bob");
    EXPECT_EQ(CurrentSaveData->unlockedExpertMode, 0);
    EXPECT_EQ(CurrentSaveData->TrophiesList[3], 0);
}

TEST(PlayerNames, TheCheckRefusesWhatCouldNotBeAFileName) {
    struct Case {
        std::string name;
        int result;
    };
    const std::vector<Case> cases = {
        {"anna", 1}, {"Zo\xC3\xAB", 1}, {"Jo Jo", 1}, {"", -1},    {"   ", -1},
        {".", -1},   {"..", -1},        {"a/b", -1},  {"a:b", -1}, {"abcdefghijk", -1},
    };
    for (const auto& c : cases) {
        // Starts non-empty, so an accepted name passes only if the check clears the message.
        std::string message = "x";
        EXPECT_EQ(PlayerNameCheck(c.name, message), c.result) << c.name;
        EXPECT_EQ(message.empty(), c.result == 1) << c.name;
    }
}

} // namespace
