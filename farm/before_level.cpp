/*
 * Prepares a campaign level or a free game for play, and raises what the player has unlocked. Both
 * entry points run the same frame: common set-up, then either a new level built into the save game
 * or a resumed one left as it is, then the cat, the music and a clearing of leftover effects. The
 * flag hasShownLevelStartWindow decides between new and resumed. The unlocks come from a table
 * that is applied again at each new start, so it is written to be harmless when repeated.
 */
#include "farm/before_level.h"

#include "core/save_data.h"
#include "farm/cat.h"
#include "farm/game_play.h"
#include "farm/magic.h"
#include "farm/player.h"
#include "farm/rodent.h"
#include "framework/bitmap_font.h"
#include "framework/game.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/tutorial.h"

namespace {

// The campaign's unlocks: a row applies to every level at or after its
// chapter and level. A field of 0 raises nothing; a strip of -1 unlocks none.
struct TUnlockRow {
    int chapter, level;
    int TGameProgress::*field;
    // A floor, not a value to assign: a field already higher is left alone.
    int atLeast;
    int comicStrip;
};

constexpr int kNoStrip = -1;
// Rows may share a level. A new campaign progress started at chapter 2 level 3 ends with 3 crops,
// 1 maker, 2 animals and soil that needs water, as all rows up to that point apply in turn.
constexpr TUnlockRow kUnlockRows[] = {
    {1, 1, nullptr, 0, 0},
    {1, 3, &TGameProgress::availableCrops, 3, 1},
    {2, 1, &TGameProgress::availableAnimals, 1, kNoStrip},
    {2, 2, &TGameProgress::soilNeedWater, 1, kNoStrip},
    {2, 3, &TGameProgress::availableMakers, 1, kNoStrip},
    {2, 3, &TGameProgress::availableAnimals, 2, kNoStrip},
    {2, 4, &TGameProgress::availableMakers, 3, kNoStrip},
    {2, 5, &TGameProgress::availableMagic, 1, kNoStrip},
    {3, 1, &TGameProgress::availableMakers, 4, 2},
    {3, 3, &TGameProgress::availableAnimals, 3, kNoStrip},
    {3, 4, &TGameProgress::availableCrops, 4, kNoStrip},
    {3, 5, &TGameProgress::availableMagic, 2, kNoStrip},
    {4, 1, &TGameProgress::HasCat, 1, 3},
    {4, 2, &TGameProgress::availableAnimals, 4, kNoStrip},
    {4, 4, &TGameProgress::availableCrops, 5, kNoStrip},
    {5, 1, &TGameProgress::availableMakers, 5, 4},
    {5, 2, &TGameProgress::availableMagic, 3, kNoStrip},
    {5, 3, &TGameProgress::availableCrops, 6, kNoStrip},
    {6, 1, &TGameProgress::availableMakers, 6, 5},
    {6, 3, &TGameProgress::availableMagic, 4, kNoStrip},
    {7, 1, &TGameProgress::availableMakers, 7, 6},
    {7, 3, &TGameProgress::availableMagic, 5, kNoStrip},
    {8, 1, &TGameProgress::availableMagic, 6, 7},
};

int Mode() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

bool FirstLevel(const TGameProgress& p) {
    return p.CurrentChapter == 1 && p.CurrentLevel == 1;
}

// The rodent hooks capture nothing and look the farm up when they are called, so GamePlay and its
// farm must exist while the level is being read.
TLevelLoadContext LoadContext() {
    TLevelLoadContext context;
    context.gameType = Mode();
    if (const TGameProgress* progress = CurrentGameProgress())
        if (const TCurrentScreen* entry = GamePlay->ScreenList.EntryAt(progress->ScreenListIndex))
            context.currentScreenValue = entry->ScreenValue;
    context.rodents.RemoveWaitingRodents = [] {
        GamePlay->farmplay->rodents.remove_if(
            [](const std::shared_ptr<TRodent>& r) { return r->rodentState == TRodent::rodentStateWaiting; });
    };
    context.rodents.AddRodent = [](int waitMinMs, int waitMaxMs) {
        auto rodent = std::make_shared<TRodent>();
        rodent->Init(waitMinMs, waitMaxMs);
        GamePlay->farmplay->rodents.push_back(rodent);
    };
    return context;
}

// A fresh level data read for the level, and the level progress filled from it.
void LoadLevelFile(const std::string& levelName) {
    TSaveGame& game = *CurrentSaveData->savegame;
    auto data = std::make_shared<TLevelData>();
    data->Clear();
    data->LoadLevel(levelName, LoadContext(), game.GameProgress);
    // The save game takes shared ownership, so the data outlives this function; the progress below
    // is filled through a bare pointer to it.
    game.LevelData = data;
    auto level = std::make_shared<TLevelProgress>();
    level->Clear();
    level->SetFromLevelData(data.get());
    game.LevelProgress = level;
}

// The last step of both entry points, so that effects started during set-up do not run on into the
// level.
void ResetLevelEffects() {
    GamePlay->effectHandler->RemoveAllEffects();
    GamePlay->effectHandler->ParticleManager->ClearAll();
    GamePlay->effectHandler->RemoveAllEffects();
    if (Game) Game->IgnoreEscapeKey = 1; // the level handles ESC itself
}

} // namespace

