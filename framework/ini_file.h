#pragma once
// Key=value settings files. Keys are declared with Add before loading; a load
// only updates declared keys, so stray lines in a file never reach the game.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct TIniLine {
    std::string Name; // upper-cased key
    std::string Value;
};

// The largest ini file read: settings are a few lines.
constexpr uint64_t kMaxIniBytes = uint64_t(1) << 20;

// A settings file that could not be written. Fatal: the game's top-level
// handler shows the message.
class TIniSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// For each line of `text` (key before the first "=", value after it, neither
// trimmed; no "=" means an empty value): every line of `lines` whose Name
// equals the upper-cased key takes the value. A later line wins.
void ApplyIniText(std::vector<TIniLine>& lines, std::string_view text);

// Name "=" Value, each line ended by CR LF, in list order.
std::string FormatIniText(const std::vector<TIniLine>& lines);

class TIniFile {
public:
    std::string FileName; // path without the ".ini" extension

    virtual ~TIniFile() = default;

    void Add(std::string_view key, std::string value);
    void Clear() { lines_.clear(); }

    // Reads FileName + ".ini" when it exists (decoded by byte-order mark),
    // updating only added keys, then saves; so a missing file is created with
    // the added values. Throws TIniSaveError when the save fails.
    // A file that is there but cannot be read (or is over kMaxIniBytes) keeps
    // the added values, is never written over by this object, and makes Load
    // return false with the reason in ReadProblem.
    bool Load();
    // Writes every line to FileName + ".ini" through a temporary file; the old
    // file stays as it was when that fails. Throws TIniSaveError. Does
    // nothing after a Load that could not read the file.
    void Save() const;

    bool Unreadable() const { return !readProblem_.empty(); }
    // "Could not read <path>: <reason>", or "" after a good Load.
    const std::string& ReadProblem() const { return readProblem_; }

    // Updates the added keys from text already in memory.
    void ApplyText(std::string_view text) { ApplyIniText(lines_, text); }

    const std::vector<TIniLine>& Lines() const { return lines_; }
    std::vector<TIniLine>::const_iterator begin() const { return lines_.begin(); }
    std::vector<TIniLine>::const_iterator end() const { return lines_.end(); }

    std::string Path() const { return FileName + ".ini"; }

private:
    std::vector<TIniLine> lines_;
    std::string readProblem_;
};
