/*
 * Hosts a comic strip as a screen: it loads the script for a strip number, passes ticks and button
 * clicks to the strip and draws the menu over it. The strip itself decides when it is over and
 * calls back through LeaveComicStripScreen, which picks the destination from the return code.
 * Showing the last campaign strip also records unlocks and the high score.
 */
#include "frontend/comic_strip_screen.h"

#include "core/game_globals.h"
#include "core/high_scores.h"
#include "core/profile.h"
#include "core/save_data.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "frontend/screen_links.h"
#include "frontend/trophy_room_screen.h"

#include <string>

namespace {
constexpr int kLastCampaignStrip = 9;

TZindleFarmHighScoreList* TableOfMode(int gameType) {
    switch (gameType) {
    case 0:
        return HighScoresRelaxed;
    case 1:
        return HighScoresNormal;
    case 2:
        return HighScoresExpert;
    default:
        return nullptr;
    }
}
} // namespace

TComicStripScreen* ComicStripScreen = nullptr;

void TComicStripScreen::Init(int stripNumber) {
    ComicStripNum = stripNumber;
    CreateComicStrip();
    if (Game && Game->SpeechVolume > 0) Game->SpeechOn();
    if (ComicStripNum != kLastCampaignStrip || !CurrentSaveData) return;
    // The unlocks come before the table and progress checks, so they are granted even when no
    // score can be entered.
    CurrentSaveData->UnlockedComicStrips[8] = 1;
    CurrentSaveData->UnlockedComicStrips[9] = 1;
    CurrentSaveData->unlockedExtraMode = 1;
    TZindleFarmHighScoreList* table = TableOfMode(CurrentSaveData->gameType);
    const TGameProgress* progress = CurrentGameProgress();
    if (!table || !progress) return;
    // Position 0 means the score is not entered, and the table is then not saved either.
    if (table->GetPosition(progress->Score) != 0) {
        table->Insert(CurrentPlayer ? CurrentPlayer->Name : std::string(), progress->Score);
        table->Save();
    }
}

void TComicStripScreen::CreateComicStrip() {
    LoadComicStrip(ComicStripNum);
    if (!ComicStrip->StripScenes->empty()) ComicStrip->CurrentStripScene = ComicStrip->StripScenes->front();
    ComicStrip->CheckZoomAnimation();
}

int TComicStripScreen::LoadComicStrip(int stripNumber) {
    // An earlier strip is disposed by hand, which stops its sounds, before the new one takes its
    // place.
    if (ComicStrip) {
        ComicStrip->DisposeCurrentScene();
        ComicStrip->Dispose();
        ComicStrip = nullptr;
    }
    ComicStrip = std::make_shared<TComicStrip>();
    const std::string file = "comic" + std::to_string(stripNumber) + ".dat";
    auto stream = PakFiles ? PakFiles->GetStream(file) : nullptr;
    if (!stream) {
        FatalError("Could not read file '" + ResourcesPath + file + "'");
        return 0;
    }
    const auto& bytes = PakFiles->GetBinary(file);
    ReadComicScript(*ComicStrip, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return 1;
}

void TComicStripScreen::Load() {
    name = "comicstrip";
    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    auto next = Menu->AddNew("next", "nextmo", "", 0, 0, 1);
    next->OKButton = 1;
    next->ScaleOnMOMax = 1.15f;
    auto skip = Menu->AddNew("skip", "skipmo", "", 0, 0, 1);
    skip->ScaleOnMOMax = 1.15f;
    Menu->MakeRow(20);
    Menu->SetX(770);
    Menu->SetY(690);
    PlayScreenMusic(ComicStripNum == 10 ? "screens.ogg" : "comic.ogg");
}

void TComicStripScreen::Start() {
    TScreen::Start();
    Game->GameFade.Init(DefaultFadeLength, 0, nullptr, 0);
    Game->Mouse.On();
    // Logic handles the escape key itself and takes it as a skip.
    Game->IgnoreEscapeKey = 1;
    Game->FixedRateLogic.Init();
}

void TComicStripScreen::Logic() {
    if (Menu) Menu->Manage();
    const bool escape = KeyHitChecked(27) != 0;
    if (!ComicStrip || ComicStrip->Ended()) return;
    ComicStrip->Logic();
    // The strip may have ended during its own tick, and its scene list is then null, so the
    // buttons must not reach it any more.
    if (ComicStrip->Ended()) return;
    if (Menu && Menu->Clicked("next")) ComicStrip->NextScreen();
    if (Menu && Menu->Clicked("skip")) ComicStrip->SkipStrip();
    if (escape) ComicStrip->SkipStrip();
}

void TComicStripScreen::Draw() {
    if (ComicStrip) ComicStrip->Draw();
    if (Menu) Menu->Draw(0, 0);
}

void LeaveComicStripScreen(int returnScreen) {
    // The fade to the game screen is set up before the campaign is handed back. A return code
    // other than these two changes no screen.
    if (returnScreen == TComicStripScreen::ComicReturnTrophyRoom) {
        FadeOutToScreen(TrophyRoomScreen, DefaultFadeLength);
    } else if (returnScreen == TComicStripScreen::ComicReturnNextScreen) {
        FadeOutToScreen(GameScreenBase, DefaultFadeLength);
        HandBackToCampaign();
    }
}
