#pragma once
// The title screen: the hub outside the levels.
#include "framework/screen.h"

class TTitleScreen : public TScreen {
public:
    void Load() override;
    void Start() override;
    void Logic() override;
    void Draw() override;
};
