#include "core/level_effects.h"

void LoadEffects() {}
