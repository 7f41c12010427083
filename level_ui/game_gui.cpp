/*
 * Runs and draws the level's interface: tool bar, seed menu, HUD, tooltips and pause menu. Logic
 * reads buttons and keys and turns them into calls on farmLink, switching the other tools off
 * before it switches one on. Draw paints from back to front and also finds the item under the
 * pointer, which the tooltip delays in Logic then work with. SharedState->disableButtons is the
 * shared switch that holds the tool bar back, for instance while the OKInput dialog is open.
 */
#include "level_ui/game_gui.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/morvane_game.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/ui_helpers.h"
#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/dialog.h"
#include "framework/game.h"
#include "level_ui/gui_draw.h"
#include "level_ui/gui_farm_link.h"
#include "level_ui/level_messages.h"
#include "level_ui/side_quest.h"
#include "level_ui/tutorial.h"
#include "platform/input.h"

#include <array>

std::unique_ptr<TGameGUI> GameGUI;

using namespace gui;

namespace {

constexpr int KeyMove = 77, KeyRemove = 82, KeyShovel = 68, KeyCrops = 83, KeyEscape = 27;

// The seed buttons in the order the clicks are read, with their crops.
struct TSeedButton {
    const char* name;
    // Index into numCrops and the argument of ToggleSowing. Wheat is 3 and corn is 4, although
    // corn is read first.
    int crop;
};
constexpr std::array<TSeedButton, 6> kSeedClickOrder = {{{"btnFlower", 1},
                                                         {"btnOrange", 2},
                                                         {"btnCorn", 4},
                                                         {"btnWheat", 3},
                                                         {"btnStrawberry", 5},
                                                         {"btnMelon", 6}}};

// Tool-bar tooltips: button, tooltip x, text key.
struct TToolTip {
    const char* button;
    float x;
    const char* key;
};
constexpr std::array<TToolTip, 3> kToolTips = {
    {{"move", 843, "UITooltipMove"}, {"remove", 886, "UITooltipRemove"}, {"shovel", 929, "UITooltipShovel"}}};

// Product kind 1 is entry 0, so the order here must follow the product kinds. These are not the
// crop numbers of the seed buttons: strawberry is product 3 but crop 5.
constexpr std::array<const char*, 13> kProductTips = {
    "CropsTooltipFlowers", "CropsTooltipOranges", "CropsTooltipStrawberry", "CropsTooltipWatermelon",
    "CropsTooltipWheat",   "CropsTooltipCorn",    "CropsTooltipFeather",    "CropsTooltipMilk",
    "CropsTooltipWool",    "CropsTooltipEggs",    "CropsTooltipPie",        "CropsTooltipSweater",
    "CropsTooltipIceCream"};
// Must keep the same product order as kProductTips.
constexpr std::array<const char*, 13> kBigProductTips = {
    "CropsTooltipBigFlower",     "CropsTooltipBigOrange", "CropsTooltipBigStrawberry",
    "CropsTooltipBigWatermelon", "CropsTooltipBigWheat",  "CropsTooltipBigCorn",
    "CropsTooltipBigFeather",    "CropsTooltipBigMilk",   "CropsTooltipBigWool",
    "CropsTooltipBigEggs",       "CropsTooltipBigPie",    "CropsTooltipBigSweater",
    "CropsTooltipBigIceCream"};

int FarmState(TGuiFarmLink& link) {
    return link.FarmState();
}

bool PauseMenuActive(const TGameGUI& gui) {
    return gui.gameMenu && gui.gameMenu->Active;
}

// A button's position serves as its identity for the tooltip delay: "move" at 825, 730 becomes
// 825730 with y, and 825 without. The result has to stay above 0, because RunDelay takes 0 or less
// as no button.
int ButtonId(const TButton& b, bool withY) {
    return withY ? int(b.x * 1000 + b.y) : int(b.x);
}

// A click is read once, also where the menu is not managed next tick.
void ClearClicks(const TMenuPtr& menu) {
    if (!menu) return;
    for (const TButtonPtr& b : menu->buttons)
        b->ClearClick();
}

TButtonPtr CropsButton(const char* picture, const char* mouseOver) {
    TButtonPtr b = CreateSoundButton(picture, mouseOver);
    b->SetPosition(TGameGUI::BUTTON_CROPS_X, TGameGUI::BUTTON_CROPS_Y);
    return b;
}

} // namespace

