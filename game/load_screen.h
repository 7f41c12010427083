#pragma once
// The start-up load: the first Draw loads every sound and picture behind the
// loading bar, then starts the title screen.
#include "framework/screen.h"

class TLoadScreen : public TScreen {
public:
    void Load() override { name = "firstload"; }
    void Start() override {}
    void Logic() override {}
    void Draw() override;
};

extern TLoadScreen* LoadScreen;
