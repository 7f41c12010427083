/*
 * Builds the game's long-lived objects, sets them up, runs the main loop and shuts everything
 * down. GameMain drives it: CreateSingletons makes the objects and connects hooks between modules,
 * SetupGame loads settings and data in numbered stages, RunMainLoopPass repeats until the logic
 * asks to stop, and QuitGame saves and ends the process. CreateSingletons has to run first,
 * because SetupGame uses Config, the banks, the score lists and LoadScreen without checking them.
 * Two flags, g_configRead and g_reachedTitle, carry what happened during the run to ShutDownGame,
 * which decides from them what may be written.
 */
#include "game/game_main.h"

#include "core/asset_loading.h"
#include "core/campaign_hook.h"
#include "core/game_config.h"
#include "core/high_scores.h"
#include "core/image_catalogue.h"
#include "core/level_effects.h"
#include "core/loading_screen.h"
#include "core/morvane_game.h"
#include "core/mouse_clicks.h"
#include "core/pak_media.h"
#include "core/profile.h"
#include "core/progress_hooks.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/text_source.h"
#include "core/ui_state.h"
#include "farm/game_play.h"
#include "framework/banks.h"
#include "framework/fatal_error.h"
#include "frontend/bonus_game_screen.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/competition_screen.h"
#include "frontend/map_screen.h"
#include "frontend/options_window.h"
#include "frontend/screen_links.h"
#include "frontend/title_screen.h"
#include "frontend/trophy_room_screen.h"
// --- the overlay windows ---
#include "frontend/comic_strip_window.h"
#include "frontend/high_scores_window.h"
#include "frontend/options_window.h"
#include "frontend/tips_window.h"
// --- end the overlay windows ---
#include "core/dialog_factories.h"
#include "game/campaign_switch.h"
#include "game/game_screen.h"
#include "game/gameplay_sections.h"
#include "game/load_screen.h"
#include "level_ui/level_messages.h"
#include "level_ui/pause_menu_hooks.h"
#include "level_ui/round_end_window.h"
#include "level_ui/screenshot.h"
#include "level_ui/tutorial.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image_font.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/system.h"

#include <exception>
#include <optional>

const char* const kGettingStartedPage = "getting-started.html";