int ApplyLevelUnlocks(int gameType, TGameProgress& progress, std::array<int, 10>& comicStrips) {
    if (gameType == GameModeFree) {
        progress.availableMakers = 7;
        progress.availableCrops = 6;
        progress.availableMagic = 6;
        progress.availableAnimals = 4;
        progress.HasCat = 1;
        // Assigned, not added. InitFreeMode reaches this only while hasShownLevelStartWindow is 0;
        // running it again on a game in progress would throw the earned score away.
        progress.Score = 5000;
        return 0;
    }
    int fillMeter = 0;
    for (const TUnlockRow& row : kUnlockRows) {
        // A later chapter reaches a row whatever its level: chapter 3 level 1 takes the row for 2,
        // 5, although 1 is less than 5.
        const bool reached = progress.CurrentChapter > row.chapter ||
                             (progress.CurrentChapter == row.chapter && progress.CurrentLevel >= row.level);
        if (!reached) continue;
        // Replaying an early level therefore takes nothing away, and the magic meter is filled
        // only when a row really raises the count. A second start of the same level finds the
        // count already there and returns 0. Comic strips do not depend on this test.
        if (row.field && progress.*row.field < row.atLeast) {
            progress.*row.field = row.atLeast;
            if (row.field == &TGameProgress::availableMagic) fillMeter = 1;
        }
        if (row.comicStrip != kNoStrip) comicStrips[size_t(row.comicStrip)] = 1;
    }
    return fillMeter;
}

void TBeforeLevel::LevelStartupChecks() {
    TGameProgress* progress = CurrentGameProgress();
    if (!progress) return;
    if (ApplyLevelUnlocks(Mode(), *progress, CurrentSaveData->UnlockedComicStrips))
        GamePlay->farmplay->magic->spellPoints = 1.0f;
}

void TBeforeLevel::StartCommon(int withTutorial) {
    GamePlay->gameState = TGamePlay::GameStatePlaying;
    TFarmplay& farm = *GamePlay->farmplay;
    farm.StartNextLevel();
    if (farm.player) farm.player->SetPositionAsBarn();
    SetTextShadow(2, 2, 0.8f);
    if (withTutorial && Tutorial) Tutorial->Init(0);
}

// Must follow the unlocks, which can set HasCat: at chapter 4 level 1 an earlier call would leave
// the farm without its new cat. A cat that already exists is kept.
void TBeforeLevel::CatAndMusic() {
    TFarmplay& farm = *GamePlay->farmplay;
    TGameProgress* progress = CurrentGameProgress();
    if (progress && progress->HasCat && !farm.cat) {
        farm.cat = std::make_shared<TCat>();
        farm.cat->Init();
    }
    const TScreenList& list = GamePlay->ScreenList;
    // Going from one level straight into the next lets the current song play on; any other way in
    // picks a new one.
    if (GamePlay->forcePlayMusic || !list.PreviousScreen ||
        list.PreviousScreen->ScreenType != TCurrentScreen::SCREENTYPE_LEVEL) {
        GamePlay->CurrentMusicSong = GamePlay->GetNewSong();
        GamePlay->PlayIngameMusic();
    }
}

