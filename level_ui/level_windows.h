#pragma once
// What every level window does on opening and closing: opening gives the
// window its farm state and blocks the tool bar; closing returns the farm to
// playing, frees the tool bar and keeps the closing click from reaching the
// farm.
void OpenLevelWindow(int farmState);
void CloseLevelWindow();
