#pragma once
// Carries out the screen list's decision for a campaign entry: a level starts
// on the game screen as it is; a comic strip, the chapter map, a bonus round
// or the end fade over to their screen.
#include "core/screen_list.h"

// Switches the game to the entry at index of GamePlay's screen list for the
// current player; nothing without a player.
void SwitchToCampaignScreen(int index);
void ApplyScreenChange(const TScreenChange& change);
