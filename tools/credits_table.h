#pragma once
// The game's credits, one table for the credits picture and the credits
// strip. Each library row names the Debian package it is built from, so a
// test can hold the table to what scripts/install-deps installs.
#include <array>

namespace credits {

struct Line {
    const char* text;
    bool bold;
    const char* packages; // space-separated packages the line credits, or ""
};

inline constexpr std::array<Line, 12> kLines = {{
    {"Zindle Farm, made by the Zindle Farm team", true, ""},
    {"Pictures, sounds and music made by the game's own tools", false, ""},
    {"Voices spoken by eSpeak NG (GPL 3 or later)", false, "espeak-ng"},
    {"Fonts: DejaVu Sans and DejaVu Sans Bold (Bitstream Vera font licence;", false, "fonts-dejavu-core"},
    {"the DejaVu changes are in the public domain); Noto Color Emoji,", false, "fonts-noto-color-emoji"},
    {"painted into the pictures (SIL Open Font License 1.1)", false, ""},
    {"Libraries: SDL2 (zlib licence), OpenAL Soft (GNU LGPL 2 or later),", false,
     "libsdl2-dev libopenal-dev"},
    {"zlib (zlib licence), libpng (libpng licence),", false, "zlib1g-dev libpng-dev"},
    {"libjpeg-turbo (IJG and BSD-style licences), FreeType (FreeType licence),", false,
     "libjpeg-dev libfreetype-dev"},
    {"libogg and libvorbis (BSD-style licence), minizip (zlib licence),", false,
     "libogg-dev libvorbis-dev libminizip-dev"},
    {"libxml2 (MIT licence)", false, "libxml2-dev"},
    {"Thank you for playing!", true, ""},
}};

// The credits picture: clear of the version text above it and of the button
// row below it on the credits page.
inline constexpr int kPictureWidth = 540;
inline constexpr int kPictureHeight = 216;

} // namespace credits
