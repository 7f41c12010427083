#pragma once
// The screen that hosts every level: the level interface over the farm.
#include "framework/screen.h"

class TGameScreen : public TScreen {
public:
    void Load() override;
    void Start() override;
    void Logic() override;
    void Draw() override;
};