namespace {
// Also the name under which GameMain takes the single-instance lock, so a copy with another title
// would not be held off by it.
const char* const kTitle = "Zindle Farm";
// Used both for Game's SubPath, where the config file lies, and for the error log written before
// Game exists. Changing it makes the game look for existing settings in a new place.
const char* const kSubPath = "Morvane Games/Zindle Farm/MorvaneGames";
const char* const kMissingArchive =
    "Error: Did not find 'data/resources/data.pak' file. Please re-install the game.";

// Owners of the singletons; the globals point into them.
struct Singletons {
    std::unique_ptr<MVMouse> mouse;
    std::unique_ptr<MVLoadingScreen> loadingScreen;
    std::unique_ptr<TImages> images;
    std::unique_ptr<TImageBank> imageBank;
    std::unique_ptr<TSoundBank> soundBank;
    std::unique_ptr<TTitleScreen> titleScreen;
    std::unique_ptr<TGameScreen> gameScreen;
    std::unique_ptr<TComicStripScreen> comicStripScreen;
    std::unique_ptr<TBonusGameScreen> bonusGameScreen;
    std::unique_ptr<TMapScreen> mapScreen;
    std::unique_ptr<TTrophyRoomScreen> trophyRoomScreen;
    // the overlay windows
    std::unique_ptr<TOptionsWindow> optionsWindow;
    std::unique_ptr<THighScoresWindow> highScoresWindow;
    std::unique_ptr<TComicStripWindow> comicStripWindow;
    std::unique_ptr<TTipsWindow> tipsWindow;
    std::unique_ptr<TCompetitionScreen> competitionScreen;
    std::unique_ptr<TLoadScreen> loadScreen;
    std::unique_ptr<TZindleFarmHighScoreList> relaxed, normal, expert;
    std::unique_ptr<TMorvaneGame> game;
    std::unique_ptr<TTutorial> tutorial;
    std::unique_ptr<TLevelMessages> levelMessages;
    std::unique_ptr<TState> state;
};
// GamePlay and Config are not in here, since those globals own their objects themselves.
Singletons g_own;

// The first-run page is due only at the end of a run that read config.ini
// (so FIRSTRUN is known and its new value can be kept) and reached the title
// screen (a failed start is no first run).
bool g_configRead = false;
bool g_reachedTitle = false;

// A path as the path of a file:// address: bytes other than unreserved ones
// and '/' percent-encoded.
std::string FileUrl(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : path) {
        // A plain char may be signed, and a negative value shifted right would give a negative
        // index into hex.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += ch;
        } else {
            // The high four bits give the first digit and the low four the second. Byte 0xC3 gives
            // index 12 and index 3, so "%C3"; a space, 0x20, becomes "%20". Characters of several
            // bytes in UTF-8 are encoded byte by byte.
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}
// The pause menu's windows and screens, which the level interface cannot see.
TPauseWindowHook PauseWindow(TOverlayWindow* (*window)()) {
    TPauseWindowHook hook;
    hook.Show = [window](int playSound) {
        if (TOverlayWindow* w = window()) w->Show(playSound);
    };
    hook.Logic = [window] { return window() ? window()->Logic() : 0; };
    hook.Draw = [window] { return window() ? window()->Draw() : 0; };
    hook.Active = [window] { return window() ? window()->Active() : 0; };
    return hook;
}

void InstallPauseMenuHooks() {
    TPauseMenuHooks& hooks = PauseMenuHooks();
    hooks.Options = PauseWindow([]() -> TOverlayWindow* { return OptionsWindow; });
    hooks.Tips = PauseWindow([]() -> TOverlayWindow* { return TipsWindow; });
    // The return target is set before the room is handed out, because the same room object also
    // serves other callers and may still hold the target of an earlier visit.
    hooks.TrophyRoomBackToLevel = []() -> TScreen* {
        if (!TrophyRoomScreen) return nullptr;
        TrophyRoomScreen->ReturnScreen = TTrophyRoomScreen::TrophyRoomReturnGame;
        return TrophyRoomScreen;
    };
    hooks.Competition = []() -> TScreen* { return CompetitionScreen; };
}
} // namespace

// Works with or without a Game: the data folder is found from its DataPrefix, or else from the
// folder of the executable. The path is resolved before FileUrl encodes it, as an encoded path
// would no longer name the file on disk.
std::string FirstRunWebPage() {
    return FileUrl(
        plat::RealPath((Game ? Game->DataPrefix : plat::ExecutableFolder()) + "data/" + kGettingStartedPage));
}

