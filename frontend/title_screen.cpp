/*
 * Runs the title screen from the name prompt through the intro to the main menu and its questions.
 * Logic is a chain in which an earlier stage can end the tick: name entry, intro, dialogs, then
 * buttons and the falling window. Flags such as showEnterName, showIntro, showAskGameType and
 * doMenuFalling pick the stage, and Draw reads most of the same flags. xcounter is the scroll
 * position, from 0 at the start of the intro to 2048 with the title in place. StartNewGame and
 * ContinueOldGame leave by preparing the save data and fading to the game screen.
 */
#include "frontend/title_screen.h"

#include "core/dialog_factories.h"
#include "core/draw_layer.h"
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/lenient_number.h"
#include "core/level_effects.h"
#include "core/loading_screen.h"
#include "core/morvane_game.h"
#include "core/mouse_clicks.h"
#include "core/profile.h"
#include "core/profile_files.h"
#include "core/screens.h"
#include "core/ui_helpers.h"
#include "farm/game_play.h"
#include "framework/banks.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "frontend/options_window.h"
#include "frontend/screen_links.h"
#include "frontend/trophy_room_screen.h"
#include "level_ui/tutorial.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"

TTitleScreen* GameTitleScreen = nullptr;

namespace {

constexpr int kKeyO = 79;
constexpr int kKeyF10 = 121;
constexpr float kSignRestY = 480;
constexpr float kWindowRestY = 384;

std::string Text(const char* key) {
    return GameText ? GameText->FindString(key) : std::string();
}

void PlaySound(const char* name) {
    if (!Game || !SoundBank) return;
    if (auto s = SoundBank->Find(name)) Game->Channels.PlayGameSound(s);
}

void DrawEntry(const MVImagePtr& image, float px, float py) {
    if (image) image->Draw(px, py);
}

int PlayerGameType() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

std::string PlayerName() {
    return CurrentPlayer ? CurrentPlayer->Name : std::string();
}

// The first profile file of the profiles folder; fatal when the folder cannot
// be listed.
bool AnyProfile() {
    auto names = ListProfiles();
    if (!names) FatalError(Text("Failed Read Directory") + (Game ? Game->ProfilePath : "") + "'", 1);
    return !names->empty();
}

} // namespace

TTitleScreen::TTitleScreen() {
    name = "title";
}

// The position in this list is the game mode number, 0 relaxed to 4 extra. The save flags,
// tooltips and drawing offsets are arrays in the same order, so a change here must be made in each
// of them.
std::vector<TButtonPtr> TTitleScreen::ModeButtons() const {
    return {btnRelaxed, btnNormal, btnExpert, btnFreemode, btnExtra};
}

void TTitleScreen::Load() {
    name = "title";
    ReleaseScreenImages(TImageScreen::Title);
    const TScreen* current = Game->CurrentTScreen;
    // Set when the game has just come from nothing or a loading screen, otherwise left alone. Once
    // the intro has cleared it, a return from another screen does not replay the intro.
    FirstTime = (current == nullptr || current == GameLoadingScreen || current->name == "loading" ||
                 current->name == "firstload")
                    ? 1
                    : FirstTime;
    Game->FadeMusic = 1;
    SetTextShadow(2, 2, 0.8f);

    if (auto bird = FindImage("animBirdFlying.png")) {
        BirdAnimation = bird->AddAnimation({}, 4, 0.9f, 1);
        BirdAnimation->admin.LeaveActive = 1;
        BirdAnimation->admin.Cycle = 1;
        BirdAnimation->admin.Start();
    }
    LogoGlow = MVGlow::Create(0.25f, 1.0f, 0, 360, 0);

    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 5);
    Menu->AddNew("play", "playMO");
    Menu->AddNew("options", "optionsMO");
    Menu->AddNew("trophyroom2", "trophyroom2mo");
    Menu->AddNew("Exit", "exitMO");
    Menu->Centre();
    for (const char* b : {"play", "options", "trophyroom2", "exit"})
        if (auto button = Menu->FindButton(b)) button->ScaleOnMOMax = 1.15f;
    Menu->SetX(float(ScreenCentreX + 60));
    // The menu starts at MenuCurrentPositionY, and LogicTitleEffects moves it to its final height.
    Menu->SetY(MenuCurrentPositionY);

    auto make = [](const char* picture, const char* mouseOver, float px, float py,
                   const char* disabled = nullptr) {
        auto b = CreateSoundButton(picture, mouseOver);
        b->ScaleOnMOMax = 1.15f;
        if (disabled) b->LoadDisabled(disabled);
        // A negative x asks for centring on 512: a button 200 wide lands at 412. The mode buttons
        // pass y 0 because Draw places them from fallMenuY in each frame.
        b->SetPosition(px < 0 ? 512.0f - float(b->w) / 2 : px, py);
        return b;
    };
    btnChangePlayer = make("changeplayer", "changeplayermo", 65, 722);
    btnContinue = make("continuegame", "continuegameMO", 572, MenuCurrentPositionY - 56);
    btnYes = make("yes", "yesMO", 396, 434);
    btnNo = make("no", "noMO", 526, 434);
    btnRelaxed = make("btnrelaxed", "btnrelaxedMO", -1, 0, "btnrelaxeddis");
    btnNormal = make("btnnormal", "btnnormalMO", -1, 0, "btnnormaldis");
    btnExpert = make("btnexpert", "btnexpertMO", -1, 0, "btnexpertdis");
    btnFreemode = make("btnfreemode", "btnfreemodeMO", -1, 0, "btnfreemodedis");
    btnClose = make("cancel", "cancelmo", -1, 0);
    btnExtra = make("btnextra", "btnextraMO", -1, 0, "btnextradis");

    Game->Mouse.ParticleFunc = SpawnPointerSparkle;
    if (ImageBank) SparkleImage = ImageBank->Find("particle1");
    if (OptionsWindow) OptionsWindow->Load();

    if (FirstTime) {
        // Opens the name dialog or the player manager if a name is needed. If neither is open
        // afterwards, the intro can start at once.
        PromptForName();
        if (EnterName || PlayerManager) {
            showEnterName = 1;
            showIntro = 0;
        } else {
            showIntro = 1;
        }
    }
    cloud2x = 1024;
    // With an intro to come, its step 0 starts this music instead.
    if (!showEnterName && !showIntro && GamePlay) GamePlay->PlayStreamMusic("title.ogg", 1, 1);
}

