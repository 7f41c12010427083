#pragma once
// The shop. A small form until it is built: it opens and closes.
#include "framework/menu.h"

class TFarmShop {
public:
    void Init() { ++inits; }
    void Show();
    void Hide();
    void Logic() {}
    void Draw() {}
    // Completes a broom bought while its hint was shown: it waits on the
    // pointer to be placed.
    void BoughtBroom();
    int Active = 0;
    int inits = 0;
    int broomsBought = 0;
    TMenuPtr Menu;      // "shopclose" and the page buttons
    TMenuPtr MenuCrops; // the seed buttons, "shoporange" among them
};