// Makes each object, publishes it through its global and installs the hooks; settings, archives
// and score tables are loaded later by SetupGame. An object added here also needs its global
// cleared in DestroySingletons, or that pointer would dangle after the owner is emptied.
void CreateSingletons() {
    Config = std::make_unique<TIniFile>();
    GamePlay = std::make_unique<TGamePlay>();
    g_own.mouse = std::make_unique<MVMouse>();
    GameMouse = g_own.mouse.get();
    g_own.loadingScreen = std::make_unique<MVLoadingScreen>();
    GameLoadingScreen = g_own.loadingScreen.get();
    g_own.images = std::make_unique<TImages>();
    GameImages = g_own.images.get();
    g_own.imageBank = std::make_unique<TImageBank>();
    ImageBank = g_own.imageBank.get();
    g_own.soundBank = std::make_unique<TSoundBank>();
    SoundBank = g_own.soundBank.get();
    g_own.titleScreen = std::make_unique<TTitleScreen>();
    GameTitleScreen = g_own.titleScreen.get();
    // The title, game and competition screens are each published through two globals that must
    // name the same object and be cleared together.
    TitleScreenBase = g_own.titleScreen.get();
    g_own.gameScreen = std::make_unique<TGameScreen>();
    GameScreen = g_own.gameScreen.get();
    GameScreenBase = GameScreen;
    g_own.comicStripScreen = std::make_unique<TComicStripScreen>();
    ComicStripScreen = g_own.comicStripScreen.get();
    g_own.bonusGameScreen = std::make_unique<TBonusGameScreen>();
    BonusGameScreen = g_own.bonusGameScreen.get();
    g_own.mapScreen = std::make_unique<TMapScreen>();
    MapScreen = g_own.mapScreen.get();
    g_own.trophyRoomScreen = std::make_unique<TTrophyRoomScreen>();
    TrophyRoomScreen = g_own.trophyRoomScreen.get();
    TrophyRoomThenNextScreen = []() -> TScreen* {
        // 3 is TrophyRoomReturnNextScreen. It is written on every call because the pause menu's
        // hook may have left TrophyRoomReturnGame, 2, in the same room.
        TrophyRoomScreen->ReturnScreen = 3;
        return TrophyRoomScreen;
    };
    // the overlay windows
    g_own.optionsWindow = std::make_unique<TOptionsWindow>();
    OptionsWindow = g_own.optionsWindow.get();
    g_own.highScoresWindow = std::make_unique<THighScoresWindow>();
    HighScoresWindow = g_own.highScoresWindow.get();
    g_own.comicStripWindow = std::make_unique<TComicStripWindow>();
    ComicStripWindow = g_own.comicStripWindow.get();
    g_own.tipsWindow = std::make_unique<TTipsWindow>();
    TipsWindow = g_own.tipsWindow.get();
    g_own.competitionScreen = std::make_unique<TCompetitionScreen>();
    CompetitionScreen = g_own.competitionScreen.get();
    CompetitionScreenBase = CompetitionScreen;
    g_own.loadScreen = std::make_unique<TLoadScreen>();
    LoadScreen = g_own.loadScreen.get();
    g_own.relaxed = std::make_unique<TZindleFarmHighScoreList>();
    HighScoresRelaxed = g_own.relaxed.get();
    g_own.normal = std::make_unique<TZindleFarmHighScoreList>();
    HighScoresNormal = g_own.normal.get();
    g_own.expert = std::make_unique<TZindleFarmHighScoreList>();
    HighScoresExpert = g_own.expert.get();
    ScreenWidth = 1024;
    ScreenHeight = 768;
    // Half of 1024 by 768, so the centre is at 512, 384. A change of size has to come before these
    // two lines.
    ScreenCentreX = ScreenWidth / 2;
    ScreenCentreY = ScreenHeight / 2;
    // Until the title screen chooses players, one player plays from start-up on.
    SetCurrentPlayer(MVProfile::Create("Player"));
    SetCampaignSwitch(ApplyScreenChange);
    // The screens are read from their globals when the function is called. The map and the title
    // screen are not listed, so a fade to them answers false.
    FarmShownUnderFadeTo = [](const TScreen* to) {
        return to == GameScreen || to == BonusGameScreen || to == ComicStripScreen || to == TrophyRoomScreen;
    };
    ProgressHooks().CurrentGameProgress = [] { return CurrentGameProgress(); };
    InstallGameplaySections();
    // Before the texts are loaded, or after they are dropped, a lookup gives an empty string
    // instead of reaching through a null pointer.
    ProgressHooks().FindGameText = [](const std::string& key) {
        return GameText ? GameText->FindString(key) : std::string();
    };
    // The save is looked up on each call, so a change of player needs no new hook. The caller gets
    // a plain pointer and no share in the ownership.
    TrophyHooks().CurrentSaveData = [] { return CurrentSaveData.get(); };
    // A harvested item counts only while there is save data. Save data without trophies gets a
    // fresh set at its first harvest, so the count has somewhere to go.
    ProgressHooks().TrophyHarvestedItem = [](int code) {
        if (!CurrentSaveData) return;
        if (!CurrentSaveData->trophies) CurrentSaveData->trophies = std::make_shared<TTrophies>();
        CurrentSaveData->trophies->HarvestedItem(code, 0);
    };
    ScreenshotDialogs().MessageDialogCreate = [](const std::string& text) -> std::shared_ptr<TDialog> {
        return MessageDialogCreate(text);
    };
    ScreenshotDialogs().ErrorDialogCreate = [](const std::string& text) -> std::shared_ptr<TDialog> {
        return ErrorDialogCreate(text);
    };
    InstallPauseMenuHooks();
}