void TTitleScreen::Start() {
    TScreen::Start();
    plat::SetOrigin(0, 0);
    Game->GameFade.Init(DefaultFadeLength, 0, nullptr, 0, 0);
    Game->Mouse.On();
    if (EnterName) EnterName->Start();
    Game->IgnoreEscapeKey = 1;
    clouds = FindImage("comiccloud2");
    // Progress still marked unsaved is written on arrival. This comes before HaveGameplaySaves
    // below, so that a save just written is counted for the "continue" button.
    if (CurrentSaveData && CurrentSaveData->hasUnsavedGameplay && CurrentPlayer) CurrentPlayer->Save();
    showAskNewGame = showAskGameType = 0;
    haveGameplaySaves = CurrentPlayer ? TSaveData::HaveGameplaySaves() : 0;
    Game->FixedRateLogic.Init();
}

// Has three outcomes: no profile at all opens the name dialog, a usable stored name is loaded
// without asking, and an unusable one gets an empty-handed profile plus the player manager.
int TTitleScreen::PromptForName() {
    if (!AnyProfile()) return SetupPrompt();
    const std::string name = Game->ProfileName;
    auto profile = MVProfile::Create(name);
    // A name from the settings file that could not be a file name gets a
    // profile that touches no file; the player manager then asks.
    if (IsValidProfileName(name)) {
        profile->SaveFunction = SaveGameFiles;
        profile->LoadFunction = LoadGameFiles;
    }
    SetCurrentPlayer(profile);
    profile->Load();
    if (!IsValidProfileName(name)) {
        // A profile file without a name is left over from an empty name.
        plat::DeleteFile(Game->ProfilePath + ".dat");
        ShowPlayerManager();
    }
    return 0;
}

int TTitleScreen::SetupPrompt() {
    EnterName = EnterNameDialogCreate(0);
    return 0;
}

int TTitleScreen::ShowPlayerManager() {
    PlayerManager = CreatePlayerManager();
    return 0;
}

// Order matters here. Name entry, the intro and open dialogs end the tick early, so the menu below
// them cannot be clicked. While the window falls, neither question handles input, so its buttons
// react only after it has landed.
void TTitleScreen::Logic() {
    LogicClouds();
    if (LogicEnterName()) return;
    if (LogicStart()) return;
    LogicBird();
    if (LogicDialogs()) return;
    LogicTitleEffects();
    if (!showAskNewGame && !showAskGameType) LogicButtons();
    if (doMenuFalling)
        LogicFalling();
    else if (!LogicAskNewGame())
        LogicAskNewGameType();
}

int TTitleScreen::LogicClouds() {
    cloud1x -= 0.25f * LogicDelta;
    if (cloud1x < -1024) cloud1x = 1024;
    // Two copies, 1024 apart, cover the screen as they drift left: cloud1x 300 puts the second at
    // -724, and -300 puts it at 724.
    cloud2x = cloud1x >= 0 ? cloud1x - 1024 : cloud1x + 1024;
    return 0;
}

