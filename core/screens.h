#pragma once
// The screens every part of the game switches between.
class TTitleScreen;
class TGameScreen;

extern TTitleScreen* GameTitleScreen;
extern TGameScreen* GameScreen;

class TScreen;
// The game screen as a framework screen, for the screens below game/ that
// fade over to it; set with GameScreen.
extern TScreen* GameScreenBase;
// The title screen as a framework screen, for the level interface's way back.
extern TScreen* TitleScreenBase;