// Empties the owners, clears the globals and hooks that referred to them, and puts the flags and
// settings listed here to fixed values, so that CreateSingletons can build a new set.
void DestroySingletons() {
    g_own = Singletons{};
    MorvaneGame = nullptr;
    Game = nullptr;
    GameMouse = nullptr;
    GameLoadingScreen = nullptr;
    GameImages = nullptr;
    ImageDB.reset();
    ImageBank = nullptr;
    SoundBank = nullptr;
    GameTitleScreen = nullptr;
    TitleScreenBase = nullptr;
    GameScreen = nullptr;
    GameScreenBase = nullptr;
    ComicStripScreen = nullptr;
    BonusGameScreen = nullptr;
    MapScreen = nullptr;
    TrophyRoomScreen = nullptr;
    // Goes together with TrophyRoomScreen, because the function stored here uses that pointer
    // without a check.
    TrophyRoomThenNextScreen = nullptr;
    OptionsWindow = nullptr;
    HighScoresWindow = nullptr;
    ComicStripWindow = nullptr;
    TipsWindow = nullptr;
    CompetitionScreen = nullptr;
    CompetitionScreenBase = nullptr;
    LoadScreen = nullptr;
    HighScoresRelaxed = HighScoresNormal = HighScoresExpert = nullptr;
    Tutorial = nullptr;
    LevelMessages = nullptr;
    SharedState = nullptr;
    GamePlay.reset();
    SetCurrentPlayer(nullptr);
    SaveGameHooks() = TSaveGameHooks{};
    LoadingSaveGame = 0;
    ProgressHooks() = TProgressHooks{};
    TrophyHooks() = TTrophyHooks{};
    ScreenshotDialogs() = TScreenshotDialogs{};
    PauseMenuHooks() = TPauseMenuHooks{};
    SetCampaignSwitch(nullptr);
    FarmShownUnderFadeTo = nullptr;
    Config.reset();
    PakFiles.reset();
    GameText = ComicStripText = TipsText = TutorialText = TrophyText = nullptr;
    ImageFont20 = ImageFont25 = nullptr;
    Font13 = Font16 = Font20 = Font25 = Font25b = Font45 = FontPrice = nullptr;
    UnloadEffects();
    SetPakTextSource(nullptr);
    SetErrorLogFolder("");
    ShowTimerSetting = 1;
    FirstRunSetting = 1;
    InitStage = 0;
    g_configRead = false;
    g_reachedTitle = false;
}

// First called in stage 14, after the archives and their text source are in place.
// CheckTextReloadKey calls it again during play, when every pointer is replaced by a newly created
// text.
void LoadGameTexts() {
    GameText = MVGameText::Create("game.txt", 1);
    ComicStripText = MVGameText::Create("comicstrip.txt", 1);
    TipsText = MVGameText::Create("tips.txt", 1);
    TutorialText = MVGameText::Create("tutorial.txt", 1);
    TrophyText = MVGameText::Create("trophy.txt", 1);
}

// Left Control and left Shift must be down before F5 is even asked for, so a plain F5 press is not
// looked up here.
void CheckTextReloadKey() {
    if (plat::KeyDown(plat::vk::LControl) && plat::KeyDown(plat::vk::LShift) && plat::KeyHit(plat::vk::F5))
        LoadGameTexts();
}

