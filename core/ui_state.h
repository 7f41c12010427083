#pragma once
// Flags the in-level interface and the farm share so that one click does not
// act twice and the tool buttons stay blocked while a window is open.

class TState {
public:
    void ClearAll() { stateFinished = disableButtons = hasJustMadeSelection = IncreaseMusicAgain = 0; }
    void StartFinished() {
        ClearAll();
        stateFinished = 1;
        disableButtons = 1;
    }
    void StopFinished() { stateFinished = disableButtons = 0; }

    int stateFinished = 0;
    int disableButtons = 0;
    int hasJustMadeSelection = 0;
    int IncreaseMusicAgain = 0;
};

extern TState* SharedState;
