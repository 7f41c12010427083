#pragma once
// Loading the game's pictures and sounds at start-up.
#include "framework/banks.h"
#include "platform/graphics.h"

#include <memory>
#include <string>

class TPictureDecodeQueue;

// Decode workers for the start-up load: -1 one per core, 0 none (each
// picture is read as it is registered).
extern int StartupDecodeWorkers;

// Creates the image database and registers the pictures of the loading,
// intro and title screens, the pointer, the paused picture and the sparkles;
// before the first screen.
void LoadStartupImages();
// Every sound into the sound bank, behind the loading bar (3 moves).
void LoadAllSounds();
// Starts decoding, on worker threads, the pictures that LoadAllImages loads
// at once; nullptr when StartupDecodeWorkers is 0. Needs the image database.
std::unique_ptr<TPictureDecodeQueue> StartDecodingPictures();
// The 661 registrations of the image database, filling the catalogue, then
// "credits" into the image bank; behind the loading bar (39 moves). With a
// queue from StartDecodingPictures the pictures come from it, in the same
// order and with the same first error.
void LoadAllImages(TPictureDecodeQueue* decoded = nullptr);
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