// Returns 1 while a prompt holds the screen. A finished prompt is dropped and the tick goes on
// into the next stage.
int TTitleScreen::LogicEnterName() {
    if (EnterName) {
        const int result = EnterName->Manage();
        if (result == 1) {
            // Raises the first letter, "anna" to "Anna". An empty text is passed on unchanged
            // because substr(1) on it would throw, and the cast is needed because toupper is
            // undefined for negative char values.
            PlayerSelect(EnterName->TextInput.Text.empty()
                             ? EnterName->TextInput.Text
                             : std::string(1, char(std::toupper(static_cast<unsigned char>(
                                                  EnterName->TextInput.Text[0])))) +
                                   EnterName->TextInput.Text.substr(1));
            EnterName->Kill();
            EnterName.reset();
            if (FirstTime) {
                showEnterName = 0;
                showIntro = 1;
            }
            // The key or click that confirmed the name could otherwise also skip the intro, which
            // reads Return and both mouse buttons.
            plat::FlushInput();
            if (GameMouse) GameMouse->UpdateMouseClicks();
        }
        if (result != 0 && Menu) Menu->ManageNoSound(0, 0);
        return EnterName && EnterName->Active() ? 1 : 0;
    }
    if (PlayerManager) {
        const int result = PlayerManager->Manage();
        if (result != 0) {
            PlayerManager->Kill();
            if (Menu) Menu->ManageNoSound(0, 0);
        }
        if (PlayerManager->Active()) return 1;
        PlayerManager.reset();
        // The chosen player may have other saves than the last one, so the "continue" button is
        // decided anew.
        haveGameplaySaves = TSaveData::HaveGameplaySaves();
        showEnterName = 0;
        if (FirstTime) showIntro = 1;
        plat::FlushInput();
        if (GameMouse) GameMouse->UpdateMouseClicks();
    }
    return 0;
}

int TTitleScreen::LogicStart() {
    if (!showIntro) {
        // Keeps the title at rest: DrawTitleScreen shifts everything by 2048 - xcounter, here 0.
        xcounter = 2048;
        return 0;
    }
    LogicIntro();
    return 1;
}

// IntroDropIncrease is the speed, and it grows by a fixed step per call. The first landing throws
// the sign back up at -0.75; after that IntroBounced is set and it stays at 480. Both signs share
// the speed and the flag, so LogicIntro has to set them before another movement.
void TTitleScreen::DropSign(float& signY) {
    signY += IntroDropIncrease * LogicDelta;
    IntroDropIncrease += IntroDropSpeedIncrease;
    if (signY >= kSignRestY) {
        signY = kSignRestY;
        if (!IntroBounced) {
            IntroDropIncrease = -0.75f;
            IntroBounced = 1;
        }
    }
}

void TTitleScreen::ScrollBackgrounds() {
    // At xcounter 300 the two panels stand at -300 and 724. Past 1024 the first is parked at 1024,
    // off to the right.
    back1x = -xcounter;
    if (back1x < -1024) back1x = 1024;
    back2x = back1x >= 0 ? back1x - 1024 : back1x + 1024;
}

// A chain of timed steps. The timer started on leaving one step is the length of the next: 1500
// set in step 1 is how long the sign drops in step 2. Steps 2, 4, 6, 8 and 10 move things, the
// ones between them wait.
int TTitleScreen::LogicIntro() {
    introTimer.Manage();
    auto timer = [this](float ms) {
        introTimer.Init(ms);
        introTimer.Start();
    };
    // Read once before the switch, so a timer restarted inside a step does not affect that step.
    const bool running = introTimer.Active != 0;
    switch (introStep) {
    case 0:
        timer(500);
        if (GamePlay) GamePlay->PlayStreamMusic("title.ogg", 1, 1);
        introStep = 1;
        break;
    case 1:
        if (!running) {
            introSignY = -300;
            back1x = 0;
            back2x = 1024;
            timer(1500);
            introStep = 2;
        }
        break;
    case 2:
        if (running) {
            DropSign(introSignY);
        } else {
            timer(1850);
            // Marked as bounced already, so the upward kick of -1.1 gives one hop and no second
            // rebound.
            IntroBounced = 1;
            IntroDropIncrease = -1.1f;
            introStep = 3;
        }
        break;
    case 3:
        if (!running) {
            timer(300);
            introStep = 4;
        }
        break;
    case 4:
        if (running) {
            DropSign(introSignY);
        } else {
            // Put at rest outright, in case the 300 ms ran out while the sign was still in the
            // air.
            introSignY = kSignRestY;
            timer(800);
            // Prepares the shared speed and flag for the second sign, which has to fall and bounce
            // like the first.
            IntroBounced = 0;
            IntroDropIncrease = 0.1f;
            introStep = 5;
        }
        break;
    case 5:
        if (!running) {
            timer(1250);
            introStep = 6;
        }
        break;
    case 6:
        if (running) {
            // The inverse ratio rises from 0 to 1, so halfway through xcounter is 512. Step 10
            // repeats this with 1024 added, to end at 2048.
            xcounter = introTimer.GetRatioInv() * 1024;
            DropSign(introSignY2);
            ScrollBackgrounds();
        } else {
            xcounter = 1024;
            timer(2350);
            IntroBounced = 1;
            IntroDropIncrease = -1.1f;
            introStep = 7;
        }
        break;
    case 7:
        if (!running) {
            timer(300);
            introStep = 8;
        }
        break;
    case 8:
        if (running) {
            DropSign(introSignY2);
        } else {
            introSignY2 = kSignRestY;
            timer(900);
            introStep = 9;
        }
        break;
    case 9:
        if (!running) {
            timer(1250);
            introStep = 10;
        }
        break;
    case 10:
        if (running) {
            xcounter = introTimer.GetRatioInv() * 1024 + 1024;
            ScrollBackgrounds();
        } else {
            xcounter = 2048;
            introStep = 11;
        }
        break;
    default:
        showIntro = 0;
        // Cleared at the natural end and on a skip alike, so later loads of this screen go
        // straight to the menu.
        FirstTime = 0;
        break;
    }
    const bool skip = plat::KeyHit(plat::vk::Return) > 0 || plat::KeyHit(plat::vk::Escape) > 0 ||
                      (GameMouse && (GameMouse->LeftClick() || GameMouse->RightClick()));
    if (skip) {
        showIntro = 0;
        FirstTime = 0;
    }
    if (!showIntro) xcounter = 2048;
    return 0;
}

