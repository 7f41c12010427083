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
    // Whether the points pay for the spell. A small form: any points do.
    int HasEnoughSpellPoints(int /*spell*/) const { return spellPoints > 0 ? 1 : 0; }

    float spellPoints = 0; // 0..1
    // Runs one phase between two regeneration steps; none until the first.
    std::shared_ptr<TAnimation> spellPointsGeneratorCounter;
    int magicState = 0; // 1 while a spell is cast
    int readyForNewSpell = 1;
    int spellsStarted = 0;
    int activeSpell = 0; // the spell armed or being cast, 0 for none
};
