/*
 * Shared steps for windows shown over a running level: switching the farm state and tool bar lock
 * together, building the one-button menu, and polling or playing input and sounds.
 */
#include "level_ui/level_windows.h"

#include "core/ui_state.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/game_play.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "level_ui/game_gui.h"
#include "platform/input.h"

void OpenLevelWindow(int farmState) {
    GamePlay->farmplay->farmState = farmState;
    if (SharedState) SharedState->disableButtons = 1;
}

void CloseLevelWindow() {
    GamePlay->farmplay->farmState = TFarmplay::farmStatePlaying;
    if (SharedState) {
        SharedState->disableButtons = 0;
        SharedState->hasJustMadeSelection = 1;
    }
}

TMenuPtr CreateWindowMenu(const std::string& button) {
    TMenuPtr menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    // Without a button from AddQuick the menu is still returned, just with no OK button.
    if (TButtonPtr b = menu->AddQuick(button, "")) b->OKButton = 1;
    return menu;
}

void ToolBarMenuOpensPauseMenu() {
    if (GameGUI && GameGUI->MainMenu && GameGUI->gameMenu && GameGUI->MainMenu->Clicked("menu"))
        GameGUI->gameMenu->Show();
}

bool EscapeHit() {
    return plat::KeyHit(plat::vk::Escape) > 0;
}

TGameChannel* PlayWindowSound(const std::string& name) {
    // The listener is told before the null checks, so it hears the name even when no sound can
    // play.
    if (FarmSoundListener) FarmSoundListener(name);
    if (!Game || !SoundBank) return nullptr;
    TGameSoundPtr sound = SoundBank->Find(name);
    return sound ? Game->Channels.PlayGameSound(sound, nullptr, 1.0f) : nullptr;
}
