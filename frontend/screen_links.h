#pragma once
// The ways a front-end screen is left: its music, its fade-out, and the hand
// back to the campaign.
#include "core/screens.h"
#include "framework/screen.h"

#include <string>

// Plays a screen's music from the start, looping.
void PlayScreenMusic(const std::string& name);

// An optional music fade-out, a 500 ms fade-out with screen logic running,
// then destination. A fade that runs is cut short, or the new one would be
// ignored and the change never happen.
void FadeOutToScreen(TScreen* destination, int musicFadeMs);

// The campaign goes on with its next entry once the game screen runs again.
void HandBackToCampaign();
