#pragma once
// Numbers in the game's text files: leading blanks and a sign allowed,
// reading stops at the first non-digit, no digits give 0. Values beyond the
// int range stop at its ends.
#include <string_view>

int LenientToInt(std::string_view text);
// True when the text holds at least one digit after its blanks and sign.
bool HasLeadingNumber(std::string_view text);