int TTitleScreen::LogicBird() {
    if (BirdAnimation) BirdAnimation->Logic();
    // Each flight goes from x 2048 to -1024 with new random start and end heights. LogicBird
    // starts the next one in the tick it finds the last finished.
    auto flight = [this] {
        const float endY = float(25 + plat::Rand(1, 225));
        const float startY = float(25 + plat::Rand(1, 225));
        BirdMove->Start(2048, startY, -1024, endY, 0, 20000, 0, 0, 0, 1);
    };
    if (!BirdMove) {
        BirdMove = std::make_shared<TLinePosition>();
        flight();
    }
    BirdMove->Manage();
    if (BirdMove->IsFinished()) flight();
    return 0;
}

// Returns 1 while the warp dialog or the options window holds the input, which stops the rest of
// Logic.
int TTitleScreen::LogicDialogs() {
    if (WarpZoneInput) {
        const int result = WarpZoneInput->Manage();
        if (result == 1) {
            // ContinueOldGame ignores a number outside the screen list, so such an entry just
            // continues the save.
            ContinueOldGame(WarpZoneGameMode, LenientToInt(WarpZoneInput->TextInput.Text));
            WarpZoneInput->Kill();
            WarpZoneInput.reset();
        }
        if (result != 0 && Menu) Menu->ManageNoSound(0, 0);
        if (WarpZoneInput && WarpZoneInput->Active()) return 1;
        WarpZoneInput.reset();
    }
    if (OptionsWindow) {
        OptionsWindow->Logic();
        // Active decides, not the result of Logic: that is 0 during a fade-out, when the window
        // still holds the input.
        if (OptionsWindow->Active()) return 1;
    }
    return 0;
}

int TTitleScreen::LogicTitleEffects() {
    if (LogoGlow) LogoGlow->Logic();
    // The first Create length is phase 0. The cat gets phases 0 to 5 and the hen 0 to 3;
    // DrawTitleScreen picks the pictures by these numbers, so adding a phase shifts them. Both are
    // restarted below when they end.
    if (!catAnimation) {
        catAnimation = TAnimation::Create(4000);
        for (float ms : {2000.0f, 150.0f, 500.0f, 150.0f, 5000.0f})
            catAnimation->AddPhase(ms);
        catAnimation->Start();
        henAnimation = TAnimation::Create(8000);
        for (float ms : {4000.0f, 150.0f, 5000.0f})
            henAnimation->AddPhase(ms);
        henAnimation->Start();
    }
    for (auto* a : {catAnimation.get(), henAnimation.get()}) {
        a->Manage();
        if (!a->Active) {
            a->Reset();
            a->Start();
        }
    }
    if (!LogoAnimation) {
        // Two phases of 1000 ms, run once: the first logo fades in, then the second over it.
        LogoAnimation = TAnimation::Create(1000);
        LogoAnimation->AddPhase(1000);
        LogoAnimation->Start();
    }
    LogoAnimation->Manage();

    MenuCurrentPositionY += MenuDropIncrease * LogicDelta;
    // The mirror image of DropSign: the speed falls, so the menu moves up until it reaches
    // MenuPositionY, rebounds downward once at 0.75 and settles.
    MenuDropIncrease -= MenuDropSpeedIncrease;
    if (MenuCurrentPositionY <= MenuPositionY) {
        MenuCurrentPositionY = MenuPositionY;
        if (!MenuBounced) {
            MenuDropIncrease = 0.75f;
            MenuBounced = 1;
        }
    }
    if (Menu && !Menu->buttons.empty() && Menu->buttons.front()->y != MenuCurrentPositionY) {
        // The "continue" button is not part of the menu, so it is moved along 56 above it.
        btnContinue->y = MenuCurrentPositionY - 56;
        Menu->SetY(MenuCurrentPositionY);
    }
    return 0;
}

