/*
 * Fills and searches the two maps of shared pictures and sounds. Load joins Path and the file name
 * and files the result under BankKey; Find upper-cases the name it is given, so case does not
 * matter. A missing picture ends in a fatal error, a missing sound in a null pointer the caller
 * has to expect.
 */
#include "framework/banks.h"

#include "framework/fatal_error.h"
#include "framework/image_load.h"
#include "platform/files.h"

TImageBank* ImageBank = nullptr;
TSoundBank* SoundBank = nullptr;

std::string BankKey(const std::string& file, const std::string& key) {
    if (!key.empty()) return StringToUpper(key);
    const size_t slash = file.find_last_of('/');
    // "ui/Button.png" becomes "BUTTON". Files of the same name in different folders therefore
    // share a key, and the later load replaces the earlier entry.
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    return StringToUpper(plat::StripExt(name));
}

TGameImagePtr TImageBank::Load(const std::string& file, const std::string& key, int flags, int midHandle) {
    std::string path = Path + file;
    if (plat::ExtractExt(file).empty()) path += ".png";
    auto image = TGameImage::Load(path, flags, midHandle);
    Insert(BankKey(file, key), image);
    return image;
}

TGameImagePtr TImageBank::Find(const std::string& name) const {
    auto it = images.find(StringToUpper(name));
    if (it == images.end()) FatalError("Image '" + name + "' was Not found in the ImageBank");
    return it->second;
}

TGameSoundPtr TSoundBank::Load(const std::string& file, float pitch, float volume, const std::string& key,
                               int loop) {
    std::string path = Path + file;
    if (plat::ExtractExt(file).empty()) path += ".wav";
    const auto bytes = plat::ReadFileBytes(ResolvePathNoCase(path));
    // An unreadable file skips decoding and leaves sound null, so both failures reach the same
    // fatal error.
    plat::SoundPtr sound = bytes ? plat::LoadSound(*bytes, loop != 0) : nullptr;
    if (!sound) FatalError("Error loading sample " + path);
    auto gs = std::make_shared<TGameSound>();
    gs->key = BankKey(file, key);
    gs->sound = std::move(sound);
    gs->pitch = pitch;
    gs->volume = volume;
    gs->loop = loop;
    // Replaces an entry with this key; holders of the earlier pointer keep their sound alive.
    sounds[gs->key] = gs;
    return gs;
}

TGameSoundPtr TSoundBank::Find(const std::string& name) const {
    auto it = sounds.find(StringToUpper(name));
    return it == sounds.end() ? nullptr : it->second;
}