// Stays at 0 until the inverse ratio passes 0.7 and fades in over the remainder: 0.85 gives 0.15 /
// 0.3 = 0.5, and 1 gives full strength.
float TooltipAlpha(const TAnimation& counter) {
    const float r = counter.GetRatioInv();
    return r > 0.7f ? std::min(1.0f, (r - 0.7f) / 0.3f) : 0.0f;
}

TGameGUI::TGameGUI() : farmLink(LiveFarmLink()) {}

TGameGUI::~TGameGUI() {
    FlushScore();
    // Another GUI may have registered itself in the meantime, and its pointer must stay.
    if (CustomerHud == this) CustomerHud = nullptr;
}

void TGameGUI::Load() {
    OKInput.reset();
    if (SharedState) SharedState->ClearAll();
    gameMenu = std::make_shared<TGameMenu>();
    gameMenu->Load();
    CustomerHud = this;
    // Y and GotoY start out equal, at half the picture's height: a picture drawn about its middle
    // then touches the top edge of the screen.
    HudLeft.Y = HudLeft.GotoY = float(ImageH(Catalogue(&TImages::fieldLeft)) / 2);
    HudNext.Y = HudNext.GotoY = float(ImageH(Catalogue(&TImages::fieldNext)) / 2);
    HudRight.Y = HudRight.GotoY = float(ImageH(Catalogue(&TImages::fieldRight)) / 2);
    CalculateHudLength(1, 1, 0, nullptr, -1);
    UpdateHudDropPosition();
    // The particle kit draws in screen coordinates of the 1024 x 768 screen.
    ParticleManager = CreateParticleManager(5000);
}

void TGameGUI::Start() {
    MainMenu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 15);
    MainMenu->AddQuick("menu", "menu");
    const int moving = farmLink->IsMovingObjects();
    AddOnOffButton(*MainMenu, moving, "move");
    AddOnOffButton(*MainMenu, moving, "remove");
    AddOnOffButton(*MainMenu, moving, "shovel");
    MainMenu->AddQuick("shop", "shop");
    MainMenu->AddQuick("spellbook", "spellbook");
    const struct {
        const char* name;
        float x, y;
    } places[] = {{"menu", 35, 735},  {"shop", 158, 735},   {"spellbook", 281, 735},
                  {"move", 825, 730}, {"remove", 868, 730}, {"shovel", BUTTON_SHOVEL_X, BUTTON_SHOVEL_Y}};
    for (const auto& p : places)
        if (TButtonPtr b = MainMenu->FindButton(p.name)) b->SetPosition(p.x, p.y);
    // The crops button is not part of MainMenu. It is replaced whenever the seed menu opens or
    // closes, and it has to be managed, drawn and cleared of its click separately.
    btnCrops = CropsButton("btnCrops", "btnCropsMO");
    cropsMenu = TMenu::Create("buttonMO", "buttonclick", 966, 414, 0);
    for (const char* name : {"btnFlower", "btnOrange", "btnWheat", "btnCorn", "btnStrawberry", "btnMelon"})
        cropsMenu->AddQuick(name, name);
    cropsMenu->SetX(966);
}

