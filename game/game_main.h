#pragma once
// The program's entry and exit: set-up, the main loop, and the one way out.
#include "core/game_globals.h"
#include "framework/game.h"

#include <string>

// The getting-started page shipped beside the data, opened at the first exit.
extern const char* const kGettingStartedPage;
// Its file:// address (below Game->DataPrefix).
std::string FirstRunWebPage();
// The exit status of every fatal error (a clean quit and a refused second
// copy end with 0).
constexpr int kFatalExitCode = 1;

// The whole program: never returns normally (the program ends in QuitGame).
[[noreturn]] void GameMain();

// The pieces of GameMain, also run by the headless test harness.
void CreateSingletons();
void DestroySingletons();
void SetupGame();
// One pass of the main loop; false when the game is to end. Without draw
// the frame is not drawn (headless runs that look at only some frames).
bool RunMainLoopPass(bool draw = true);
// Steps of QuitGame before the process ends; never throws. False when a step
// failed (and was reported).
bool ShutDownGame(int saveGame);
// ShutDownGame, then the process ends with exitCode (kFatalExitCode as well
// when a shut-down step failed).
[[noreturn]] void QuitGame(int saveGame, int exitCode = 0);

void CheckTextReloadKey();
void LoadGameTexts();
void StartGameScreens();
void StartFirstScreen();
void OpenFirstRunWebPage(int flag);
