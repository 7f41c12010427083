#pragma once
// Text files of the game come as UTF-16 (either byte order, with a mark),
// UTF-8 (with or without a mark) or 8-bit; inside the game all text is UTF-8.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Decodes by byte-order mark: UTF-16 LE/BE when the data starts with FF FE or
// FE FF, UTF-8 when it starts with EF BB BF, else one 8-bit (Latin-1)
// character per byte, unless unmarked text is valid UTF-8. The mark itself is
// dropped.
std::string DecodeText(std::span<const uint8_t> bytes);

// One 8-bit (Latin-1) character per byte, as UTF-8.
std::string Latin1ToUtf8(std::span<const uint8_t> bytes);

// Appends the UTF-8 form of a code point (invalid ones become U+FFFD).
void AppendUtf8(std::string& out, uint32_t codePoint);

// The game's 16-bit characters of UTF-8 text: code points above U+FFFF as
// surrogate pairs, each malformed byte as U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