void TGameGUI::Logic() {
    TGuiFarmLink& link = *farmLink;
    // The flag lasts as long as the click that set it and falls in the first tick without a left
    // click.
    if (GameMouse && GameMouse->LeftClick() == 0 && SharedState) SharedState->hasJustMadeSelection = 0;
    LogicScreenshot();
    if (MainMenu && SharedState && !SharedState->disableButtons && !PauseMenuActive(*this))
        MainMenu->Manage(0, 0);
    const int state = FarmState(link);
    // In these states the menu button is managed by itself, so that it reacts even when
    // disableButtons keeps the whole of MainMenu from being managed.
    if (MainMenu && (state == TFarmplay::farmStateBeforeLevel || state == TFarmplay::farmStateAfterLevel ||
                     state == TFarmplay::farmStateFailedLevel)) {
        if (TButtonPtr menu = MainMenu->FindButton("menu")) menu->Manage();
    }
    // The dialog goes first, because it sets or clears disableButtons, which CheckButtonClicks
    // reads in the same tick.
    CheckInputDialogs();
    CheckButtonClicks();
    LogicHud();
    LogicMenu();
    LogicOptions();
    LogicTips();
    ProcessTrophy();
    LogicParticles();
    // Level messages and the tutorial stand still while the pause menu is open.
    if (PauseMenuActive(*this)) return;
    if (LevelMessages) LevelMessages->Logic();
    if (gui::GameType() == GameModeFree) return;
    // Read again, as the clicks handled above may have changed the state.
    const int now = FarmState(link);
    if (Tutorial && (now == TFarmplay::farmStatePlaying || now == TFarmplay::farmStateShop ||
                     now == TFarmplay::farmStateBeforeLevel))
        Tutorial->Logic();
}

void TGameGUI::CheckInputDialogs() {
    if (!OKInput) return;
    if (SharedState) SharedState->disableButtons = 1;
    // A result of 1 closes the dialog; until then disableButtons is set anew in each tick.
    if (OKInput->Manage() == 1) {
        OKInput.reset();
        DoJustMadeSelectionCode();
    }
}

void TGameGUI::DoJustMadeSelectionCode() {
    if (SharedState) {
        SharedState->disableButtons = 0;
        SharedState->hasJustMadeSelection = 1;
    }
    if (Game) Game->IgnoreEscapeKey = 1;
}

