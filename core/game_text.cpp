/*
 * Parses "[TEXT]" entries into a map from upper-cased key to text lines. Create, FromText and
 * FromBytes differ only in where the text comes from; they all end in ReadText, which builds a
 * complete new map before replacing the old one. Lookups upper-case their key too, so letter case
 * never matters.
 */
#include "core/game_text.h"

#include "core/text_source.h"
#include "framework/text_decode.h"
#include "framework/text_lines.h"

namespace {

const char* const kHeader = "[TEXT]";

void CheckFileHeader(const std::vector<std::string>& lines, size_t p, const std::string& name) {
    // p counts from 0, while the error reports lines from 1.
    if (StringToUpper(lines[p]) != kHeader) throw TextFileError("[TEXT] header hot found", name, p + 1);
}

bool StartsSection(const std::string& line) {
    return !line.empty() && line[0] == '[';
}

} // namespace

std::shared_ptr<MVGameText> MVGameText::Create(const std::string& name, int fromPak) {
    auto table = std::make_shared<MVGameText>();
    table->Read(name, fromPak);
    return table;
}

std::shared_ptr<MVGameText> MVGameText::FromText(std::string_view text, const std::string& name) {
    auto table = std::make_shared<MVGameText>();
    table->ReadText(text, name);
    return table;
}

std::shared_ptr<MVGameText> MVGameText::FromBytes(std::span<const uint8_t> bytes, const std::string& name) {
    return FromText(DecodeText(bytes), name);
}

void MVGameText::Read(const std::string& name, int fromPak) {
    const std::string text =
        fromPak == 1 ? ReadPakTextOrFail(name) : ReadTextFileOrFail(LooseTextFolder() + name);
    ReadText(text, name);
}

void MVGameText::ReadText(std::string_view text, const std::string& name) {
    // Parsed aside and swapped in whole, so a broken file leaves the old table.
    Entries fresh;
    const std::vector<std::string> lines = SplitTextLines(text);
    size_t p = 0;
    while (p < lines.size()) {
        CheckFileHeader(lines, p, name);
        ++p;
        const size_t start = p;
        // An empty line does not end an entry but becomes part of its text. A text line starting
        // with "[" does end it, and must then pass as a header or the read fails.
        while (p < lines.size() && !StartsSection(lines[p]))
            ++p;
        // A header followed by another header or the end adds nothing.
        if (p == start) continue;
        // For the lines "[TEXT]", "Hello", "a", "b", start is 1 and p is 4, so "HELLO" gets "a"
        // and "b". A repeated key replaces the earlier entry.
        fresh[StringToUpper(lines[start])] = std::vector<std::string>(
            lines.begin() + std::ptrdiff_t(start + 1), lines.begin() + std::ptrdiff_t(p));
    }
    entries_.swap(fresh);
}

const std::vector<std::string>& MVGameText::Find(std::string_view key) const {
    static const std::vector<std::string> none;
    auto it = entries_.find(StringToUpper(key));
    return it == entries_.end() ? none : it->second;
}

std::string MVGameText::FindString(std::string_view key) const {
    std::string out;
    const std::vector<std::string>& lines = Find(key);
    // The separator goes before each line but the first. A key without lines gives the same "" as
    // an absent key.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += lines[i];
    }
    return out;
}
