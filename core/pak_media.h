#pragma once
// The archive's pictures, fonts and sounds: an item's bytes decoded by the
// platform layers. Kept apart from the archive itself, which needs none of
// them.
#include "core/pak_file.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/image_font.h"
#include "platform/pixmap.h"
#include "platform/sound_decode.h"

#include <optional>
#include <string>

// Sound flag: the sound loops.
constexpr int PAK_SOUND_LOOP = 1;

// Each returns nothing when the bytes cannot be decoded.
std::optional<plat::Pixmap> GetPixmap(const TPakItem& item);
plat::ImagePtr GetImage(const TPakItem& item, int flags = -1);
plat::ImagePtr GetAnimImage(const TPakItem& item, int w, int h, int first, int count, int flags = -1);
// Built over a copy of the bytes at the pixel size asked for, or at the
// largest smaller size the face accepts; style bit 4 smooths.
plat::ImageFontPtr GetImageFont(const TPakItem& item, int size, int style);
plat::SoundPtr GetSound(const TPakItem& item, int flags = 0);
std::optional<plat::DecodedPcm> GetAudioSample(const TPakItem& item);

// The same by name over the archive; nothing when the name is absent.
std::optional<plat::Pixmap> GetPixmap(const TPakFileManager& pak, const std::string& name);
plat::ImagePtr GetImage(const TPakFileManager& pak, const std::string& name, int flags = -1);
plat::ImagePtr GetAnimImage(const TPakFileManager& pak, const std::string& name, int w, int h, int first,
                            int count, int flags = -1);
plat::ImageFontPtr GetImageFont(const TPakFileManager& pak, const std::string& name, int size, int style);
plat::SoundPtr GetSound(const TPakFileManager& pak, const std::string& name, int flags = 0);
std::optional<plat::DecodedPcm> GetAudioSample(const TPakFileManager& pak, const std::string& name);