// The order matters: the seed menu's slide and the tooltip delays come first, then the menu
// button, the tutorial's gate, the tools, and the seeds last. Every way out clears MainMenu's
// clicks first, since a click left standing would act in a later tick.
void TGameGUI::CheckButtonClicks() {
    TGuiFarmLink& link = *farmLink;
    if (showCropsMenu || cropsMenuCounter->Active) {
        cropsMenuCounter->Manage();
        // The seed buttons react only when the slide is over, not while they are moving.
        if (!cropsMenuCounter->Active && cropsMenu) cropsMenu->Manage(0, 0);
    }
    ProcessPopupMessages();
    const bool paused = PauseMenuActive(*this);
    const int state = FarmState(link);
    if (SharedState && !SharedState->disableButtons && state != TFarmplay::farmStateAskWhatToMove) {
        if (btnCrops && !paused) btnCrops->Manage();
        const bool menuClicked = MainMenu && MainMenu->Clicked("menu");
        // Escape is not held back by the pause menu, because ClickMenu is also what hides that
        // menu again.
        if (menuClicked || plat::KeyHit(KeyEscape) > 0) ClickMenu();
        const bool free = gui::GameType() == GameModeFree;
        // Outside free mode an active tutorial decides whether the tick's input may go on. If it
        // refuses, the tools, the shop and the seeds are skipped; the menu button was handled
        // above and so works regardless.
        const bool gated = !free && Tutorial && Tutorial->Active() && !Tutorial->CheckMouseClick();
        if (gated) {
            ClearClicks(MainMenu);
            return;
        }
        {
            if (!free && MouseOverNextCustomers && GameMouse && GameMouse->LeftClick()) ClickCustomerList();
            const auto clicked = [&](const char* name) { return MainMenu && MainMenu->Clicked(name); };
            // A hit is taken even under the pause menu, so it does not act
            // later when the menu closes.
            const auto key = [&](int code) {
                const bool hit = plat::KeyHit(code) > 0;
                return hit && !paused;
            };
            if (clicked("move") || key(KeyMove)) {
                link.TurnOffDigMode();
                link.TurnOffSowMode();
                link.TurnOffDeleteMode();
                link.SpellModeTurnOff();
                link.DisableAllClouds();
                // While objects are being moved the button aborts that move; otherwise it toggles
                // the mode.
                if (link.FarmState() == TFarmplay::farmStateMovingObjects)
                    link.AbortMovedObject();
                else
                    link.ToggleMoveMode();
            }
            if (clicked("remove") || key(KeyRemove)) {
                link.TurnOffDigMode();
                link.TurnOffSowMode();
                link.SpellModeTurnOff();
                link.AbortMovedObject();
                link.DisableAllClouds();
                // A second press ends delete mode, which is why the calls above leave that mode
                // alone.
                if (link.DeletePointerOn())
                    link.TurnOffDeleteMode();
                else
                    link.TurnOnDeleteMode();
                if (GameMouse) GameMouse->UpdateMouseClicks();
            }
            if (clicked("shop")) ClickShop();
            if (clicked("spellbook")) {
                link.AbortMovedObject();
                link.TurnOffDigMode();
                link.TurnOffSowMode();
                link.TurnOffDeleteMode();
                link.TurnOffSpellPointer();
                if (link.FarmState() == TFarmplay::farmStateSpellbook)
                    link.SpellbookTurnOff();
                else
                    link.SpellbookTurnOn();
            }
            if (clicked("shovel") || key(KeyShovel)) {
                // Taken before the other modes are switched off, so that the choice below rests on
                // the state at the moment of the press. A second press ends digging.
                const int wasDigging = link.DigPointerOn();
                link.AbortMovedObject();
                link.TurnOffSowMode();
                link.TurnOffDeleteMode();
                link.SpellModeTurnOff();
                if (wasDigging)
                    link.TurnOffDigMode();
                else
                    link.TurnOnDigMode();
            }
            if ((btnCrops && btnCrops->Clicked) || plat::KeyHit(KeyCrops) > 0) ClickCrops();
            if (btnCrops) btnCrops->ClearClick();
            // A right click while sowing puts the seed away and closes the seed menu. The return
            // also skips the seed buttons for this tick.
            if (GameMouse && GameMouse->RightClick() && showCropsMenu && link.SowPointerOn()) {
                GameMouse->MBR = 2;
                link.TurnOffSowMode();
                CloseCropsMenu(0, 0);
                ClearClicks(MainMenu);
                return;
            }
        }
    }
    ClearClicks(MainMenu);
    if (!cropsMenu || !SharedState) return;
    // The shop is the one state in which a seed can be picked although the buttons are disabled; a
    // successful pick then closes the shop.
    if (SharedState->disableButtons && FarmState(link) != TFarmplay::farmStateShop) return;
    for (const TSeedButton& seed : kSeedClickOrder) {
        if (!cropsMenu->Clicked(seed.name)) continue;
        const TGameProgress* progress = CurrentGameProgress();
        // Crop numbers 1 to 6 index numCrops directly. With none in stock the click is used up
        // without any sowing.
        if (progress && progress->numCrops[size_t(seed.crop)] > 0) {
            link.ToggleSowing(seed.crop);
            link.TurnOffShop();
        }
        if (GameMouse) GameMouse->MBL = 2;
    }
    ClearClicks(cropsMenu);
}

void TGameGUI::ClickCustomerList() {
    if (GamePlay) GamePlay->CustomerListWindow.Show();
}

void TGameGUI::ClickMenu() {
    TGuiFarmLink& link = *farmLink;
    // The tools are put away on closing the pause menu as well as on opening it.
    link.AbortMovedObject();
    link.TurnOffDigMode();
    link.TurnOffSowMode();
    link.TurnOffDeleteMode();
    link.SpellModeTurnOff();
    if (!gameMenu) return;
    if (gameMenu->Active)
        gameMenu->Hide();
    else
        gameMenu->Show();
}