int TTitleScreen::LogicButtons() {
    Menu->Manage();
    if (haveGameplaySaves && btnContinue->Manage()) {
        // The fall is set up before ContinueGame, which may open the mode choice; the choice then
        // drops in from the top.
        doMenuFalling = 1;
        fallStep = 0;
        refreshedButtons = 0;
        ContinueGame(-1);
    }
    if (Menu->Clicked("play")) {
        doMenuFalling = 1;
        fallStep = 0;
        refreshedButtons = 0;
        loadingGame = 0;
        // Skips the save check and just opens the mode choice. The save check comes with the
        // second call, after a mode is picked.
        StartNewGame(1, 1);
    }
    if (Menu->Clicked("trophyroom2") && TrophyRoomScreen) {
        TrophyRoomScreen->ReturnScreen = 1;
        FadeOutToScreen(TrophyRoomScreen, 500);
    }
    if ((Menu->Clicked("options") || plat::KeyHit(kKeyO) > 0) && OptionsWindow) OptionsWindow->Show(1);
    // Asked after Show, so an Escape in the tick the options open does not also leave the game.
    const bool optionsOpen = OptionsWindow && OptionsWindow->Active();
    if (Menu->Clicked("exit") || (!optionsOpen && plat::KeyHit(plat::vk::Escape) > 0))
        FadeOutToScreen(ExitScreen(), 0);
    if (btnChangePlayer->Manage()) {
        showEnterName = 1;
        showIntro = 0;
        ShowPlayerManager();
    }
    return 0;
}

// Disabled has two meanings here. When loading, a mode without a save is disabled; for a new game,
// expert, freemode and extra depend on their unlock flags while relaxed and normal stay open.
int TTitleScreen::SetCorrectButtonDisabled() {
    for (const auto& b : ModeButtons())
        b->Disabled = 0;
    if (loadingGame) {
        const int have[] = {haveRelaxedSave, haveNormalSave, haveExpertSave, haveFreemodeSave, haveExtraSave};
        const auto buttons = ModeButtons();
        for (int i = 0; i < 5; ++i)
            buttons[size_t(i)]->Disabled = have[i] ? 0 : 1;
    } else if (CurrentSaveData) {
        btnExpert->Disabled = CurrentSaveData->unlockedExpertMode ? 0 : 1;
        btnFreemode->Disabled = CurrentSaveData->unlockedFreeMode ? 0 : 1;
        btnExtra->Disabled = CurrentSaveData->unlockedExtraMode ? 0 : 1;
    }
    refreshedButtons = 1;
    return 0;
}

int TTitleScreen::LogicFalling() {
    switch (fallStep) {
    case 0:
        fallMenuY = -150;
        WindowBounced = 0;
        FallDropIncrease = 3.5f;
        if (!refreshedButtons) SetCorrectButtonDisabled();
        fallStep = 1;
        break;
    case 1:
        // The fall ends when the height no longer changes between two calls, which happens at rest
        // on 384. At the top of the bounce the speed steps from -0.015 to 0.0125; a different
        // start or step that hit exactly 0 would end the fall in mid-air.
        prevFallMenuY = fallMenuY;
        fallMenuY += FallDropIncrease * LogicDelta;
        FallDropIncrease += 0.0275f;
        if (fallMenuY >= kWindowRestY) {
            fallMenuY = kWindowRestY;
            if (!WindowBounced) {
                FallDropIncrease = -0.95f;
                PlaySound("windowland");
                WindowBounced = 1;
            }
        }
        if (prevFallMenuY == fallMenuY) fallStep = 2;
        break;
    default:
        doMenuFalling = 0;
        fallStep = 0;
        break;
    }
    return 0;
}

int TTitleScreen::LogicAskNewGameType() {
    if (!showAskGameType) return 0;
    if (!refreshedButtons) SetCorrectButtonDisabled();
    int clicked = -1;
    const auto buttons = ModeButtons();
    for (int i = 0; i < 5; ++i) {
        const auto& b = buttons[size_t(i)];
        // A locked extra button is not managed at all, unlike the other disabled ones.
        if (i == 4 && b->Disabled) continue;
        // Manage comes first in the condition, so later buttons are still updated after a click is
        // found; the first one clicked wins.
        if (b->Manage() && clicked < 0) clicked = i;
    }
    bool close = false;
    if (clicked >= 0) {
        if (loadingGame) {
            loadingGame = 0;
            ContinueGame(clicked);
        } else {
            // Has to be set before StartNewGame, whose save check looks for a file of the current
            // gameType. If it finds one, it raises showAskNewGame and this window closes in favour
            // of that question.
            if (CurrentSaveData) CurrentSaveData->gameType = clicked;
            StartNewGame(0, 0);
        }
        close = true;
    }
    if (plat::KeyHit(plat::vk::Escape) > 0) close = true;
    if (btnClose->Manage()) {
        btnClose->ClearClick();
        btnClose->ClearMouseOver();
        close = true;
    }
    if (close) {
        showAskGameType = 0;
        doMenuFalling = 0;
        fallStep = 0;
    }
    LogicPopup();
    return 1;
}

int TTitleScreen::LogicAskNewGame() {
    if (!showAskNewGame) return 0;
    const int yes = btnYes->Manage();
    const int no = btnNo->Manage();
    if (yes) {
        showAskNewGame = 0;
        showAskGameType = 0;
        loadingGame = 0;
        // The mode was picked before this question appeared, so the game starts now with neither
        // the check nor the choice.
        StartNewGame(1, 0);
    } else if (no || plat::KeyHit(plat::vk::Escape) > 0) {
        showAskNewGame = 0;
    }
    return 1;
}

