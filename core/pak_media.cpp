/*
 * Turns the raw bytes of archive items into images, fonts, sounds and PCM samples by handing them
 * to the platform decoders. The item overloads do the work; those that take a manager look the
 * name up with GetItem and forward the item, giving an empty result when there is none. Both image
 * loaders go through GetPixmap first, so bytes that are no picture stop there. No result is kept
 * here, so asking twice decodes twice.
 */
#include "core/pak_media.h"

#include <algorithm>

namespace {
// Sizes above this are refused by the font layer; start the search there.
constexpr int kLargestFontSize = 1024;
} // namespace

std::optional<plat::Pixmap> GetPixmap(const TPakItem& item) {
    return plat::DecodeImage(item.Bytes());
}

plat::ImagePtr GetImage(const TPakItem& item, int flags) {
    auto pixels = GetPixmap(item);
    if (!pixels) return nullptr;
    return plat::LoadImage(std::move(*pixels), flags);
}

plat::ImagePtr GetAnimImage(const TPakItem& item, int w, int h, int first, int count, int flags) {
    auto pixels = GetPixmap(item);
    if (!pixels) return nullptr;
    return plat::LoadAnimImage(*pixels, w, h, first, count, flags);
}

plat::ImageFontPtr GetImageFont(const TPakItem& item, int size, int style) {
    if (item.Bytes().empty()) return nullptr;
    // Tries sizes downward until the face loads: a request for 20 tries 20, 19, 18 and so on, one
    // for 2000 starts at 1024. A size of zero or less skips the loop and gives nullptr.
    for (int s = std::min(size, kLargestFontSize); s > 0; --s) {
        const auto& bytes = item.GetBinary();
        // Each attempt gets its own copy, so the item's shared bytes stay untouched.
        if (auto font = plat::LoadImageFont(std::vector<uint8_t>(bytes.begin(), bytes.end()), s, style))
            return font;
    }
    return nullptr;
}

plat::SoundPtr GetSound(const TPakItem& item, int flags) {
    // Only the loop bit counts; other bits of flags have no effect.
    return plat::LoadSound(item.Bytes(), (flags & PAK_SOUND_LOOP) != 0);
}

std::optional<plat::DecodedPcm> GetAudioSample(const TPakItem& item) {
    return plat::DecodePcm(item.Bytes());
}

std::optional<plat::Pixmap> GetPixmap(const TPakFileManager& pak, const std::string& name) {
    auto item = pak.GetItem(name);
    return item ? GetPixmap(*item) : std::nullopt;
}

plat::ImagePtr GetImage(const TPakFileManager& pak, const std::string& name, int flags) {
    auto item = pak.GetItem(name);
    return item ? GetImage(*item, flags) : nullptr;
}

plat::ImagePtr GetAnimImage(const TPakFileManager& pak, const std::string& name, int w, int h, int first,
                            int count, int flags) {
    auto item = pak.GetItem(name);
    return item ? GetAnimImage(*item, w, h, first, count, flags) : nullptr;
}

plat::ImageFontPtr GetImageFont(const TPakFileManager& pak, const std::string& name, int size, int style) {
    auto item = pak.GetItem(name);
    return item ? GetImageFont(*item, size, style) : nullptr;
}

plat::SoundPtr GetSound(const TPakFileManager& pak, const std::string& name, int flags) {
    auto item = pak.GetItem(name);
    return item ? GetSound(*item, flags) : nullptr;
}

std::optional<plat::DecodedPcm> GetAudioSample(const TPakFileManager& pak, const std::string& name) {
    auto item = pak.GetItem(name);
    return item ? GetAudioSample(*item) : std::nullopt;
}