// The screen is loaded and started before it becomes current, so the main loop never meets it
// unprepared.
void StartFirstScreen() {
    LoadScreen->Load();
    LoadScreen->Start();
    Game->CurrentTScreen = LoadScreen;
}

void StartGameScreens() {
    LoadStartupImages();
    StartFirstScreen();
}

// InitStage follows the numbered steps of set-up, so that a fatal error says
// where start-up stopped.
void SetupGame() {
    InitStage = 1;
    // The mask colour is in place before StartGameScreens loads the first pictures.
    plat::SetMaskColor(250, 95, 225);
    InitStage = 2;
    g_own.game = std::make_unique<TMorvaneGame>();
    MorvaneGame = g_own.game.get();
    // MorvaneGame and Game name one object. Everything from here on reaches it through Game, so
    // this comes before the first volume is set.
    Game = MorvaneGame;
    InitStage = 3;
    Game->MusicSetVolume(25, 0);
    Game->SoundSetVolume(60, 0);
    Game->SpeechSetVolume(80, 0);
    InitStage = 4;
    Game->DataInAppBundle = 1;
    InitStage = 5;
    Game->SetSubPathWrapper(kSubPath, 0);
    // The counterpart is MakeGoodExit, which ShutDownGame calls on the way out.
    Game->CheckGoodExit();
    InitStage = 6;
    Game->Init(0, 0);
    InitStage = 7;
    Game->ChannelsCreate(16);
    Game->Channels.MaxVol = 16.0f;
    Game->SetEscapeSound("buttonclick");
    InitStage = 8;
    Game->IgnoreDebugKey = 1;
    Game->IgnoreFrameworkKeys = 1;
    InitStage = 9;
    GameStartTime = int(plat::MilliSecs());
    InitStage = 10;
    Game->FadeMouse = 1;
    Game->FixedRateLogic.JitterCorrection = 0;
    Game->MusicFadeIn = 0;
    Game->PauseOnLossOfFullScreenFocus = 1;

    InitStage = 11;
    // Both paths keep their closing slash, because file names are appended to them directly.
    LevelDataPath = Game->DataPrefix + "data/levels/";
    ResourcesPath = Game->DataPrefix + "data/resources/";
    InitStage = 12;
    // Checked before the archives are opened, so a missing file gets its own message. A folder of
    // that name is refused too.
    if (plat::FileType(ResourcesPath + "data.pak") != plat::FileKind::File) FatalError(kMissingArchive, 0);
    InitStage = 13;
    PakFiles = TPakFileManager::Create(ResourcesPath, ".pak");
    // Empty optionals stand for a missing archive manager as well as a missing item. PakFiles is
    // read on each call, not captured, so resetting it leaves no stale pointer in the function.
    SetPakTextSource([](const std::string& name) -> std::optional<std::string> {
        if (!PakFiles) return std::nullopt;
        auto item = PakFiles->GetItem(name);
        if (!item) return std::nullopt;
        return item->GetText();
    });
    InitStage = 14;
    LoadEffects();
    LoadGameTexts();
    InitStage = 15;
    SetTextShadow(2.0f, 2.0f, 0.8f);
    InitStage = 16;
    // Replaces the object from CreateSingletons, so a pointer to the old one taken before this
    // line must not be used afterwards.
    GamePlay = std::make_unique<TGamePlay>();

    InitStage = 17;
    ImageFont20 = GetImageFont(*PakFiles, "calibri.ttf", 20, 4);
    ImageFont25 = GetImageFont(*PakFiles, "calibri.ttf", 25, 4);
    if (!ImageFont20 || !ImageFont25) FatalError("Error loading font calibri.ttf");

    InitStage = 18;
    // Each row pairs a global with a file name below ResourcesPath, and the loop stores the font
    // through the pointer. A further font needs a row here and a reset in DestroySingletons.
    const std::pair<TBitmapFontPtr*, const char*> fonts[] = {
        {&Font13, "font13"},   {&Font16, "font16"}, {&Font20, "font20"},      {&Font25, "font25"},
        {&Font25b, "font25b"}, {&Font45, "font45"}, {&FontPrice, "fontPrice"}};
    for (const auto& [font, name] : fonts)
        *font = TBitmapFont::Create(ResourcesPath + name, -1, 1, 0, ".bin");

    InitStage = 19;
    ImageBank->SetPath(Game->ImagePath);
    SoundBank->SetPath(Game->SoundPath);

    InitStage = 20;
    Config->FileName = Game->SubPath + "config";
    StoreConfigValues();
    // An unreadable config does not stop the start. g_configRead stays false, and ShutDownGame
    // then neither opens the first-run page nor writes the settings.
    if (Config->Load()) {
        ReadConfigValues();
        g_configRead = true;
    } else {
        ReportProblem(Config->ReadProblem() + ". The game uses its defaults and leaves the file as it is.");
    }

    InitStage = 21;
    // main.ini as 8-bit lines; missing, it ends set-up on the fatal road.
    GamePlay->ScreenList.LoadList(
        [](const std::string& name) -> std::optional<std::string> {
            auto item = PakFiles->GetItem(name);
            if (!item) return std::nullopt;
            return item->GetString();
        },
        LevelDataPath);
    // The screen list is filled before GamePlay is initialised.
    GamePlay->Init();

    InitStage = 22;
    g_own.tutorial = std::make_unique<TTutorial>();
    Tutorial = g_own.tutorial.get();
    Tutorial->LoadTutorial();
    g_own.levelMessages = std::make_unique<TLevelMessages>();
    LevelMessages = g_own.levelMessages.get();
    LevelMessages->Init();

    InitStage = 23;
    HighScoresRelaxed->Create("relaxed", 10);
    HighScoresRelaxed->Load();
    HighScoresNormal->Create("normal", 10);
    HighScoresNormal->Load();
    HighScoresExpert->Create("expert", 10);
    HighScoresExpert->Load();

    InitStage = 24;
    Game->GraphicsCreate();
    plat::HideMouse();
    InitStage = 25;
    StartGameScreens();
    InitStage = 26;
    // Input that piled up during set-up is dropped, so that it does not act on the first screen.
    plat::FlushInput();
    InitStage = 27;
    g_own.state = std::make_unique<TState>();
    SharedState = g_own.state.get();
    SharedState->ClearAll();
    // The first frame loads every picture and sound behind the loading bar.
    InitStage = 28;
}

