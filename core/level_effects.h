#pragma once
// The particle effects of the levels and the title screens.

// Loads "effects.eff" from the resources folder.
void LoadEffects();