void TGameGUI::ClickShop() {
    TGuiFarmLink& link = *farmLink;
    link.AbortMovedObject();
    link.TurnOffDigMode();
    link.TurnOffSowMode();
    link.TurnOffDeleteMode();
    link.SpellModeTurnOff();
    link.ToggleShop();
}

void TGameGUI::ClickCrops() {
    TGuiFarmLink& link = *farmLink;
    if (link.IsMovingObjects()) link.AbortMovedObject();
    link.TurnOffDigMode();
    link.TurnOffSowMode();
    link.TurnOffDeleteMode();
    link.SpellModeTurnOff();
    if (showCropsMenu)
        CloseCropsMenu(0, 0);
    else
        OpenCropsMenu(0, 0);
}

void TGameGUI::OpenCropsMenu(int, int) {
    showCropsMenu = 1;
    // A menu still sliding shut is turned round where it is; starting the counter afresh would
    // make it jump to the beginning of the slide.
    if (cropsMenuCounter->Active) {
        cropsMenuCounter->Reverse = 0;
    } else {
        cropsMenuCounter->Init(CropsSlideMs, 0, 0, 0, 0);
        cropsMenuCounter->Start();
    }
    btnCrops = CropsButton("btnCropsClose", "btnCropsCloseMO");
}

void TGameGUI::CloseCropsMenu(int, int) {
    showCropsMenu = 0;
    if (cropsMenuCounter->Active) {
        // The counterpart of OpenCropsMenu: a menu still sliding open turns back from its present
        // place.
        cropsMenuCounter->Reverse = 1;
    } else {
        cropsMenuCounter->Init(CropsSlideMs, 0, 1, 0, 0);
        cropsMenuCounter->Start();
    }
    btnCrops = CropsButton("btnCrops", "btnCropsMO");
}

namespace {

// One tooltip delay: restarted when the pointer comes to another item.
void RunDelay(int above, int& previous, TAnimation& counter) {
    // With nothing under the pointer the item is forgotten too, so coming back to the same one
    // waits out the whole delay again.
    if (above <= 0) {
        counter.Active = 0;
        previous = 0;
        return;
    }
    if (!counter.Active || above != previous) {
        counter.Init(500, 1, 0, 0, 0);
        counter.Reset();
        counter.Start();
        previous = above;
    }
    counter.Manage();
}

} // namespace

void TGameGUI::ProcessPopupMessages() {
    // Both items were noted while drawing, by DrawPopups, CheckMouseOverCropPopup or
    // DrawCropPopup, so the delays work on what the drawing last found.
    RunDelay(mouseAboveAButton, mouseAbovePreviousButton, *popupCounter);
    RunDelay(mouseAboveACropsButton, mouseAbovePreviousCropsButton, *cropPopupCounter);
}

