#pragma once
// The archive, the text tables and the fonts every part of the game reads,
// set up once at start-up.
#include "core/game_text.h"
#include "core/pak_file.h"
#include "framework/bitmap_font.h"
#include "framework/color.h"
#include "platform/image_font.h"

#include <memory>
#include <string>

extern std::string LevelDataPath;
extern std::string ResourcesPath;
extern std::shared_ptr<TPakFileManager> PakFiles;
extern std::shared_ptr<MVGameText> GameText, ComicStripText, TipsText, TutorialText, TrophyText;
extern plat::ImageFontPtr ImageFont20, ImageFont25;
extern TBitmapFontPtr Font13, Font16, Font20, Font25, Font25b, Font45, FontPrice;
extern int ScreenCentreX, ScreenCentreY;

// The dark red of every window and tooltip text.
extern const TColor DialogTextColor;
