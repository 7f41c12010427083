#pragma once
// Carries out the screen list's decision for a campaign entry: a level starts
// on the game screen as it is; a comic strip, the chapter map, a bonus round
// or the end fade over to their screen.
#include "core/screen_list.h"

void ApplyScreenChange(const TScreenChange& change);
