#pragma once
// The title screen: the hub outside the levels. The first visit of a run asks
// for a name when there is no profile, plays a short intro of two signs over
// scrolling hills, then shows the title with its rising main menu: a new or
// continued game in one of five modes, the options, the trophy room, the
// player manager, or the way out.
#include "core/glow.h"
#include "core/image_db.h"
#include "core/line_position.h"
#include "framework/dialog.h"
#include "framework/screen.h"
#include "frontend/player_manager.h"

#include <memory>

class TTitleScreen : public TScreen {
public:
    static constexpr float IntroDropSpeedIncrease = 0.0275f;
    static constexpr float MenuPositionStartY = 850;
    static constexpr float MenuPositionY = 420;
    static constexpr float MenuDropSpeedIncrease = 0.0175f;

    TTitleScreen();

    void Load() override;
    void Start() override;
    void Logic() override;
    void Draw() override;

    int PromptForName();
    int SetupPrompt();
    int LogicFalling();
    int LogicClouds();
    int LogicEnterName();
    int LogicStart();
    int LogicBird();
    int LogicDialogs();
    int LogicAskNewGame();
    int LogicAskNewGameType();
    int LogicButtons();
    int LogicTitleEffects();
    int SetCorrectButtonDisabled();
    int LogicIntro();
    // A saved game of the mode kind (of the profile's mode when kind < 0).
    int CheckForExistingSaveGame(int kind);
    int StartNewGame(int skipCheck, int toggleChoice);
    int ContinueGame(int mode);
    int ContinueOldGame(int mode, int screenIndex);
    int ShowPlayerManager();
    int DrawClouds();
    int DrawTitleScreen();
    int DrawBird();
    int LogicPopup();
    int DrawPopups();
    int DrawPopupMessage(const TButton& button, const std::string& text);
    int DrawWelcome();

    TMenuPtr Menu; // the main menu
    float x = 0, y = 0;
    TButtonPtr btnContinue, btnChangePlayer;
    int showAskNewGame = 0;
    int showAskGameType = 0;
    TButtonPtr btnYes, btnNo;
    TButtonPtr btnRelaxed, btnNormal, btnExpert, btnExtra;
    TButtonPtr btnClose;
    TButtonPtr btnFreemode;
    int loadingGame = 0;
    int haveRelaxedSave = 0, haveNormalSave = 0, haveExpertSave = 0, haveFreemodeSave = 0, haveExtraSave = 0;
    int haveGameplaySaves = 0;
    int refreshedButtons = 0;
    TDialogTextInputPtr EnterName;
    ZWPlayerManagerPtr PlayerManager;
    int showEnterName = 0;
    int showIntro = 1;
    MVImagePtr clouds;
    float cloud1x = 0, cloud2x = 0;
    float back1x = 0, back2x = 0;
    int introStep = 0;
    float introSignY = -600, introSignY2 = -200;
    float xcounter = 0;
    TAnimation introTimer;
    std::shared_ptr<MVAnimation> BirdAnimation;
    std::shared_ptr<TLinePosition> BirdMove;
    std::shared_ptr<TAnimation> LogoAnimation;
    std::shared_ptr<MVGlow> LogoGlow;
    float IntroDropIncrease = 0.1f;
    int IntroBounced = 0;
    int FirstTime = 0;
    std::shared_ptr<TAnimation> catAnimation, henAnimation;
    float MenuDropIncrease = -0.1f;
    float MenuCurrentPositionY = MenuPositionStartY;
    int MenuBounced = 0;
    int doMenuFalling = 0;
    int fallStep = 0;
    float fallMenuY = -150;
    int WindowBounced = 0;
    float FallDropIncrease = 3.5f;
    float prevFallMenuY = 0;
    int mouseAboveAButton = 0;
    int mouseAbovePreviousButton = 0;
    TAnimation popupCounter;
    TDialogTextInputPtr WarpZoneInput;
    int WarpZoneGameMode = 0;

private:
    // A falling sign: its speed grows; held at 480 with one bounce unless it
    // has bounced already.
    void DropSign(float& signY);
    void ScrollBackgrounds();
    std::vector<TButtonPtr> ModeButtons() const;
};

extern TTitleScreen* GameTitleScreen;
