/*
 * Shows one of three score tables at a time and can reset it after a confirmation. The end of the
 * fade-in, a tab click and a confirmed reset each rebuild the sliding rows from
 * CurrentHighScoreList. Drawing reads the copies of the scores attached to those rows and not the
 * table, so a changed table shows only after SetSlideLines. While the confirmation is open, the
 * menus and the window's own Escape handling are held back.
 */
#include "frontend/high_scores_window.h"

#include "core/dialog_factories.h"
#include "core/game_config.h"
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/level_effects.h"
#include "core/text_format.h"
#include "core/ui_helpers.h"
#include "framework/game.h"
#include "platform/graphics.h"
#include "platform/input.h"

THighScoresWindow* HighScoresWindow = nullptr;

namespace {
// Each row waits this much longer than the one above: the fourth waits 90 ms, then slides for 600
// ms.
constexpr float kRowGapMs = 30;
constexpr float kSlideMs = 600;
constexpr float kRestMs = 500;
constexpr int kRowHeight = 20;

// An unknown tab name gives the normal table, the one the window also opens with.
TZindleFarmHighScoreList* TableOfTab(const std::string& tab) {
    if (tab == "scorerelaxed") return HighScoresRelaxed;
    if (tab == "scoreexpert") return HighScoresExpert;
    return HighScoresNormal;
}
} // namespace

void THighScoresWindow::Load() {
    Menu = NewMenu();
    AddButton(*Menu, "ok2", "ok2MO", "ok")->OKButton = 1;
    AddButton(*Menu, "clear", "clearmo");
    Menu->MakeRow(15);
    Menu->SetY(510);
    // Set before the tabs are added, since they are created with it to show which one is selected.
    // It must also match the table chosen further down.
    ChosenScore = "scorenormal";
    ScoreMenu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 0);
    for (const char* tab : {"scorerelaxed", "scorenormal", "scoreexpert"})
        AddSelectableButton(*ScoreMenu, tab, ChosenScore, 1)->ScaleOnMOMax = 1.15f;
    ScoreMenu->MakeRow(15);
    ScoreMenu->CentreHoriz();
    ScoreMenu->SetY(237);
    InstallPointerSparkles();
    LoadCommon();
    CurrentHighScoreList = HighScoresNormal;
    ClearHighscore = nullptr;
    ShowingInput = 0;
    // No rows exist until the fade-in has ended.
    SlideLines = nullptr;
}

void THighScoresWindow::Kill() {
    TOverlayWindow::Kill();
    // The tabs are a second menu owned by this class, so they are released here in addition to the
    // base class's work.
    if (ScoreMenu) ScoreMenu->Kill();
    ScoreMenu = nullptr;
}

void THighScoresWindow::SetSlideLines() {
    int y = StartY;
    // The width of a row, 710 - 350 = 360 by default; starting at -360 puts a row wholly outside
    // the left edge.
    w = col3 - col1;
    // Without a table the list stays empty and is still started, so the callers need no special
    // case.
    SlideLines = std::make_shared<TSlideLineList>();
    if (CurrentHighScoreList) {
        int i = 0;
        for (const TZindleFarmHighScore& entry : CurrentHighScoreList->Entries) {
            auto line = SlideLines->Add("", float(-w), float(y), float(-w), float(y), float(i) * kRowGapMs);
            // Even rows enter from the left, odd ones from the right. All wait beyond the left
            // edge first, and an odd row changes sides unseen when its slide begins.
            const float fromX = i % 2 == 0 ? float(-w) : float(ScreenWidth);
            line->AddPhaseSpecial(fromX, float(y), float(col1), float(y), kSlideMs);
            line->AddPhaseSpecial(float(col1), float(y), float(col1), float(y), kRestMs);
            // The row keeps its own copy of the score, so it stays valid when the table is
            // cleared.
            line->AttachObject(entry);
            y += kRowHeight;
            ++i;
        }
    }
    SlideLines->Start();
}