// mouseAboveAButton was set by DrawPopups in an earlier frame. Moving to another button restarts
// the 300 ms, and leaving the buttons stops the counter.
int TTitleScreen::LogicPopup() {
    if (mouseAboveAButton == 0) {
        popupCounter.Active = 0;
        mouseAbovePreviousButton = 0;
    } else if (!popupCounter.Active || mouseAboveAButton != mouseAbovePreviousButton) {
        popupCounter.Init(300, 1);
        popupCounter.Start();
        mouseAbovePreviousButton = mouseAboveAButton;
    }
    popupCounter.Manage();
    return 0;
}

// A negative kind means the player's current mode. The name is checked before it goes into a path,
// and a mode without a suffix gives just the name with ".sav".
int TTitleScreen::CheckForExistingSaveGame(int kind) {
    if (!CurrentPlayer || !Game) return 0;
    const int mode = kind < 0 ? PlayerGameType() : kind;
    const char* suffix = ModeSuffix(mode);
    if (!IsValidProfileName(CurrentPlayer->Name)) return 0;
    return plat::FileType(Game->ProfilePath + CurrentPlayer->Name + (suffix ? suffix : "") + ".sav") ==
                   plat::FileKind::File
               ? 1
               : 0;
}

// Called in three ways: (1, 1) from "play" opens the mode choice, (0, 0) after a mode is picked
// starts unless a save exists, and (1, 0) after "yes" starts regardless. The early returns leave
// the current game data untouched.
int TTitleScreen::StartNewGame(int skipCheck, int toggleChoice) {
    if (skipCheck == 0 && CheckForExistingSaveGame(-1)) {
        showAskNewGame = 1;
        showAskGameType = 0;
        return 0;
    }
    if (toggleChoice == 1) {
        if (!showAskGameType) {
            showAskGameType = 1;
            return 0;
        }
        showAskGameType = 0;
    }
    GamePlay->forcePlayMusic = 1;
    Game->Mouse.Off();
    // Ends the pointer sparkles that Load installed; Load sets ParticleFunc again on return.
    Game->Mouse.ParticleList.clear();
    Game->Mouse.ParticleFunc = nullptr;
    FadeOutToScreen(GameScreenBase, 500);
    GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
    GamePlay->HasBeenSetToNextScreen = 0;
    LoadingSaveGame = 0;
    GamePlay->farmplay = std::make_shared<TFarmplay>();
    if (CurrentSaveData) {
        CurrentSaveData->savegame = std::make_shared<TSaveGame>();
        CurrentSaveData->savegame->Clear();
        // Makes Start save this game when the title screen comes back.
        CurrentSaveData->hasUnsavedGameplay = 1;
        CurrentSaveData->savegame->GameProgress.ScreenListIndex = 0;
    }
    GamePlay->ScreenList.CurrentScreen = nullptr;
    GamePlay->farmplay->Init();
    GamePlay->JustStartedNewGame = 1;
    return 0;
}

int TTitleScreen::ContinueGame(int mode) {
    if (plat::KeyDown(kKeyF10)) {
        // The mode is kept because the dialog is answered in a later tick, when LogicDialogs hands
        // it to ContinueOldGame.
        WarpZoneGameMode = mode;
        WarpZoneInput = WarpZoneDialogCreate(1);
        return 0;
    }
    return ContinueOldGame(mode, -1);
}

// Mode -1 means not chosen yet. The saves are counted: none does nothing, one is taken at once,
// and several open the mode choice. With a normal save alone, count is 1 and mode becomes 1.
int TTitleScreen::ContinueOldGame(int mode, int screenIndex) {
    if (mode == -1) {
        int* have[] = {&haveRelaxedSave, &haveNormalSave, &haveExpertSave, &haveFreemodeSave, &haveExtraSave};
        int count = 0, only = -1;
        for (int m = 0; m < 5; ++m) {
            *have[m] = CheckForExistingSaveGame(m);
            if (*have[m]) {
                ++count;
                only = m;
            }
        }
        if (count > 1) {
            showAskGameType = 1;
            showAskNewGame = 0;
            // Turns the mode choice into one for loading, with buttons enabled from the save flags
            // just filled in.
            loadingGame = 1;
            refreshedButtons = 0;
            return 0;
        }
        if (count == 0) return 0;
        mode = only;
    }
    if (!CurrentSaveData || !CurrentPlayer) return 0;
    CurrentSaveData->gameType = mode;
    GamePlay->forcePlayMusic = 1;
    Game->Mouse.Off();
    Game->Mouse.ParticleList.clear();
    Game->Mouse.ParticleFunc = nullptr;
    FadeOutToScreen(GameScreenBase, 500);
    GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
    CurrentPlayer->Load();
    CurrentSaveData->hasUnsavedGameplay = 1;
    GamePlay->HasBeenSetToNextScreen = 0;
    const int entries = GamePlay->ScreenList.List ? int(GamePlay->ScreenList.List->size()) : 0;
    // Runs after Load so that the loaded progress does not replace the chosen entry. With 40
    // entries 0 to 39 are accepted; the -1 from ContinueGame leaves the saved position.
    if (screenIndex >= 0 && screenIndex < entries) {
        CurrentSaveData->savegame->GameProgress.ScreenListIndex = screenIndex;
        CurrentSaveData->savegame->GameProgress.hasShownLevelStartWindow = 0;
    }
    if (Tutorial) Tutorial->Init(0);
    return 0;
}

