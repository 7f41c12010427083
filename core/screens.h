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
// The competition screen, for the side quest's new-rank window; set with
// the other screens at start-up.
extern TScreen* CompetitionScreenBase;
