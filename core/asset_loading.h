#pragma once
// Loading the game's pictures and sounds at start-up.
#include "framework/banks.h"
#include "platform/graphics.h"

#include <string>

// Creates the image database and registers the pictures of the loading,
// intro and title screens, the pointer, the paused picture and the sparkles;
// before the first screen.
void LoadStartupImages();
// Every sound into the sound bank, behind the loading bar (3 moves).
void LoadAllSounds();
// The 661 registrations of the image database, filling the catalogue, then
// "credits" into the image bank; behind the loading bar (39 moves).
void LoadAllImages();
// Wraps the picture under the upper-cased name, with its handle at its centre
// (midHandle set) or top-left, into the bank (ImageBank when none); an entry
// of that name is replaced.
void AddImageToBank(plat::ImagePtr picture, const std::string& name, int midHandle,
                    TImageBank* bank = nullptr);
// A picture of the resource archive; fatal "Error loading bitmap " + name
// when the archive does not hold it or it cannot be decoded.
plat::ImagePtr GetArchiveImageOrFail(const std::string& name, int flags = -1);
// Sky, hills and cloud of the loading background, where they are loaded.
void DrawLoadingScreenPictures();
// The title screen at rest: sky, hills, cloud, logo and title picture.
void DrawTitleBackdrop();
