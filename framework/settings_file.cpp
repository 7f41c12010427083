/*
 * Converts between KEY=value text and a map; the reader upper-cases ASCII letters in keys, and the
 * writer emits entries in the map's key order.
 */
#include "framework/settings_file.h"

#include "platform/files.h"

std::optional<std::map<std::string, std::string>> ReadSettingsFile(const std::string& path) {
    auto bytes = plat::ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    std::map<std::string, std::string> out;
    std::string text(bytes->begin(), bytes->end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without LF still counts; start then passes the size and ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        // Just the first '=' splits, so "path=a=b" stores "a=b" under PATH. A repeated key keeps
        // its last value.
        if (eq == std::string::npos || eq == 0) continue;
        std::string key = line.substr(0, eq);
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        out[key] = line.substr(eq + 1);
    }
    return out;
}

bool WriteSettingsFile(const std::string& path, const std::map<std::string, std::string>& values) {
    std::string text;
    for (const auto& [k, v] : values) text += k + "=" + v + "\n";
    return plat::WriteFileAtomic(path, text);
}
