#pragma once
// The screens every part of the game switches between.
class TTitleScreen;
class TGameScreen;

extern TTitleScreen* GameTitleScreen;
extern TGameScreen* GameScreen;
