#pragma once
// Small string helpers shared by the readers of text files (text tables, ini
// files, scripts). All text is UTF-8.
#include <string>
#include <string_view>
#include <vector>

// Upper-cases the ASCII letters only, so UTF-8 sequences pass through intact.
std::string StringToUpper(std::string_view text);
std::string StringToLower(std::string_view text);

// Lines split at LF, a CR right before each LF dropped. A final LF does not
// start an empty last line; an empty text has no lines.
std::vector<std::string> SplitTextLines(std::string_view text);

// The text before the first `sep` (all of it when there is none), and the
// text after it ("" when there is none).
std::string_view TextBefore(std::string_view text, char sep);
std::string_view TextAfter(std::string_view text, char sep);