// Runs one round of logic and, if asked, draws it. The result is false once the logic returns -1,
// and that last round is not drawn.
bool RunMainLoopPass(bool draw) {
    CheckTextReloadKey();
    if (Game->MainLogicLoop() == -1) return false;
    if (draw) Game->ScreenDraw();
    // g_reachedTitle latches, so this happens once per run. From then on a fatal error reports
    // stage 29 instead of a step of set-up.
    if (!g_reachedTitle && Game->CurrentTScreen == static_cast<TScreen*>(GameTitleScreen)) {
        g_reachedTitle = true;
        InitStage = 29; // play
    }
    return true;
}

void OpenFirstRunWebPage(int flag) {
    if (flag == 0) return;
    // Full-screen graphics are closed first, as they could cover the browser.
    if (Game && Game->FullScreen) plat::EndGraphics();
    plat::OpenURL(FirstRunWebPage());
}

// Returns false if any step threw, which makes QuitGame end with the fatal exit code even when its
// caller asked for another one.
bool ShutDownGame(int saveGame) {
    // Every step is tried even when one before it failed: the way out must
    // not be blocked, and what can be saved is saved.
    bool ok = true;
    auto attempt = [&ok](auto&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            HandleFatalException(e);
            ok = false;
        } catch (...) {
            HandleFatalException(std::string("Unknown error while quitting"));
            ok = false;
        }
    };
    // The game the player leaves is stored; a failed write takes the error
    // road and the old files stay.
    if (saveGame == 1)
        attempt([] {
            if (CurrentPlayer && CurrentPlayer->savedata && CurrentPlayer->savedata->hasUnsavedGameplay)
                CurrentPlayer->Save();
        });
    // Game is null when set-up failed before stage 2 had created it. The two calls are separate
    // attempts, so Kill runs even if MakeGoodExit throws. The object itself outlives Kill, and
    // FirstRunWebPage still reads its DataPrefix below.
    if (Game) {
        attempt([] { Game->MakeGoodExit(); });
        attempt([] { Game->Kill(); });
    }
    attempt([] { plat::ShowMouse(); });
    // Only a run that knew FIRSTRUN may write config.ini: an unread file
    // stays as the player left it.
    if (g_configRead) {
        if (g_reachedTitle) {
            // The order matters: the page sees the old flag, then the flag is cleared, then
            // SaveConfig stores it. Clearing stands outside the attempt, so a page that fails to
            // open is not tried again next time. A run that never reached the title saves the flag
            // unchanged.
            attempt([] { OpenFirstRunWebPage(FirstRunSetting); });
            FirstRunSetting = 0;
        }
        attempt([] { SaveConfig(); });
    }
    return ok;
}

