/*
 * Reads game text either through a replaceable archive callback or from a loose file, which is
 * decoded here. Callers that can cope with absence use the optional form; the others get a
 * TextFileError carrying the name.
 */
#include "core/text_source.h"

#include "framework/text_decode.h"
#include "platform/files.h"

namespace {
PakTextSource& Source() {
    static PakTextSource source;
    return source;
}
std::string& Folder() {
    static std::string folder;
    return folder;
}
} // namespace

void SetPakTextSource(PakTextSource source) {
    Source() = std::move(source);
}

std::optional<std::string> ReadPakText(const std::string& name) {
    // An unset std::function would throw bad_function_call when called, so it counts as absence.
    if (!Source()) return std::nullopt;
    return Source()(name);
}

std::string ReadPakTextOrFail(const std::string& name) {
    auto text = ReadPakText(name);
    if (!text) throw TextFileError("Could not read file '" + name + "'", name);
    return std::move(*text);
}

std::string ReadTextFileOrFail(const std::string& path) {
    auto bytes = plat::ReadFileBytes(path);
    if (!bytes) throw TextFileError("Error loading file " + path, path);
    return DecodeText(*bytes);
}

void SetLooseTextFolder(std::string folder) {
    Folder() = std::move(folder);
}
const std::string& LooseTextFolder() {
    return Folder();
}
