/*
 * Decides which player names can serve as file names and builds the paths of a profile's files
 * from them. ProfileFilePath checks the name on each call, so a caller gets either a full path or
 * nullopt and need not check first.
 */
#include "core/profile_files.h"

#include <cstring>

const char* const kBannedNameChars = "\"|*\\/:;~?<>";

namespace {

// The number of UTF-8 characters, or -1 for bytes that are not UTF-8.
int Utf8Count(const std::string& s) {
    int count = 0;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t n = 1;
        if (lead >= 0x80) {
            // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte sequences begin
            // at 0xC2. The bytes C3 A9 give n = 2 and count as one character.
            if ((lead & 0xE0) == 0xC0 && lead >= 0xC2)
                n = 2;
            else if ((lead & 0xF0) == 0xE0)
                n = 3;
            else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4)
                n = 4;
            else
                return -1;
            // Refuses a sequence cut off by the end of the string before the loop below reads past
            // it.
            if (i + n > s.size()) return -1;
            for (size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return -1;
        }
        i += n;
        ++count;
    }
    return count;
}

} // namespace

bool IsValidProfileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char ch : name) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127) return false;
        if (std::strchr(kBannedNameChars, ch) != nullptr) return false;
    }
    const int count = Utf8Count(name);
    return count >= 1 && count <= kMaxProfileNameLength;
}

const char* ModeSuffix(int mode) {
    static const char* const suffixes[] = {"_r", "_n", "_e", "_f", "_x"};
    return (mode >= 0 && mode < 5) ? suffixes[mode] : nullptr;
}

std::optional<std::string> ProfileFilePath(const std::string& folder, const std::string& name,
                                           TProfileFile kind, int mode) {
    if (!IsValidProfileName(name)) return std::nullopt;
    // Returns before the mode is looked at, so its default of -1 does no harm here.
    if (kind == TProfileFile::Profile) return folder + name + ".dat";
    const char* suffix = ModeSuffix(mode);
    if (!suffix) return std::nullopt;
    return folder + name + suffix + (kind == TProfileFile::Save ? ".sav" : ".bak");
}