// Saving comes first, while audio and graphics still stand. On a full-screen first run
// OpenFirstRunWebPage has already ended the graphics, so EndGraphics has to bear a second call.
void QuitGame(int saveGame, int exitCode) {
    if (!ShutDownGame(saveGame)) exitCode = kFatalExitCode;
    plat::AudioShutdown();
    plat::EndGraphics();
    plat::AppEnd(exitCode);
}

// Without a display SDL would fall back to a driver that draws unseen, and the
// game would run for ever where nobody can see or close it. Checked before
// anything is written: the error log is the one file this leaves.
void RefuseToRunWithoutADisplay() {
    const std::string reason = plat::NoDisplayReason();
    if (reason.empty()) return;
    // No Game exists yet to supply its SubPath, so the log folder is put together by hand from the
    // same kSubPath.
    SetErrorLogFolder(plat::UserDataFolder() + kSubPath + "/");
    HandleFatalException(reason);
    plat::AppEnd(kFatalExitCode);
}

void GameMain() {
    CreateSingletons();
    RefuseToRunWithoutADisplay();
    std::string lockProblem;
    // The lock is taken before SetupGame, so a second copy ends before it reads or writes settings
    // and saves.
    switch (plat::AcquireSingleInstance(kTitle, &lockProblem)) {
    case plat::InstanceLock::Acquired:
        break;
    case plat::InstanceLock::HeldElsewhere:
        // A game already running is no error, hence exit code 0 and no message. There is no break,
        // so this relies on AppEnd not returning; otherwise control would run on into the Failed
        // case.
        plat::AppEnd(0);
    case plat::InstanceLock::Failed:
        plat::Notify(lockProblem, true);
        plat::AppEnd(kFatalExitCode);
    }
    // Seeding from the clock gives different random numbers from run to run.
    plat::SeedRnd(plat::MilliSecs());
    plat::InstallTerminateSignals();
    try {
        SetupGame();
        Game->FixedRateLogic.Init();
        // The body is empty because the condition does a whole pass, logic and drawing.
        while (RunMainLoopPass()) {
        }
    } catch (const std::exception& e) {
        HandleFatalException(e);
        // QuitGame ends the process, so the saving QuitGame(1) at the end is reached only when the
        // loop stopped normally.
        QuitGame(0, kFatalExitCode);
    } catch (...) {
        HandleFatalException(std::string("Unknown error"));
        QuitGame(0, kFatalExitCode);
    }
    QuitGame(1);
}