void TGameGUI::Draw() {
    if (GamePlay && GamePlay->gameState == TGamePlay::GameStateSetNextScreen) return;
    TGuiFarmLink& link = *farmLink;
    if (showCropsMenu || cropsMenuCounter->Active) {
        // Ratio 0 is the open position and ratio 1 lies CropsSlideDistance lower, so the buttons
        // rise to y 414 on opening. A closed menu at rest is not drawn at all, which is why an
        // inactive counter can stand for fully open.
        const float ratio = cropsMenuCounter->Active ? cropsMenuCounter->GetRatio() : 0;
        DrawPic("cropsMenu", Catalogue(&TImages::cropsMenu), 996, 869 - (1 - ratio) * CropsSlideDistance);
        if (cropsMenu) {
            cropsMenu->SetY(414 + ratio * CropsSlideDistance);
            if (GuiDrawLog && !cropsMenu->buttons.empty())
                GuiDrawLog->push_back({"seed:first", cropsMenu->buttons[0]->x, cropsMenu->buttons[0]->y});
            cropsMenu->Draw(0, 0);
        }
        DrawCropsMeasure();
        // Painted after the seed menu, so that the edge covers the part of the menu sliding behind
        // it.
        DrawPic("gamemenuedge", Catalogue(&TImages::gamemenuedge), 989, 744);
    }
    const int state = FarmState(link);
    if (MainMenu) {
        // Disabled buttons must not look as if they were under the pointer. The three states are
        // left out because Logic keeps the menu button working in them.
        if (SharedState && SharedState->disableButtons && state != TFarmplay::farmStateBeforeLevel &&
            state != TFarmplay::farmStateAfterLevel && state != TFarmplay::farmStateFailedLevel)
            MainMenu->ClearMouseOver();
        MainMenu->Draw(0, 0);
    }
    if (btnCrops) btnCrops->Draw();
    if (gui::GameType() == GameModeFree)
        DrawFreeModeHUD();
    else
        DrawHUD();
    DrawScore();
    // The farm's windows cover the HUD and the tool bar, but the tooltips, the trophy, the pause
    // menu and the dialogs are drawn later and lie over them.
    if (GamePlay && GamePlay->farmplay) GamePlay->farmplay->DrawWindowsAfterGUI();
    if (MouseWasOverThisButton != -1) DrawCropPopup(MouseWasOverThisButton, MouseOverProduct);
    if (GameMouse && (GameMouse->y > 700 || GameMouse->y < 26)) DrawPopups();
    DrawParticles();
    DrawGotTrophy();
    if (PauseMenuActive(*this)) gameMenu->Draw();
    DrawDialogs();
    if (PauseMenuActive(*this)) return;
    if (LevelMessages) LevelMessages->Draw();
    if (gui::GameType() == GameModeFree) return;
    if (Tutorial && (state == TFarmplay::farmStatePlaying || state == TFarmplay::farmStateShop ||
                     state == TFarmplay::farmStateBeforeLevel))
        Tutorial->Draw();
}

void TGameGUI::DrawPopups() {
    // Cleared before the buttons are tested, so that RunDelay sees 0 once the pointer has left
    // them all.
    mouseAboveAButton = 0;
    const auto tooltip = [&](const TButton* button, int id, float x, const char* key) {
        if (!button || !MouseOverObject(button)) return;
        // The id is noted before the delay is tested, because RunDelay can start the delay only
        // from this value. The tooltip shows once RunDelay has taken over the same id and the
        // ratio has passed 0.7.
        mouseAboveAButton = id;
        if (id != mouseAbovePreviousButton || popupCounter->GetRatioInv() <= 0.7f) return;
        Alpha(TooltipAlpha(*popupCounter));
        DrawPic("TooltipUI", Catalogue(&TImages::TooltipUI), x, 707);
        Colour(55, 0, 0);
        DrawText(Text(key), x, 696, Font13.get(), 1);
        Colour(255, 255, 255);
        Alpha(1);
    };
    for (const TToolTip& t : kToolTips) {
        const TButtonPtr b = MainMenu ? MainMenu->FindButton(t.button) : nullptr;
        if (b) tooltip(b.get(), ButtonId(*b, std::string(t.button) != "shovel"), t.x, t.key);
    }
    if (btnCrops) tooltip(btnCrops.get(), ButtonId(*btnCrops, false), 960, "UITooltipCrops");
}

int TGameGUI::CheckMouseOverCropPopup(int count, int x, int kind, int y) {
    if (count == 0 || !GameMouse) return 0;
    // The edges do not count: with x at 100 a pointer at 101 or 144 hits, and one at 100 or 145
    // does not.
    if (GameMouse->x > x && GameMouse->x < x + 45 && GameMouse->y > y && GameMouse->y < y + 24) {
        mouseAboveACropsButton = kind;
        return 1;
    }
    return 0;
}

