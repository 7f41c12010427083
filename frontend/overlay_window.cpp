/*
 * Supplies what the overlay windows share: opening, closing, fades, dimming and a common look.
 * Show sets active and starts FadeIn; Hide only starts FadeOut and leaves active at 1. The derived
 * class's Logic must therefore call FadeOutEnded each tick and clear active when it returns true.
 * Draw works out one alpha from whichever fade runs and applies it around the derived DrawWindow.
 */
#include "frontend/overlay_window.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/ui_helpers.h"
#include "framework/bitmap_font.h"
#include "framework/game.h"
#include "platform/graphics.h"
#include "platform/input.h"

std::string WindowText(const char* key) {
    return GameText ? GameText->FindString(key) : std::string();
}

void TOverlayWindow::LoadCommon() {
    if (Game) Game->FadeMusic = 0;
    ActivateSound = SoundBank ? SoundBank->Find("buttonclick") : nullptr;
    FadeIn = TAnimation::Create(FadeMs);
    FadeOut = TAnimation::Create(FadeMs);
    active = 0;
}

TMenuPtr TOverlayWindow::NewMenu() {
    return TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
}

TButtonPtr TOverlayWindow::AddButton(TMenu& menu, const std::string& picture, const std::string& mouseOver,
                                     const std::string& name) {
    auto b = menu.AddNew(picture, mouseOver, name, 0, 0, 1);
    b->ScaleOnMOMax = 1.15f;
    return b;
}

void TOverlayWindow::StartShowAnimation(float first, float second, float third) {
    ShowAnimation = TAnimation::Create(first);
    ShowAnimation->AddPhase(second);
    ShowAnimation->AddPhase(third);
    ShowAnimation->Start();
}

void TOverlayWindow::LogicAnimation() {
    if (!ShowAnimation) return;
    ShowAnimation->Manage();
    if (ShowAnimation->Finished) ShowAnimation = nullptr;
}

// Advances the fade and compares its Active flag before and after, so true comes once per
// fade-out. A second call in the same tick would advance the fade again and miss the end.
bool TOverlayWindow::FadeOutEnded() {
    if (!FadeOut) return false;
    const int was = FadeOut->Active;
    FadeOut->Manage();
    return was && !FadeOut->Active;
}

void TOverlayWindow::Show(int playSound) {
    active = 1;
    if (Menu) Menu->ManageNoSound(0, 0);
    if (Game) {
        // Kept so that Hide can switch the pointer off again if it was hidden before.
        MouseState = Game->Mouse.visible;
        Game->Mouse.On();
        if (playSound && ActivateSound) Game->Channels.PlayGameSound(ActivateSound, nullptr, 1.0f);
    }
    if (!FadeIn) FadeIn = TAnimation::Create(FadeMs);
    if (!FadeOut) FadeOut = TAnimation::Create(FadeMs);
    // A window reopened while fading out would otherwise be closed when that old fade ended.
    FadeOut->Stop();
    FadeIn->Start();
    plat::FlushInput();
    OnShow();
    StartShowAnimation();
}

void TOverlayWindow::Hide() {
    if (Game) {
        if (MouseState == 0) Game->Mouse.Off();
        if (DeactivateSound) Game->Channels.PlayGameSound(DeactivateSound, nullptr, 1.0f);
    }
    if (!FadeIn) FadeIn = TAnimation::Create(FadeMs);
    if (!FadeOut) FadeOut = TAnimation::Create(FadeMs);
    // Out from the level the fade-in reached, so a quick close does not jump.
    const float reached = FadeIn->Active ? FadeIn->PhaseLength(FadeIn->CurrentPhase) - FadeIn->Counter
                                         : FadeOut->PhaseLength(0);
    FadeOut->Start();
    // Counter holds the time left. If a 200 ms fade-in has 150 left, reached is 50, and the
    // fade-out goes on from 50 / 200 = 0.25, the alpha already on screen. It is set after Start so
    // that Start cannot overwrite it.
    FadeOut->Counter = reached;
    FadeIn->Stop();
    plat::FlushInput();
}

void TOverlayWindow::Kill() {
    if (Menu) Menu->Kill();
    Menu = nullptr;
    ActivateSound = DeactivateSound = nullptr;
    FadeIn = FadeOut = nullptr;
}

void TOverlayWindow::PlayClickSound() {
    if (!Menu || !Game) return;
    if (auto ok = Menu->FindButton("ok"))
        ok->ChannelClick = Game->Channels.PlayGameSound(ok->SoundClick, ok->ChannelClick);
}

void TOverlayWindow::SetMenusAlpha(float a) {
    if (Menu) Menu->SetAlpha(a);
}

void TOverlayWindow::DrawPopupAndBanner(float bannerY) {
    if (!GameImages) return;
    if (GameImages->backgroundPopup) GameImages->backgroundPopup->Draw(512, 384);
    if (GameImages->banner) GameImages->banner->Draw(512, bannerY);
}

void TOverlayWindow::DrawHeader(const std::string& text, float y) {
    if (!Font25b) return;
    plat::SetColor(255, 255, 255);
    DrawBitmapTextLine(text, 512, y, *Font25b, 1, 0, 1);
}

int TOverlayWindow::Draw() {
    if (!active) return 0;
    plat::SetBlend(plat::Blend::Alpha);
    float dim = 0.7f;
    // The dimming follows a sine curve, while the window's own alpha below is linear.
    if (FadeInRuns())
        dim = 0.7f * FadeIn->GetRatioInvSine();
    else if (FadeOutRuns())
        dim = 0.7f * FadeOut->GetRatioSine();
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(dim);
    plat::DrawRect(0, 0, float(ScreenWidth), float(ScreenHeight));
    plat::SetAlpha(1);
    plat::SetColor(255, 255, 255);
    float a = 1;
    if (FadeOutRuns())
        a = FadeOut->GetRatio();
    else if (FadeInRuns())
        a = FadeIn->GetRatioInv();
    // Menus and text shadows keep their own alpha, so the factor is set in three places and put
    // back to 1 after DrawWindow.
    if (a != 1) {
        plat::SetAlpha(a);
        SetMenusAlpha(a);
        TextShadowAlphaFactor = a;
    }
    DrawWindow();
    plat::SetBlend(plat::Blend::Alpha);
    if (a != 1) {
        plat::SetAlpha(1);
        SetMenusAlpha(1);
        TextShadowAlphaFactor = 1;
    }
    return 1;
}
