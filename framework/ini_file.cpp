/*
 * Merges key=value text into a list of declared lines and writes that list back. Load decodes the
 * file, passes the text to ApplyText and then saves, so the file ends up with just the added keys,
 * in the order they were added. Keys must therefore be added before Load.
 */
#include "framework/ini_file.h"

#include "framework/text_decode.h"
#include "framework/text_lines.h"
#include "platform/files.h"

void ApplyIniText(std::vector<TIniLine>& lines, std::string_view text) {
    for (const std::string& line : SplitTextLines(text)) {
        // Only the key changes case: "Sound=On" gives the line named SOUND the value "On".
        const std::string key = StringToUpper(TextBefore(line, '='));
        const std::string_view value = TextAfter(line, '=');
        for (TIniLine& l : lines)
            if (l.Name == key) l.Value = value;
    }
}

std::string FormatIniText(const std::vector<TIniLine>& lines) {
    std::string text;
    for (const TIniLine& l : lines) {
        text += l.Name;
        text += '=';
        text += l.Value;
        text += "\r\n";
    }
    return text;
}

void TIniFile::Add(std::string_view key, std::string value) {
    lines_.push_back({StringToUpper(key), std::move(value)});
}

bool TIniFile::Load() {
    // Cleared first, so a later Load that succeeds lets Save write again.
    readProblem_.clear();
    plat::ReadFailure why;
    if (auto bytes = plat::ReadFileBytes(Path(), kMaxIniBytes, &why)) {
        ApplyText(DecodeText(*bytes));
    } else if (!why.missing) {
        // The player's file stays as it is: writing defaults over it would
        // lose what it holds.
        readProblem_ = "Could not read " + Path() + ": " + why.reason;
        return false;
    }
    Save();
    return true;
}

void TIniFile::Save() const {
    if (Unreadable()) return;
    const std::string path = Path();
    if (!plat::WriteFileAtomic(path, FormatIniText(lines_)))
        throw TIniSaveError("Failed to save file " + path);
}
