#pragma once
// The screens the front end hands over to that live above it (the game
// screen) are set by start-up; and the way every front-end screen is left.
#include "framework/screen.h"

#include <string>

// The game screen as a framework screen; set by start-up.
extern TScreen* FrontendGameScreen;

// Plays a screen's music from the start, looping.
void PlayScreenMusic(const std::string& name);

// An optional music fade-out, a 500 ms fade-out with screen logic running,
// then destination. A fade that runs is cut short, or the new one would be
// ignored and the change never happen.
void FadeOutToScreen(TScreen* destination, int musicFadeMs);

// The campaign goes on with its next entry once the game screen runs again.
void HandBackToCampaign();
