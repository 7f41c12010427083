/*
 * Defines the storage for the shared paths, archive, text tables, fonts, score lists and screen
 * pointers. The pointers start empty, so code that may run before set-up has to test them first,
 * as FindGameText does with GameText.
 */
#include "core/game_globals.h"

#include "core/high_scores.h"
#include "core/screens.h"
#include "core/ui_state.h"

std::string LevelDataPath;
std::string ResourcesPath;
std::shared_ptr<TPakFileManager> PakFiles;
std::shared_ptr<MVGameText> GameText, ComicStripText, TipsText, TutorialText, TrophyText;
plat::ImageFontPtr ImageFont20, ImageFont25;
TBitmapFontPtr Font13, Font16, Font20, Font25, Font25b, Font45, FontPrice;
// Half of 1024 by 768.
int ScreenCentreX = 512, ScreenCentreY = 384;
const TColor DialogTextColor{55, 0, 0, 1.0f};
TZindleFarmHighScoreList* HighScoresRelaxed = nullptr;
TZindleFarmHighScoreList* HighScoresNormal = nullptr;
TZindleFarmHighScoreList* HighScoresExpert = nullptr;
TState* SharedState = nullptr;
TScreen* GameScreenBase = nullptr;
TScreen* CompetitionScreenBase = nullptr;
TScreen* TitleScreenBase = nullptr;
