#pragma once
// Which painter paints which picture, at which size. Rules are matched in
// table order against the picture's name, without regard to case: '*' stands
// for any run of characters, '#' for one digit. A new picture is one more row:
// a specific name before the family pattern that would otherwise catch it.
#include "core/image_registry.h"
#include "tools/art_paint.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace art {

struct PaintRule {
    const char* pattern;
    int width = 0;  // single pictures: the file's size; strips take their
    int height = 0; // registered frame size and ignore these
    Painter paint = nullptr;
    const char* emoji = ""; // emoji to use, in the painter's order
    const char* label = ""; // text to show
    uint32_t colour = 0;    // main colour, 0xRRGGBB
    int variant = 0;        // the painter's own choice of look
};

// The rule for a picture of the image folder, the resource folder, or a
// strip; never null (the last rule catches everything).
const PaintRule& FindPictureRule(std::string_view name);
// The rule for a button, by its button name (menu folder pictures).
const PaintRule& FindButtonRule(std::string_view button);
// True for the catch-all rule: a name that no rule was written for.
bool IsFallbackRule(const PaintRule& rule);

bool GlobMatch(std::string_view pattern, std::string_view text);

// The two tables, for checks over every rule.
std::span<const PaintRule> PictureRules();
std::span<const PaintRule> ButtonRules();

} // namespace art