void TBeforeLevel::Init(const std::string& levelName) {
    levelFileName = levelName;
    StartCommon(1);
    TFarmplay& farm = *GamePlay->farmplay;
    TGameProgress* progress = CurrentGameProgress();
    if (!progress) return;
    // A resumed level keeps its loaded data and unlocks; only the window that belongs to the saved
    // farm state is opened again. An interrupted message is not reopened, and play just continues.
    if (progress->hasShownLevelStartWindow == 1) {
        farm.StartClockTimer(0);
        switch (farm.farmState) {
        case TFarmplay::farmStateAfterLevel:
            GamePlay->RoundEndWindow.Show(1);
            break;
        case TFarmplay::farmStateFailedLevel:
            GamePlay->RoundFailedWindow.Show();
            break;
        case TFarmplay::farmStateShowingMessage:
            if (LevelMessages && LevelMessages->MessageWindow && LevelMessages->MessageWindow->Active)
                LevelMessages->MessageWindow->Hide();
            farm.farmState = TFarmplay::farmStatePlaying;
            break;
        case TFarmplay::farmStateCustomerListWindow:
            GamePlay->CustomerListWindow.Show();
            break;
        default:
            break;
        }
    } else {
        LoadLevelFile(levelName);
        LevelStartupChecks();
        const int mode = Mode();
        const bool guided = mode == GameModeRelaxed || mode == GameModeNormal;
        // StartCommon has set the tutorial to 0; here the first two levels replace that with their
        // own number, in the relaxed and normal modes alone.
        if (guided && Tutorial && progress->CurrentChapter == 1 &&
            (progress->CurrentLevel == 1 || progress->CurrentLevel == 2))
            Tutorial->Init(progress->CurrentLevel);
        GamePlay->RoundStartWindow.Show();
        if (farm.player) farm.player->StartEntranceState();
        if (guided && FirstLevel(*progress)) GamePlay->RoundStartWindow.Hide();
    }
    CatAndMusic();
    // Cleared after the switch, so a resumed failure still gets its window first.
    farm.failedLevel = 0;
    GamePlay->forcePlayMusic = 0;
    GamePlay->effectHandler->RemoveAllEffects();
    farm.highlightedObject = nullptr;
    farm.alreadyCheckedIfFinished = 0;
    if (GameGUI) GameGUI->UpdateHudDropPosition();
    GamePlay->FarmShop.Init();
    ResetLevelEffects();
}

void TBeforeLevel::InitFreeMode() {
    levelFileName.clear();
    StartCommon(0);
    TGameProgress* progress = CurrentGameProgress();
    if (!progress) return;
    if (progress->hasShownLevelStartWindow == 0) {
        LoadLevelFile("");
        LevelStartupChecks();
        GamePlay->JustStartedNewGame = 0;
        GamePlay->RoundStartWindow.Show(); // stays shut in free mode
        CurrentSaveData->hasUnsavedGameplay = 1;
        if (LevelMessages) LevelMessages->CheckStartupMessage();
        // From here on InitFreeMode treats this progress as resumed and no longer rebuilds the
        // level.
        progress->hasShownLevelStartWindow = 1;
    }
    CatAndMusic();
    GamePlay->farmplay->failedLevel = 0;
    GamePlay->forcePlayMusic = 0;
    if (GameGUI) GameGUI->UpdateFreeModeHudDropPosition();
    GamePlay->FarmShop.Init();
    ResetLevelEffects();
}

void TLevelComplete::Logic() {
    GamePlay->gameState = TGamePlay::GameStatePlaying;
}
