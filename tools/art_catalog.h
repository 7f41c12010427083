#pragma once
// The list of picture files to paint, built from the game's own image tables,
// so every picture the game loads has exactly one job.
#include "core/image_registry.h"
#include "tools/art_rules.h"

#include <string>
#include <vector>

namespace art {

struct PictureJob {
    ImageFolder folder;
    std::string file; // file name inside the folder
    std::string name; // the name the game uses
    ButtonLook look = ButtonLook::Plain;
    int width = 0; // the whole file
    int height = 0;
    int frameWidth = 0; // one frame (the whole file for single pictures)
    int frameHeight = 0;
    int frameCount = 1;      // frames laid left to right in one row
    int firstFrame = 0;      // frames of the same animation in the strips before this one
    int animationFrames = 1; // frames of the whole animation over all its strips
    const PaintRule* rule = nullptr;
};

// Every picture file, each once (names are compared without regard to case
// within a folder). Menu buttons are also copied into the image folder when
// no picture there has their name, for loaders that look only there.
std::vector<PictureJob> BuildJobs();

// Relative path below the data folder, e.g. "graphics/objBarn.png".
std::string JobPath(const PictureJob& job);

} // namespace art
