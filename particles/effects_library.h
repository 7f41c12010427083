#pragma once
// The effects library "effects.eff": a zip archive holding "effects.xml" and
// the shape pictures it names. Read whole into memory and checked before any
// of it is used.
#include "particles/effect_defs.h"
#include "particles/particle_manager.h"
#include "platform/pixmap.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The member of the archive that describes the effects.
inline constexpr const char* kEffectsXmlName = "effects.xml";

// Any damaged, missing or unreadable library. The message is always the one
// the player sees; Detail() says what was wrong, for the log.
class tlEffectsError : public std::runtime_error {
public:
    explicit tlEffectsError(std::string detail)
        : std::runtime_error("Error loading effects file!"), detail_(std::move(detail)) {}
    const std::string& Detail() const { return detail_; }

private:
    std::string detail_;
};

class tlEffectsLibrary {
public:
    using ShapeMap = std::map<std::string, std::shared_ptr<const tlShape>>;
    using EffectMap = std::map<std::string, std::shared_ptr<const tlEffectDef>>;

    tlEffectsLibrary() = default;
    tlEffectsLibrary(ShapeMap shapes, EffectMap effects)
        : shapes_(std::move(shapes)), effects_(std::move(effects)) {}

    // A fresh, unbound effect of that name; the empty effect when the library
    // has none of that name.
    std::shared_ptr<tlEffect> GetEffect(const std::string& name) const;
    bool HasEffect(const std::string& name) const { return effects_.count(name) != 0; }
    std::vector<std::string> EffectNames() const;
    std::shared_ptr<const tlShape> FindShape(const std::string& name) const;
    size_t ShapeCount() const { return shapes_.size(); }

private:
    ShapeMap shapes_;
    EffectMap effects_;
};

// Turns a PNG member into pixels; nullopt when it cannot.
using tlShapeDecoder = std::function<std::optional<plat::Pixmap>(std::span<const uint8_t>)>;

// Reads a library from the bytes of the archive. Throws tlEffectsError.
std::shared_ptr<tlEffectsLibrary> ReadEffectsLibrary(std::span<const uint8_t> archive,
                                                     const tlShapeDecoder& decode);
std::shared_ptr<tlEffectsLibrary> LoadEffectsLibrary(const std::string& path, const tlShapeDecoder& decode);

// With the game's own image codec; the caller links the graphics layer.
inline std::shared_ptr<tlEffectsLibrary> LoadEffectsLibrary(const std::string& path) {
    return LoadEffectsLibrary(path, [](std::span<const uint8_t> bytes) { return plat::DecodeImage(bytes); });
}
