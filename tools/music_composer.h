#pragma once
// Short placeholder songs: a chord progression with bass, chords or arpeggio,
// a melody built from a repeated motif, and drums, rendered as a seamless
// stereo loop.
#include "tools/audio_synth.h"

#include <string>

// Throws std::runtime_error for a file name it has no song for.
Synth ComposeSong(const std::string& fileName, int rate);
