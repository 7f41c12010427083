/*
 * Runs one overlay window with two pages, the settings and the credits, told apart by WindowType.
 * Each tick Logic advances the fades and menus, then passes clicks to the handler of the page
 * shown; the base class's Draw calls DrawWindow with the fade's alpha already set. Page switches
 * and closing share one path: NextWindowType is set, a fade-out starts, and the tick in which it
 * ends carries out the change. Volumes act on Game as a slider moves, while SaveConfig waits for
 * Close. Load must come before Logic, which uses the menus and FadeIn without null checks.
 */
#include "frontend/options_window.h"

#include "core/game_config.h"
#include "core/game_globals.h"
#include "core/level_effects.h"
#include "core/ui_helpers.h"
#include "framework/bitmap_font.h"
#include "framework/game.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"

TOptionsWindow* OptionsWindow = nullptr;

namespace {
constexpr int kSliderX = 457;
constexpr int kLabelX = 330;
constexpr const char* kVersion = "v1.09";

MVSliderPtr MakeSlider(int y, const char* name) {
    return MVSlider::CreateSpecial("slider", "marker", kSliderX, y, 5, name, 0, "slider2", -4);
}
} // namespace

void TOptionsWindow::Load() {
    Menu = NewMenu();
    // The button's name is "ok" although its picture is "ok2"; Logic, LogicWindow and the base's
    // PlayClickSound look it up by that name.
    AddButton(*Menu, "ok2", "ok2MO", "ok")->OKButton = 1;
    AddButton(*Menu, "credits", "creditsmo");
    Menu->MakeRow(15);
    Menu->SetY(510);
    OptionsMenu = NewMenu();
    AddCheckBoxButton(*OptionsMenu, Game && Game->FullScreen, "fullscreen");
    OptionsMenu->SetX(454);
    OptionsMenu->SetY(393);
    MusicSlider = MakeSlider(254, "musicslider");
    SoundSlider = MakeSlider(302, "soundslider");
    SpeechSlider = MakeSlider(350, "speechslider");
    SetSlidersFromVolumes();
    InstallPointerSparkles();
    // Leaves the window closed with new fades, so Load can run again whenever the title screen
    // loads.
    LoadCommon();
    WindowType = OptionsWindowOptions;
    NextWindowType = 0;
}

void TOptionsWindow::Kill() {
    TOverlayWindow::Kill();
    if (OptionsMenu) OptionsMenu->Kill();
    OptionsMenu = nullptr;
    MusicSlider = SoundSlider = SpeechSlider = nullptr;
}

// Game holds the volumes that count. The sliders are set from them in Load and again at each
// opening, so a change made elsewhere shows up.
void TOptionsWindow::SetSlidersFromVolumes() {
    if (!Game) return;
    if (MusicSlider) MusicSlider->SetValue(Game->MusicVolume);
    if (SoundSlider) SoundSlider->SetValue(Game->SoundVolume);
    if (SpeechSlider) SpeechSlider->SetValue(Game->SpeechVolume);
}

void TOptionsWindow::OnShow() {
    SetSlidersFromVolumes();
    // The box shows the real state, which Alt+Enter may have changed.
    if (OptionsMenu)
        if (auto box = OptionsMenu->FindButton("fullscreen"))
            SetCheckBoxImages(*OptionsMenu, *box, Game->FullScreen);
}

// Swaps in zero-length fades. FadeIn is created but not started here: Logic starts it once
// WindowType has changed.
void TOptionsWindow::SwitchPage(int next) {
    NextWindowType = next;
    FadeIn = TAnimation::Create(0);
    FadeOut = TAnimation::Create(0);
    FadeOut->Start();
    StartShowAnimation(0, 0, 0);
}

void TOptionsWindow::Close() {
    NextWindowType = 0;
    // A page switch leaves 0 ms fades behind, so full-length ones are made before Hide starts the
    // fade-out.
    FadeIn = TAnimation::Create(FadeMs);
    FadeOut = TAnimation::Create(FadeMs);
    SaveConfig();
    if (Game) Game->IniUpdate(1);
    Hide();
}

