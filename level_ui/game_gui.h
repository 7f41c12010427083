#pragma once
// The in-level interface, built afresh by every game-screen Load. A small
// form until the tool bar and the HUD are built: what the level's game play
// asks of it.
#include "framework/menu.h"
#include "level_ui/game_menu.h"

#include <memory>

class TGameGUI {
public:
    void Load() { gameMenu = std::make_shared<TGameMenu>(); }
    void Start() {}
    void Logic() {}
    void Draw();
    // True while a quit or message dialog is open.
    int DoNotProcessLogic() const { return OKInput; }
    // The HUD panels slide in again.
    void UpdateHudDropPosition() { ++hudDrops; }
    void UpdateFreeModeHudDropPosition() { ++hudDrops; }

    std::shared_ptr<TGameMenu> gameMenu; // the pause menu
    TMenuPtr MainMenu;                   // the tool bar, none until built
    int OKInput = 0;
    int takeTheScreenshot = 0; // 1 while a screenshot is pending
    TButtonPtr btnCrops;       // the tool bar's crops button, none until built
    int showCropsMenu = 0;     // 1 while the crops menu is open
    int hudDrops = 0;
};

extern std::unique_ptr<TGameGUI> GameGUI;