int THighScoresWindow::Logic() {
    if (active) {
        // Comparing the state before and after Manage catches the single pass in which the fade-in
        // ends.
        const int wasFadingIn = FadeIn->Active;
        FadeIn->Manage();
        // The rows only start once the window is fully shown.
        if (wasFadingIn && !FadeIn->Active) SetSlideLines();
        if (FadeOutEnded()) {
            active = 0;
            SlideLines = nullptr;
            return 0;
        }
        if (ClearHighscore) {
            ShowingInput = 1;
            // 0 means still open, 1 yes, and anything else no. Both answers close the dialog, but
            // only yes touches the table.
            const int answer = ClearHighscore->Manage();
            if (answer == 1) {
                if (CurrentHighScoreList) {
                    CurrentHighScoreList->Entries.clear();
                    // The emptied table is filled with its default entries before saving, so the
                    // file never receives an empty list from here.
                    CurrentHighScoreList->CreateDefault();
                    CurrentHighScoreList->Save();
                }
                SetSlideLines();
            }
            if (answer != 0) {
                ShowingInput = 0;
                ClearHighscore = nullptr;
                // The window polls Escape itself, so the game's general handling of the key is
                // kept off once the dialog is gone.
                if (Game) Game->IgnoreEscapeKey = 1;
            }
        }
        if (!ShowingInput && !FadeOutRuns()) {
            Menu->Manage(0, 0);
            ScoreMenu->Manage(0, 0);
        }
    }
    if (FadeOutRuns()) return 0;
    // The confirmation takes Escape as its "no".
    if (active && !ShowingInput && !ClearHighscore && KeyHitChecked(plat::vk::Escape)) {
        if (Game) Game->EscapeSoundPlay();
        Hide();
        return 0;
    }
    // Outside the test for an open dialog, so rows keep sliding behind the confirmation.
    if (SlideLines) SlideLines->Manage();
    if (active && !ShowingInput) {
        LogicWindow();
        LogicAnimation();
    }
    return 1;
}

void THighScoresWindow::LogicWindow() {
    if (Menu->Clicked("ok")) {
        // Only the ok button writes the settings; closing with Escape skips this.
        SaveConfig();
        if (Game) Game->IniUpdate(1);
        Hide();
        return;
    }
    if (Menu->Clicked("clear")) {
        ClearHighscore = YesNoDialogCreate(WindowText("Clear Highscore"));
        return;
    }
    for (const char* tab : {"scorerelaxed", "scorenormal", "scoreexpert"}) {
        if (!ScoreMenu->Clicked(tab)) continue;
        ChosenScore = tab;
        UpdateSelectedButtons(*ScoreMenu, ChosenScore, 1);
        // The table must be switched before the rows are rebuilt, or they would show the previous
        // tab's scores.
        CurrentHighScoreList = TableOfTab(ChosenScore);
        SetSlideLines();
        return;
    }
}

void THighScoresWindow::SetMenusAlpha(float a) {
    if (Menu) Menu->SetAlpha(a);
    if (ScoreMenu) ScoreMenu->SetAlpha(a);
}

void THighScoresWindow::DrawWindow() {
    // The alpha found on entry is set again after the menus, which have an alpha of their own, so
    // the text follows the window's fade.
    const float a = plat::GetAlpha();
    DrawPopupAndBanner();
    DrawHeader(WindowText("High Scores Header"));
    Menu->Draw(0, 0);
    ScoreMenu->Draw(0, 0);
    plat::SetAlpha(a);
    if (Font20) {
        plat::SetColor(80, 0, 0);
        DrawBitmapTextLine(WindowText("Name"), float(col1), float(StartY - 30), *Font20);
        DrawBitmapTextLine(WindowText("Score"), float(col2 + 44), float(StartY - 30), *Font20, 0, 1);
    }
    plat::SetColor(255, 255, 255);
    if (GameImages && GameImages->bonusLine) {
        plat::SetScale(0.6f, 1);
        GameImages->bonusLine->Draw(512, 296);
        plat::SetScale(1, 1);
    }
    if (SlideLines && Font16) {
        int k = 1;
        for (const auto& line : SlideLines->Lines) {
            const auto* entry = std::any_cast<TZindleFarmHighScore>(&line->Object);
            // The pointer form gives null instead of throwing when a row carries no score; such a
            // row is skipped and uses up no rank number.
            if (!entry) continue;
            const float x = line->GetX();
            const float y = float(int(line->GetY()));
            if (line->CurrentPhase() == 2)
                plat::SetColor(int(255 * line->GetRatio()), 0, 0);
            else
                plat::SetColor(0, 0, 0);
            Font16->Draw(std::to_string(k) + ". " + entry->Name, x, y, 0, 0, 0);
            // The score is placed relative to the row's moving x, 615 - 350 = 265 to the right by
            // default, so both columns slide together.
            Font16->Draw(FormatMoney(entry->Score), x + float(col2 - col1), y, 0, 0, 0);
            ++k;
        }
    }
    plat::SetColor(255, 255, 255);
    if (ClearHighscore) ClearHighscore->Draw();
}
