#pragma once
// The texts of money and times, and the splitting of a data-file line at a
// separator.
#include <string>
#include <string_view>
#include <vector>

// "$" and the amount with a comma before every group of three digits from
// the right: 1234567 gives "$1,234,567". A negative amount keeps its sign in
// front of the digits.
std::string FormatMoney(int amount);
// "MM:SS" of whole seconds: only the last two digits of the minutes show, so
// 100 minutes give "00:00". Negative times show as "00:00".
std::string FormatMinutesSeconds(int ms);
// The whole thousands of value as text: 12345 gives "12", 999 gives "0".
std::string FormatTenthsWhole(int value);

// The parts between separators. Inner and leading empty parts are kept, a
// trailing separator adds nothing, and an empty line gives no parts:
// "a,,b" is a, "", b; ",a" is "", a; "a," is a.
std::vector<std::string> SplitByComma(std::string_view line);
std::vector<std::string> SplitByEquals(std::string_view line);
std::vector<std::string> SplitByDash(std::string_view line);
