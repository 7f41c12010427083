#pragma once
// What every level window does on opening and closing: opening gives the
// window its farm state and blocks the tool bar; closing returns the farm to
// playing, frees the tool bar and keeps the closing click from reaching the
// farm.
#include "framework/menu.h"

#include <string>

class TGameChannel;

void OpenLevelWindow(int farmState);
void CloseLevelWindow();

// A window's menu with the button sounds, holding one button (its OK
// button, so Enter presses it).
TMenuPtr CreateWindowMenu(const std::string& button);
// The tool bar's "menu" button clicked this tick opens the pause menu above
// the window.
void ToolBarMenuOpensPauseMenu();
// Escape hit since it was last asked.
bool EscapeHit();
// Plays a sound by name as the farm's sounds play (listeners hear it) and
// returns its channel, or none.
TGameChannel* PlayWindowSound(const std::string& name);
