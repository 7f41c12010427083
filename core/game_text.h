#pragma once
// A text table: every visible text of the game, fetched by key. The file is a
// run of entries, each a "[TEXT]" header line, a key line and the text's
// lines up to the next line that starts with "[".
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class MVGameText {
public:
    using Entries = std::map<std::string, std::vector<std::string>>;

    // A table read with Read(name, fromPak). The game always reads from the
    // archive (fromPak 1).
    static std::shared_ptr<MVGameText> Create(const std::string& name, int fromPak);
    // A table parsed from text in memory (UTF-8); name only names it in errors.
    static std::shared_ptr<MVGameText> FromText(std::string_view text, const std::string& name);
    // The same from raw file bytes, decoded by byte-order mark.
    static std::shared_ptr<MVGameText> FromBytes(std::span<const uint8_t> bytes, const std::string& name);

    // fromPak 1: the archive item `name`; else the loose file in the text
    // folder. Throws TextFileError when the file is missing or broken; the
    // table keeps its old entries then.
    void Read(const std::string& name, int fromPak);
    void ReadText(std::string_view text, const std::string& name);

    // The lines stored under the upper-cased key; empty when absent. Valid
    // until the next Read.
    const std::vector<std::string>& Find(std::string_view key) const;
    // Those lines joined with CR LF, no line end after the last; "" when absent.
    std::string FindString(std::string_view key) const;

    const Entries& All() const { return entries_; }

private:
    Entries entries_;
};