// --- Drawing ------------------------------------------------------------------------

int TTitleScreen::DrawClouds() {
    DrawEntry(clouds, cloud1x, 0);
    DrawEntry(clouds, cloud2x, 0);
    return 0;
}

int TTitleScreen::DrawBird() {
    if (!BirdAnimation || !BirdMove) return 0;
    BirdAnimation->Draw(BirdMove->GetCurrentX(0), BirdMove->GetCurrentY(0));
    return 0;
}

int TTitleScreen::DrawTitleScreen() {
    if (!GameImages) return 0;
    // During the last intro scroll the whole title slides in from the right: xcounter 1536 draws
    // it 512 to the right, 2048 in place.
    const float o = 2048 - xcounter;
    DrawEntry(GameImages->titleSky, o, 0);
    DrawEntry(GameImages->titleHills, o, 0);
    DrawClouds();
    DrawBird();
    // Kept because the logo fade below overwrites the alpha, which is put back before the rest is
    // drawn.
    const float alpha = plat::GetAlpha();
    if (LogoAnimation && LogoAnimation->Active) {
        if (LogoAnimation->CurrentPhase == 0) {
            plat::SetAlpha(LogoAnimation->GetRatioInv());
            DrawEntry(GameImages->titleLogo, o + 255, 0);
        } else {
            plat::SetAlpha(alpha);
            DrawEntry(GameImages->titleLogo, o + 255, 0);
            plat::SetAlpha(LogoAnimation->GetRatioInv());
            DrawEntry(GameImages->titleLogo2, o + 255, 0);
        }
    } else {
        plat::SetAlpha(alpha);
        DrawEntry(GameImages->titleLogo, o + 255, 0);
        DrawEntry(GameImages->titleLogo2, o + 255, 0);
        if (LogoGlow) {
            // The glow's pass at half strength.
            MVGlow half = *LogoGlow;
            // Works on a copy, so the running glow keeps its own strength.
            half.Glow *= 0.5f;
            PlatformDrawLayer layer;
            half.Process1_StartGlow(layer);
            DrawEntry(GameImages->titleLogo, o + 255, 0);
            DrawEntry(GameImages->titleLogo2, o + 255, 0);
            half.Process2_EndGlow(layer);
        }
    }
    plat::SetAlpha(alpha);
    DrawEntry(GameImages->TitleScreen, o + 512 + x, 384 + y);
    const int cat = catAnimation ? catAnimation->CurrentPhase : 0;
    if (cat == 1 || cat == 3 || cat == 5) DrawEntry(GameImages->catCamera, o + 408 + x, 550 + y);
    // Phases 2 and 4 are the cat's two 150 ms ones, so the closed picture flashes up twice. The
    // hen does the same once, in phase 2.
    if (cat == 2 || cat == 4) DrawEntry(GameImages->catClosed, o + 408 + x, 550 + y);
    const int hen = henAnimation ? henAnimation->CurrentPhase : 0;
    if (hen == 1 || hen == 3) DrawEntry(GameImages->henCamera, o + 897 + x, 616 + y);
    if (hen == 2) DrawEntry(GameImages->henClosed, o + 897 + x, 616 + y);
    return 0;
}

int TTitleScreen::DrawWelcome() {
    if (!CurrentPlayer || !GameImages) return 0;
    DrawEntry(GameImages->welcomeBox, 130, 726);
    if (Font20) DrawBitmapTextLine(Text("Welcome Message") + PlayerName() + "!", 130, 697, *Font20, 1, 0, 1);
    return 0;
}

int TTitleScreen::DrawPopupMessage(const TButton& button, const std::string& text) {
    // Identifies the button by its place: x 412 and y 284 give 412284.
    const int key = int(button.x * 1000 + button.y);
    mouseAboveAButton = key;
    // In the first frame over a button the keys differ and nothing is drawn; LogicPopup then takes
    // over the key and starts the counter.
    if (key != mouseAbovePreviousButton) return 0;
    const float ratio = popupCounter.GetRatioInv();
    // Nothing shows for the first 70 % of the 300 ms, that is 210 ms. The rest is the fade-in: a
    // ratio of 0.85 gives alpha 0.5.
    if (ratio <= 0.7f) return 0;
    plat::SetAlpha((ratio - 0.7f) / 0.3f);
    if (GameImages) DrawEntry(GameImages->spellBookTooltip, button.x + 250, button.y - 10);
    plat::SetColor(55, 0, 0);
    if (Font20) DrawBitmapTextBlock(text, button.x + 250, button.y - 37, *Font20, 0, 0, 1);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    return 0;
}

int TTitleScreen::DrawPopups() {
    // Cleared in each call, so it stays 0 when the pointer is over no button and LogicPopup stops
    // the counter.
    mouseAboveAButton = 0;
    if (loadingGame) return 0;
    const char* tips[] = {"Relaxed Tooltip", "Normal Tooltip", "Expert Tooltip", "Freemode Tooltip",
                          "Extra Tooltip"};
    const auto buttons = ModeButtons();
    for (int i = 0; i < 5; ++i) {
        const auto& b = *buttons[size_t(i)];
        if (b.PointerInside()) {
            DrawPopupMessage(b, Text(tips[i]));
            break;
        }
    }
    return 0;
}

