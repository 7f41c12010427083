#pragma once
// The framework's named stores: pictures and sounds found by an upper-cased
// key, each loaded from its bank's folder.
#include "framework/game_image.h"
#include "framework/text_lines.h"
#include "platform/audio.h"

#include <map>
#include <memory>
#include <string>

// The key of a file: the given key, or the file name without folder and
// extension; upper-cased either way.
std::string BankKey(const std::string& file, const std::string& key);

class TImageBank {
public:
    void SetPath(const std::string& path) { Path = path; }
    // Loads Path + file (".png" added when it has no extension); fatal
    // "Error loading bitmap " + path when missing.
    TGameImagePtr Load(const std::string& file, const std::string& key = "", int flags = -1,
                       int midHandle = 1);
    // Fatal "Image '" + name + "' was Not found in the ImageBank" when absent.
    TGameImagePtr Find(const std::string& name) const;
    bool Has(const std::string& name) const { return images.count(StringToUpper(name)) != 0; }
    void Insert(const std::string& key, TGameImagePtr image) {
        images[StringToUpper(key)] = std::move(image);
    }

    std::string Path;
    std::map<std::string, TGameImagePtr> images;
};

struct TGameSound {
    std::string key;
    plat::SoundPtr sound;
    float pitch = 1;
    float volume = 1;
    int loop = 0;
};
using TGameSoundPtr = std::shared_ptr<TGameSound>;

class TSoundBank {
public:
    void SetPath(const std::string& path) { Path = path; }
    // Loads Path + file (".wav" added when it has no extension); fatal
    // "Error loading sample " + path when missing or undecodable.
    TGameSoundPtr Load(const std::string& file, float pitch = 1, float volume = 1,
                       const std::string& key = "", int loop = 0);
    // nullptr when absent (playing none is silent).
    TGameSoundPtr Find(const std::string& name) const;

    std::string Path;
    std::map<std::string, TGameSoundPtr> sounds;
};

extern TImageBank* ImageBank;
extern TSoundBank* SoundBank;
