#pragma once
// How each placeholder sound is made, by its sound-bank key.
#include "tools/audio_synth.h"

#include <functional>
#include <string>

struct SoundRecipe {
    // Length of a looping sound in seconds; 0 for a one-shot.
    double loopSeconds;
    std::function<void(Synth&)> build;
};

// nullptr when no recipe has that key.
const SoundRecipe* FindSoundRecipe(const std::string& bankName);