int TOptionsWindow::Logic() {
    if (active) {
        FadeIn->Manage();
        if (FadeOutEnded()) {
            switch (NextWindowType) {
            case 1:
                WindowType = OptionsWindowCredits;
                if (auto credits = Menu->FindButton("credits")) credits->active = 0;
                // With "credits" inactive the row no longer looks centred, so the menu moves to
                // put "ok" in the middle: on a screen 1024 wide, a button 100 wide gives 512 - 50
                // = 462.
                if (auto ok = Menu->FindButton("ok")) Menu->SetX(float(ScreenWidth / 2 - ok->w / 2));
                FadeIn->Start();
                break;
            case 2:
                WindowType = OptionsWindowOptions;
                if (auto credits = Menu->FindButton("credits")) credits->active = 1;
                Menu->CentreHoriz();
                FadeIn->Start();
                break;
            // NextWindowType 0, as Close sets it: the fade-out was the window's last.
            default:
                active = 0;
                return 0;
            }
        }
        // Menus are not managed during a fade-out, so a closing window takes no more clicks.
        if (!FadeOutRuns()) {
            Menu->Manage(0, 0);
            OptionsMenu->Manage(0, 0);
        }
    }
    if (FadeOutRuns()) return 0;
    if (active && KeyHitChecked(plat::vk::Escape)) {
        if (WindowType == OptionsWindowOptions) {
            if (Game) Game->EscapeSoundPlay();
            Close();
        } else {
            SwitchPage(2);
        }
        return 0;
    }
    if (active) {
        LogicWindow();
        LogicAnimation();
    }
    return 1;
}

void TOptionsWindow::LogicWindow() {
    if (Menu->Clicked("ok")) {
        if (WindowType == OptionsWindowOptions) {
            Close();
            return;
        }
        // WindowType still says credits for the rest of this tick, so the empty credits handler
        // runs below.
        SwitchPage(2);
    }
    if (WindowType == OptionsWindowOptions)
        LogicWindowOptions();
    else
        LogicWindowCredits();
}

void TOptionsWindow::LogicWindowOptions() {
    if (Menu->Clicked("credits")) {
        SwitchPage(1);
        return;
    }
    if (!Game) return;
    if (MusicSlider->Manage()) {
        Game->MusicSetVolume(MusicSlider->Value, 0);
        // The volume is read back from Game after the change; at 0 the music is not turned on.
        if (Game->MusicVolume > 0) Game->MusicOn();
    }
    if (SoundSlider->Manage()) {
        Game->SoundSetVolume(SoundSlider->Value, 0);
        if (Game->SoundVolume > 0) Game->SoundOn();
        const int64_t now = plat::MilliSecs();
        // Dragging can report a change tick after tick. With the last click at 1000 ms, 1249 stays
        // silent and 1250 plays again.
        if (now - LastClickTime >= ClickGapMs) {
            LastClickTime = now;
            PlayClickSound();
        }
    }
    if (SpeechSlider->Manage()) {
        Game->SpeechSetVolume(SpeechSlider->Value, 0);
        if (Game->SpeechVolume > 0) Game->SpeechOn();
    }
    if (OptionsMenu->Clicked("fullscreen")) {
        Game->ToggleFullScreen();
        if (auto box = OptionsMenu->FindButton("fullscreen"))
            SetCheckBoxImages(*OptionsMenu, *box, Game->FullScreen);
    }
}

void TOptionsWindow::SetMenusAlpha(float a) {
    if (Menu) Menu->SetAlpha(a);
    if (OptionsMenu) OptionsMenu->SetAlpha(a);
}

void TOptionsWindow::DrawWindow() {
    if (WindowType == OptionsWindowOptions)
        DrawWindowOptions();
    else
        DrawWindowCredits();
}

void TOptionsWindow::DrawWindowOptions() {
    DrawPopupAndBanner();
    DrawHeader(WindowText("Options Header"));
    if (Font25) {
        plat::SetColor(55, 0, 0);
        DrawBitmapTextLine(WindowText("Options Music Field"), kLabelX, 251, *Font25);
        DrawBitmapTextLine(WindowText("Options Sound Field"), kLabelX, 299, *Font25);
        DrawBitmapTextLine(WindowText("Options Speech Field"), kLabelX, 347, *Font25);
        DrawBitmapTextLine(WindowText("Options Fullscreen Field"), kLabelX, 395, *Font25);
        // The colour is shared drawing state, so it returns to white before the sliders and menus
        // are drawn.
        plat::SetColor(255, 255, 255);
    }
    for (const auto& s : {MusicSlider, SoundSlider, SpeechSlider})
        if (s) s->Draw();
    Menu->Draw(0, 0);
    OptionsMenu->Draw(0, 0);
}

void TOptionsWindow::DrawWindowCredits() {
    DrawPopupAndBanner();
    DrawHeader(WindowText("Credits Header"));
    if (Font25) {
        plat::SetColor(55, 0, 0);
        Font25->Draw(kVersion, 602, 233);
        plat::SetColor(255, 255, 255);
    }
    if (ImageBank && ImageBank->Has("credits")) {
        const TGameImagePtr credits = ImageBank->Find("credits");
        if (credits->image) plat::DrawImage(*credits->image, 512, 365);
    }
    Menu->Draw(0, 0);
}
