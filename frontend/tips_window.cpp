/*
 * Shows one of ten tips at a time in an overlay window. Load copies the positions from kTips into
 * TipList, LogicWindow moves CurrentTip, and DrawTip uses that number for position, picture and
 * text alike. CurrentTip is not reset by Load or on opening.
 */
#include "frontend/tips_window.h"

#include "core/game_globals.h"
#include "core/ui_helpers.h"
#include "framework/game.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <array>

TTipsWindow* TipsWindow = nullptr;

namespace {
struct TipRow {
    // A pointer to member, so the table needs no loaded catalogue; DrawTip applies it to
    // GameImages.
    MVImagePtr TImages::*picture;
    int x, y;
};
// Tip 7 shows the peacock picture; tip 9 shares tip 1's.
const std::array<TipRow, TTipsWindow::NumTips> kTips = {{
    {&TImages::tips1, 512, 328},
    {&TImages::tips2, 512, 317},
    {&TImages::tips3, 512, 356},
    {&TImages::tips4, 512, 317},
    {&TImages::tips5, 512, 328},
    {&TImages::tips6, 512, 328},
    {&TImages::tips13, 512, 328},
    {&TImages::tips8, 512, 339},
    {&TImages::tips1, 512, 328},
    {&TImages::tips10, 512, 328},
}};
} // namespace

MVImagePtr TImages::*TipPicture(int tip) {
    // Tips count from 1 and the table from 0: tip 7 reads kTips[6].
    return tip >= 1 && tip <= TTipsWindow::NumTips ? kTips[size_t(tip - 1)].picture : nullptr;
}

void TTipsWindow::Load() {
    Menu = NewMenu();
    AddButton(*Menu, "previous", "previousmo");
    AddButton(*Menu, "ok2", "ok2MO", "ok")->OKButton = 1;
    AddButton(*Menu, "next2", "next2mo");
    Menu->MakeRow(15);
    Menu->SetY(510);
    LoadCommon();
    TipList.clear();
    for (const TipRow& row : kTips)
        TipList.emplace_back(row.x, row.y);
}

int TTipsWindow::Logic() {
    if (active) {
        FadeIn->Manage();
        if (FadeOutEnded()) {
            active = 0;
            return 0;
        }
        if (!FadeOutRuns()) Menu->Manage(0, 0);
    }
    if (FadeOutRuns()) return 0;
    if (active && KeyHitChecked(plat::vk::Escape)) {
        if (Game) Game->EscapeSoundPlay();
        Hide();
        return 0;
    }
    if (active) {
        LogicWindow();
        LogicAnimation();
    }
    return 1;
}

void TTipsWindow::LogicWindow() {
    if (Menu->Clicked("ok")) {
        Hide();
        return;
    }
    // The && moves the number only on a click. Tip 1 goes to 0 and wraps to 10; below, 10 goes to
    // 11 and wraps to 1.
    if (Menu->Clicked("previous") && --CurrentTip < 1) CurrentTip = NumTips;
    if (Menu->Clicked("next2") && ++CurrentTip > NumTips) CurrentTip = 1;
}

void TTipsWindow::DrawWindow() {
    DrawPopupAndBanner();
    DrawHeader(WindowText("Tips Header") + std::to_string(CurrentTip));
    DrawTip();
    Menu->Draw(0, 0);
}

void TTipsWindow::DrawTip() {
    // This check also keeps TipPicture from returning nullptr, which must not be applied to
    // GameImages.
    if (TipList.empty() || CurrentTip < 1 || CurrentTip > int(TipList.size())) return;
    const auto [x, y] = TipList[size_t(CurrentTip - 1)];
    if (GameImages)
        if (MVImagePtr picture = GameImages->*TipPicture(CurrentTip)) picture->Draw(float(x), float(y));
    if (Font20 && TipsText) {
        plat::SetColor(55, 0, 0);
        DrawBitmapTextBlock(TipsText->FindString("Tip #" + std::to_string(CurrentTip)), -1, 228, *Font20);
        plat::SetColor(255, 255, 255);
    }
}