void TTitleScreen::Draw() {
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
    plat::SetBlend(plat::Blend::Alpha);
    if (showEnterName) {
        if (GameImages) {
            DrawEntry(GameImages->titleSky, 0, 0);
            DrawEntry(GameImages->titleHills, 0, 0);
        }
        DrawClouds();
        if (EnterName) EnterName->Draw();
        if (PlayerManager) PlayerManager->Draw();
        // Nothing else is drawn behind a name prompt, neither the menu nor the options window.
        return;
    }
    if (showIntro) {
        if (GameImages) {
            // The intro has three panels, each 1024 wide. The first leaves at back1x while the
            // second follows at 1024 - xcounter: at 300 they stand at -300 and 724.
            if (xcounter < 1024) {
                DrawEntry(GameImages->titleSky, back1x, 0);
                DrawEntry(GameImages->titleHills, back1x, 0);
            }
            if (xcounter > 0) {
                DrawEntry(GameImages->titleSky, 1024 - xcounter, 0);
                DrawEntry(GameImages->titleHills, 1024 - xcounter, 0);
            }
        }
        // The title is the third panel. It draws its own clouds, so they are drawn separately only
        // before it appears.
        if (xcounter > 1024)
            DrawTitleScreen();
        else
            DrawClouds();
        if (GameImages) {
            if (xcounter < 1024) DrawEntry(GameImages->introLogo1, back1x + 512, introSignY);
            // Centred on the second panel: x is 512 at xcounter 1024 and -512, off the screen, at
            // 2048.
            if (xcounter > 0) DrawEntry(GameImages->introLogo2, 1536 - xcounter, introSignY2);
        }
    } else {
        DrawTitleScreen();
    }
    plat::SetAlpha(1);
    if (!showIntro) {
        if (WarpZoneInput) WarpZoneInput->Draw();
        if (!(WarpZoneInput && WarpZoneInput->Active())) {
            // Button heights follow the falling window, and the next Logic tests the pointer
            // against them. At rest on 384 they are 284, 324, 364, 404 and 444.
            const float offsets[] = {-100, -60, -20, 20, 60};
            const auto buttons = ModeButtons();
            for (int i = 0; i < 5; ++i)
                buttons[size_t(i)]->y = fallMenuY + offsets[i];
            btnClose->y = fallMenuY + 115;
            DrawWelcome();
            Menu->Draw();
            btnChangePlayer->Draw();
            if (haveGameplaySaves) btnContinue->Draw();
            if (showAskNewGame && GameImages) {
                plat::SetColor(255, 255, 255);
                plat::SetScale(0.65f, 0.65f);
                DrawEntry(GameImages->backgroundPopup, 512, fallMenuY);
                plat::SetScale(0.75f, 0.75f);
                DrawEntry(GameImages->banner, 512, fallMenuY - 119);
                // The scale is shared drawing state, so it goes back to 1 before text and buttons.
                plat::SetScale(1, 1);
                if (Font25b) DrawBitmapTextLine(Text("New Game Header"), 512, 240, *Font25b, 1, 0, 1);
                btnYes->Draw();
                btnNo->Draw();
                plat::SetColor(55, 0, 0);
                if (Font20) DrawBitmapTextBlock(Text("AskToStartNewGame"), 512, 382, *Font20, 0, 1, 1);
                plat::SetColor(255, 255, 255);
            }
            if (showAskGameType && GameImages) {
                plat::SetColor(255, 255, 255);
                plat::SetScale(0.65f, 0.77f);
                DrawEntry(GameImages->backgroundPopup, 512, fallMenuY + 22);
                plat::SetScale(0.75f, 0.75f);
                DrawEntry(GameImages->banner, 512, fallMenuY - 119);
                plat::SetScale(1, 1);
                if (Font25b)
                    DrawBitmapTextLine(Text("Game Mode Header"), 512, fallMenuY - 144, *Font25b, 1, 0, 1);
                for (const auto& b : buttons)
                    b->Draw();
                btnClose->Draw();
                // When loading, a disabled button means no save rather than a locked mode, so no
                // padlocks are drawn.
                if (!loadingGame) {
                    // Each lock sits 12 below its button's offset: -20 becomes -8, 20 becomes 32
                    // and 60 becomes 72. Changed offsets above need changed values here.
                    const std::pair<const TButtonPtr*, float> locks[] = {
                        {&btnExpert, -8}, {&btnFreemode, 32}, {&btnExtra, 72}};
                    for (const auto& [button, dy] : locks) {
                        if (!(*button)->Disabled) continue;
                        DrawEntry(GameImages->padlock, 449, fallMenuY + dy);
                        DrawEntry(GameImages->padlock2, 571, fallMenuY + dy);
                    }
                }
                DrawPopups();
            }
        }
    }
    // Drawn last, so its dimming covers the whole title screen.
    if (OptionsWindow) OptionsWindow->Draw();
}
