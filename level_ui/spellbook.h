#pragma once
// The spell book: the permanent spells (shoes, wand) on the left page, the
// four cast spells on the right, unlocked by the campaign's magic level, and
// the spell-points meter. A click on a cast spell arms it when the points
// pay for it; else a red warning pulses over the tooltip panel.
#include "framework/menu.h"

#include <memory>

class MVGlow;

class TSpellbook {
public:
    // One row per button, in the order of showTooltip 1-6, then the close button.
    struct TSpellButton {
        const char* name;
        int x, y;
        int unlockAt;        // availableMagic needed; -1 always enabled
        int spell;           // what a click arms; 0 nothing
        int event;           // the hint a successful cast raises; 0 none
        bool magicPointer;   // a successful cast shows the sparkling pointer
        const char* tooltip; // text key
        const char* label;   // text key
        int labelX, labelY;
    };
    static const TSpellButton kButtons[7];
    static constexpr int kSpellButtons = 6;
    static constexpr int tooltipMeter = 7;
    static constexpr int kEventOpened = 29;
    static constexpr int kMeterWidth = 174, kMeterHeight = 48;
    static constexpr int kMeterX = 780, kMeterY = 525;

    int Init();
    int Hide();
    int Show();
    int Logic();
    int CheckMouseOverButton();
    int Draw();
    int DisableButton(TButton& button, int disable);
    int ReloadShopButtons();

    int Active = 0;
    int showSpellPointsMessage = 0;
    std::shared_ptr<MVGlow> glower2;
    int showTooltip = 0;
    TMenuPtr Menu;
};
