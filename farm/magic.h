#pragma once
// Spell points and spells. A small form until magic is built: the points and
// their generator timer, which the farm play runs and saves.
#include "framework/animation.h"

#include <memory>

class TMagicAdmin {
public:
    void Init() {}
    void Logic() {}
    void Draw() {}
    // The spell pointer was clicked on the farm.
    void StartNewSpell() { ++spellsStarted; }

    float spellPoints = 0; // 0..1
    // Runs one phase between two regeneration steps; none until the first.
    std::shared_ptr<TAnimation> spellPointsGeneratorCounter;
    int magicState = 0; // 1 while a spell is cast
    int readyForNewSpell = 1;
    int spellsStarted = 0;
};
