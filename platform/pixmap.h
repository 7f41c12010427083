#pragma once
// Pixel buffers and the image codecs (PNG, JPEG read and write).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {

// 8-bit RGBA, rows top to bottom, no padding.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Pixmap() = default;
    Pixmap(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Decodes PNG or JPEG (chosen by the file's signature). nullopt on any error.
std::optional<Pixmap> DecodeImage(std::span<const uint8_t> bytes);
std::optional<Pixmap> LoadPixmapFile(const std::string& path);

// Encoders; both write atomically (temporary file, then rename).
bool SavePng(const Pixmap& pixmap, const std::string& path);
std::vector<uint8_t> EncodePng(const Pixmap& pixmap);
bool SaveJpeg(const Pixmap& pixmap, const std::string& path, int quality);

// Images loaded afterwards treat this colour as transparent (alpha 0).
void SetMaskColor(int r, int g, int b);
void ApplyMaskColor(Pixmap& pixmap);

} // namespace plat
