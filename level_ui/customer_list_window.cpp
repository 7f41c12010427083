/*
 * Runs and draws the window of waiting customers. Show refreshes the totals, puts the farm into
 * the list window's state and restarts the drop; Logic then moves the window until it has landed.
 * Rows, totals and button take their heights from the drop, so that they fall together with the
 * background. Which product is under the pointer is found while drawing, and the result is left in
 * GameGUI for its tooltip.
 */
#include "level_ui/customer_list_window.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/level_portraits.h"
#include "core/level_progress.h"
#include "core/save_data.h"
#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "level_ui/game_gui.h"
#include "level_ui/gui_draw.h"
#include "level_ui/level_windows.h"
#include "platform/graphics.h"

#include <string>

using namespace gui;

namespace {

// A HUD item of the list under the pointer: the GUI draws its product tooltip.
void HoverProduct(const TCustomerProduct& line, int testX, int iconX, int y) {
    // For a line at y 200 the hover box lies between 185 and 209. A count of 0 never hits.
    if (!GameGUI || !GameGUI->CheckMouseOverCropPopup(line.Count, testX, line.ContentType, y - 15)) return;
    GameGUI->MouseWasOverThisButton = iconX;
    GameGUI->MouseOverProduct = line.ContentType;
}

// An icon (none for an unknown product) and its count to its right.
void DrawLine(const TCustomerProduct& line, float iconX, float y) {
    DrawPic("icon", GetProductIcon(line.ContentType), iconX, y);
    Colour(int(DialogTextColor.r), int(DialogTextColor.g), int(DialogTextColor.b));
    DrawText(std::to_string(line.Count), iconX + 15, y - 13, Font16.get(), 0);
    Colour(255, 255, 255);
}

} // namespace

void TCustomerListWindow::Init() {
    if (Menu) Menu->Clear();
    Menu = CreateWindowMenu("ok");
    if (TButtonPtr ok = Menu->FindButton("ok")) ok->SetPosition(452, 512);
}

void TCustomerListWindow::Show() {
    if (GameType() == GameModeFree) return;
    // DrawCustomers only reads TotalProducts, so the totals have to be worked out before the
    // window is first drawn.
    if (TLevelProgress* level = CurrentLevelProgress()) level->CalculateTotals();
    Active = 1;
    OpenLevelWindow(TFarmplay::farmStateCustomerListWindow);
    ShowAnimation = TAnimation::Create(150);
    ShowAnimation->AddPhase(150);
    ShowAnimation->AddPhase(150);
    ShowAnimation->Start();
    drop.Restart();
}

void TCustomerListWindow::Logic() {
    if (Game && Game->Fading()) return;
    LogicMenu();
    if (drop.doMenuFalling)
        LogicFalling();
    else
        LogicAnimation();
}

void TCustomerListWindow::LogicMenu() {
    if (Menu) Menu->Manage(0, 0);
    if (!Active) return;
    if ((Menu && Menu->Clicked("ok")) || EscapeHit()) {
        Hide();
        // Marks the click as used up by this window.
        if (SharedState) SharedState->hasJustMadeSelection = 1;
    }
}

void TCustomerListWindow::LogicFalling() {
    fallTimer.Manage();
    drop.Logic(StartY);
}

void TCustomerListWindow::LogicAnimation() {
    if (!ShowAnimation) return;
    ShowAnimation->Manage();
    if (ShowAnimation->Finished) ShowAnimation.reset();
}

void TCustomerListWindow::Hide() {
    Active = 0;
    CloseLevelWindow();
}

void TCustomerListWindow::Draw() {
    if (Game && Game->Fading()) return;
    DrawBackground();
    DrawContents();
    DrawMenu();
}

void TCustomerListWindow::DrawBackground() {
    DrawPic("backgroundList", Catalogue(&TImages::backgroundList), 512, drop.fallMenuY);
}

void TCustomerListWindow::DrawContents() {
    plat::SetScale(1, 1);
    Colour(255, 255, 255);
    DrawText(Text("CustomersLeft"), 512, 140 + drop.Offset(), Font45.get(), 1, 1);
    DrawCustomers();
    Colour(255, 255, 255);
}

void TCustomerListWindow::DrawCustomers() {
    // -1 stands for no product. It has to be set before the rows are drawn, as HoverProduct writes
    // only on a hit.
    if (GameGUI) GameGUI->MouseWasOverThisButton = -1;
    TLevelProgress* level = CurrentLevelProgress();
    if (!level) return;
    // With fallMenuY at 384 the first row stands at 218, which is ROW_START_Y, and the totals at
    // 544, which is TOTAL_START_Y.
    const int top = int(drop.fallMenuY - 166);
    int x = ROW_START_X, y = top, n = 0, row = 0;
    for (const auto& customer : level->CustomerLeft) {
        ++n;
        Colour(0, 0, 0);
        DrawText(std::to_string(n) + ".", float(x - 35), float(y - 13), Font16.get(), 0);
        Colour(255, 255, 255);
        if (GameImages)
            DrawPic("customer", GetCharacterImage(*GameImages, customer->CharacterImage), float(x + 10),
                    float(y));
        int m = x;
        for (const auto& line : customer->ProductList) {
            // The box begins 12 pixels left of the icon; in the first column the first icon is at
            // 279 + 52 = 331.
            HoverProduct(*line, m + 40, m + LineStep, y);
            DrawLine(*line, float(m + LineStep), float(y));
            m += LineStep;
        }
        y += RowStep;
        // Customer 9 opens the second column at x 279 + 271 = 550, back at the top row.
        if (++row == ROW_COUNT) {
            row = 0;
            x += ColumnStep;
            y = top;
        }
    }
    if (level->TotalProducts) {
        const int k = int(level->TotalProducts->size());
        const int totalY = int(drop.fallMenuY + 160);
        // With two products this gives 512 - 180 / 2 - 40 = 382, which puts the icons at 447 and
        // 512.
        int g = 512 - (k * TotalSlot + TotalSlot) / 2 - 40;
        for (const TCustomerProduct& total : *level->TotalProducts) {
            HoverProduct(total, g + 53, g + 65, totalY);
            DrawLine(total, float(g + 65), float(totalY));
            g += TotalStep;
        }
    }
    plat::SetScale(1, 1);
}

void TCustomerListWindow::DrawMenu() {
    if (!Menu) return;
    Menu->SetY(drop.fallMenuY + 191);
    Menu->Draw(0, 0);
}
