#pragma once
// Key=value text as the game's ini reader sees it, for tests and fuzzers that
// feed level files to the level loader: lines end at LF (a CR before it is
// dropped), the key is the upper-cased text before the first "=", the value
// the text after it, and a later line wins.
#include <map>
#include <string>
#include <string_view>

std::map<std::string, std::string> ReadIniKeyValues(std::string_view text);
