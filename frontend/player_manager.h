#pragma once
// "Choose Player": the profiles listed, chosen, created and deleted.
#include "framework/player_manager.h"

#include <functional>
#include <memory>
#include <string>

class MVPlayerManager : public TPlayerManager {
public:
    std::function<int(MVPlayerManager&)> CustomDeleteFunction;
};

class ZWPlayerManager : public MVPlayerManager {
public:
    static std::shared_ptr<ZWPlayerManager> Create(const std::string& caption, TGameImagePtr picture, int a,
                                                   int b, int c, int limit, const std::string& text);
    // The profile names of the folder, the current player's selected.
    void FillList() override;
    // The selected name becomes the current player; 0 with none selected.
    int OKClick();
    // A current player deleted meanwhile gives way to the first listed.
    int CancelClick();
    // 0 while the dialog is in use, 1 after OK, -1 after Cancel.
    int Manage() override;
    int Draw() override;
    void MenuCreate(float gap, const std::string& text);

    std::function<int(ZWPlayerManager&)> CustomDeleteFunction;
    float MenuOffsetX = 0, MenuOffsetY = 0;
};
using ZWPlayerManagerPtr = std::shared_ptr<ZWPlayerManager>;

// The manager as the title screen opens it, started.
ZWPlayerManagerPtr CreatePlayerManager();