// Kinds 1 to 13 are products, 101 to 113 their big forms, 500 the waiting customers and 600 the
// clock. Any other kind gives an empty text.
std::string TGameGUI::CropPopupText(int kind) const {
    if (kind >= 1 && kind <= 13) return Text(kProductTips[size_t(kind - 1)]);
    if (kind >= 101 && kind <= 113) return Text(kBigProductTips[size_t(kind - 101)]);
    if (kind == 500) {
        const TLevelProgress* level = CurrentLevelProgress();
        return Text("CropsTooltipCustomers") + std::to_string(level ? level->CustomerLeft.size() : 0);
    }
    if (kind == 600) {
        // A level without a limit reads as all its time left.
        int percent = 100;
        const TLevelProgress* level = CurrentLevelProgress();
        const TLevelData* data = CurrentLevelData();
        const TFarmplay* farm = GamePlay ? GamePlay->farmplay.get() : nullptr;
        const TSideQuest* side = farm ? farm->sideQuest.get() : nullptr;
        // The used share is cut to a whole number before it is subtracted, so the time left is
        // rounded up: 100 of 300 left means 66.67 used, cut to 66, and the tooltip reads 34%.
        if (gui::GameType() == GameModeFree) {
            // Free mode's clock is the running quest's.
            if (side && side->quest && side->quest->currTime)
                percent = 100 - int((1 - side->quest->currTime->GetRatio()) * 100);
        } else if (level && data && data->TimeLimit > 0)
            percent = 100 - int((1 - float(level->TimeLeft) / float(data->TimeLimit)) * 100);
        return Text("CropsTooltipClock") + std::to_string(percent) + "%";
    }
    return "";
}

void TGameGUI::DrawCropPopup(int, int kind) {
    // Noted before the early return, as the delay would otherwise never start for this kind.
    mouseAboveACropsButton = kind;
    if (mouseAbovePreviousCropsButton != kind || cropPopupCounter->GetRatioInv() <= 0.7f || !GameMouse)
        return;
    const std::string text = CropPopupText(kind);
    const float px = float(GameMouse->x), py = float(GameMouse->y);
    Alpha(TooltipAlpha(*cropPopupCounter));
    // size() counts bytes, so 13 bytes is the longest text that gets the TooltipUI picture.
    if (text.size() < 14)
        DrawPic("TooltipUI", Catalogue(&TImages::TooltipUI), px + 18, py + 60);
    else
        DrawPic("TooltipCrops", Catalogue(&TImages::TooltipCrops), px + 18, py + 60);
    Colour(55, 0, 0);
    DrawText(text, px + 18, py + 49, Font13.get(), 1);
    Colour(255, 255, 255);
    Alpha(1);
}

void TGameGUI::DrawDialogs() {
    if (OKInput) OKInput->Draw();
}

void TGameGUI::GoMainMenu() {
    // OldMusicVolume holds the volume to go back to, with -1 for nothing to restore. When the
    // tutorial's messages are not finished, the volume is put back here, and -1 then keeps it from
    // being restored twice.
    if (Tutorial && Tutorial->CurrentMessageIndex < Tutorial->MessageCount() &&
        Tutorial->OldMusicVolume != -1 && Game && Game->MusicVolume != Tutorial->OldMusicVolume) {
        Game->MusicSetVolume(Tutorial->OldMusicVolume, 0);
        if (Game->MusicVolume > 0) Game->MusicOn();
        Tutorial->OldMusicVolume = -1;
    }
    if (MorvaneGame) MorvaneGame->SoundStop();
    if (!Game) return;
    Game->MusicFadeOutSet(500);
    Game->GameFade.Init(DefaultFadeLength, 1, nullptr, 1, 0);
    // Only names the screen to go to; the current screen is not changed in this method.
    Game->DestinationTScreen = TitleScreenBase;
}
