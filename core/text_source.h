#pragma once
// Where the text tables and level files come from: the resource archive
// (through a source that start-up wires to the archive manager) or a loose
// file on disk.
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// A text file the game cannot do without is missing or broken. Fatal: the
// game's top-level handler shows the message.
class TextFileError : public std::runtime_error {
public:
    // `file` and `line` (1-based, 0 for none) say where, for the error log.
    TextFileError(const std::string& message, std::string file, size_t line = 0)
        : std::runtime_error(message), file_(std::move(file)), line_(line) {}
    const std::string& File() const { return file_; }
    size_t Line() const { return line_; }

private:
    std::string file_;
    size_t line_;
};

// Returns an archive item's text, decoded by its byte-order mark, or nullopt
// when the archive holds no item of that name.
using PakTextSource = std::function<std::optional<std::string>(const std::string& name)>;

void SetPakTextSource(PakTextSource source);
// The item's text; nullopt when it is absent or no source is set.
std::optional<std::string> ReadPakText(const std::string& name);
// The item's text; throws "Could not read file '" + name + "'" when absent.
std::string ReadPakTextOrFail(const std::string& name);

// A loose file's text, decoded by byte-order mark; throws
// "Error loading file " + path when it cannot be read.
std::string ReadTextFileOrFail(const std::string& path);

// Folder prefix of loose text tables (the game's text path), "" by default.
void SetLooseTextFolder(std::string folder);
const std::string& LooseTextFolder();
