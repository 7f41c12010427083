#pragma once
// Key=value data files of the game (the level files): keys are declared with
// Add, then Load fills them from the archive or from a loose file.
#include "framework/ini_file.h"

class MVIniFile : public TIniFile {
public:
    // Reads FileName + ".ini": fromPak 1 from the archive, else the loose file
    // of that path; only added keys are updated. resave 1 saves afterwards.
    // Throws TextFileError when the file is missing, TIniSaveError when the
    // save fails.
    void Load(int resave, int fromPak);
};
