#pragma once
// The program's entry and exit: set-up, the main loop, and the one way out.
#include "core/game_globals.h"
#include "framework/game.h"

// The address opened at the first exit.
extern const char* const kFirstRunWebPage;

// The whole program: never returns normally (the program ends in QuitGame).
[[noreturn]] void GameMain();

// The pieces of GameMain, also run by the headless test harness.
void CreateSingletons();
void DestroySingletons();
void SetupGame();
// One pass of the main loop; false when the game is to end.
bool RunMainLoopPass();
// Steps of QuitGame before the process ends; never throws.
void ShutDownGame(int saveGame);
// ShutDownGame, then the process ends with exit code 0.
[[noreturn]] void QuitGame(int saveGame);

void CheckTextReloadKey();
void LoadGameTexts();
void StartGameScreens();
void StartFirstScreen();
void OpenFirstRunWebPage(int flag);
