/*
 * Takes the pause menu from opening to closing, with Active deciding whether Logic and Draw do
 * anything beyond clearing Selected. Load builds the two fades and the button column, Show starts
 * the fade-in, and Logic moves the fades and turns a click into a number in Selected. That number
 * lasts one tick, so it has to be read before the next Logic call. Hide only starts the fade-out;
 * Active falls to 0 in the Logic tick that sees it end, so Logic must keep running after Hide.
 */
#include "level_ui/game_menu.h"

#include "core/game_globals.h"
#include "core/level_data.h"
#include "framework/bitmap_font.h"
#include "framework/game.h"
#include "level_ui/gui_draw.h"
#include "level_ui/pause_menu_hooks.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <array>
#include <string_view>

TPauseMenuHooks& PauseMenuHooks() {
    // Built on the first call and shared by all callers; the reference lets hooks set through it
    // stay set.
    static TPauseMenuHooks hooks;
    return hooks;
}

namespace {

struct TGameMenuButton {
    int selected;
    const char* name;
    bool freeModeOnly;
};
// Top to bottom.
constexpr std::array<TGameMenuButton, 7> kButtons = {{
    {TGameMenu::GameMenuCompetition, "competition", true},
    {TGameMenu::GameMenuResume, "resume", false},
    {TGameMenu::GameMenuOptions, "smalloptions", false},
    {TGameMenu::GameMenuTrophyRoom, "trophyroom", false},
    {TGameMenu::GameMenuScreenshot, "screenshot", false},
    {TGameMenu::GameMenuTips, "tips", false},
    {TGameMenu::GameMenuBackToMenu, "backtomenu", false},
}};
// The order the clicks are read in; a later match wins.
constexpr std::array<const char*, 7> kProcessOrder = {"competition",  "resume", "trophyroom", "screenshot",
                                                      "smalloptions", "tips",   "backtomenu"};

// An unknown name gives 0, the same value Logic uses for no choice.
int SelectedOf(const char* name) {
    for (const TGameMenuButton& b : kButtons)
        if (std::string_view(b.name) == name) return b.selected;
    return 0;
}

constexpr float kDarkening = 0.7f;

} // namespace

void TGameMenu::Load() {
    FadeIn = TAnimation::Create(FadeMs);
    FadeOut = TAnimation::Create(FadeMs);
    Active = 0;
    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    const bool freeMode = gui::GameType() == GameModeFree;
    for (const TGameMenuButton& b : kButtons) {
        if (b.freeModeOnly && !freeMode) continue;
        if (TButtonPtr button = Menu->AddQuick(b.name, b.name)) button->ScaleOnMOMax = ScaleOnMOMax;
    }
    // A negative orgX makes PositionMenu centre the column; orgY alone is not tested.
    orgX = orgY = -1;
    PositionMenu();
    Menu->Precache();
}

void TGameMenu::Kill() {
    TScreen::Kill();
    if (Menu) Menu->Kill();
    Menu = nullptr;
    DeactivateSound = nullptr;
    FadeIn = FadeOut = nullptr;
    Active = 0;
}

void TGameMenu::PositionMenu() {
    if (!Menu) return;
    if (orgX < 0) {
        Menu->Centre();
        return;
    }
    X = orgX;
    Y = orgY;
    Menu->SetY(float(Y));
    Menu->SetX(float(X));
}

void TGameMenu::Show() {
    Active = 1;
    if (Menu) Menu->ManageNoSound(0, 0);
    if (Game) {
        // Read before On() changes it, so that Hide can switch off a pointer that was hidden
        // before the menu opened.
        MouseState = Game->Mouse.visible;
        Game->Mouse.On();
    }
    if (FadeIn) FadeIn->Start();
    plat::FlushInput();
    SetTextShadow(2, 2, 0.8f);
    if (Game) Game->SpeechOff();
}

void TGameMenu::Hide() {
    if (Game) {
        if (MouseState == 0) Game->Mouse.Off();
        if (DeactivateSound) Game->Channels.PlayGameSound(DeactivateSound, nullptr, 1.0f, 0);
    }
    if (FadeIn && FadeOut) {
        // Out from the opacity the fade-in reached: a menu closed halfway in
        // fades out in half the time.
        FadeOut->Start();
        // With 200 ms fades, a menu closed 50 ms into its fade-in has 50 ms of fade-out left.
        FadeOut->Counter = FadeIn->PhaseLength(FadeIn->CurrentPhase) - FadeIn->Counter;
        // Draw asks FadeIn first when it picks the darkness, so a fade-in left active would hide
        // the fade-out there.
        FadeIn->Active = 0;
    }
    plat::FlushInput();
    if (Game) Game->SpeechOn();
}

void TGameMenu::Logic() {
    Selected = 0;
    if (!Active || !FadeIn || !FadeOut) return;
    FadeIn->Manage();
    // Sampled before Manage, because afterwards a fade-out that has just ended looks the same as
    // one that never started.
    const int wasFadingOut = FadeOut->Active;
    FadeOut->Manage();
    if (wasFadingOut && !FadeOut->Active) {
        Active = 0;
        return;
    }
    // Clicks are not read during the fade-out, so Selected stays 0 and a closing menu cannot
    // choose again.
    if (FadeOut->Active) return;
    if (Menu) Menu->Manage(0, 0);
    ProcessMenu();
}

void TGameMenu::ProcessMenu() {
    if (!Menu) return;
    // If "resume" and "backtomenu" both report a click in one tick, Selected goes to 1 and then
    // ends at 6.
    for (const char* name : kProcessOrder)
        if (Menu->Clicked(name)) Selected = SelectedOf(name);
}

float TGameMenu::Opacity() const {
    if (FadingOut()) return FadeOut->GetRatio();
    if (FadeIn && FadeIn->Active) return FadeIn->GetRatioInv();
    return 1;
}

void TGameMenu::Draw() {
    if (!Active) return;
    plat::SetBlend(plat::Blend::Alpha);
    float dark = kDarkening;
    if (FadeIn && FadeIn->Active)
        dark = FadeIn->GetRatioInvSine() * kDarkening;
    else if (FadingOut())
        dark = FadeOut->GetRatioSine() * kDarkening;
    gui::Colour(0, 0, 0);
    gui::Alpha(dark);
    gui::Rect(0, 0, float(ScreenWidth), float(ScreenHeight));
    gui::Alpha(1);
    gui::Colour(255, 255, 255);
    const float c = Opacity();
    // These settings outlast the call, so the block at the end puts them back to 1 under the same
    // test of c.
    if (c != 1) {
        gui::Alpha(c);
        if (Menu) Menu->SetAlpha(c);
        TextShadowAlphaFactor = c;
    }
    plat::SetBlend(plat::Blend::Alpha);
    gui::DrawPic("backgroundPopup", gui::Catalogue(&TImages::backgroundPopup), float(ScreenCentreX),
                 float(ScreenCentreY));
    gui::DrawPic("banner", gui::Catalogue(&TImages::banner), float(ScreenCentreX), 200);
    gui::DrawText(gui::Text("Paused Header"), float(ScreenCentreX), 174, Font25b.get(), 1, 1);
    if (Menu) Menu->Draw(0, 0);
    if (c != 1) {
        gui::Alpha(1);
        if (Menu) Menu->SetAlpha(1);
        TextShadowAlphaFactor = 1;
    }
}
