#pragma once
// Files and folders: existence tests, whole-file reads, safe writes, folder
// listings and look-ups that ignore letter case.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

enum class FileKind { None = 0, File = 1, Folder = 2 };
// Does not follow a final symbolic link into a folder: a link reports None
// unless it points at a regular file.
FileKind FileType(const std::string& path);
bool FileExists(const std::string& path);

// The whole file, or nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

// Writes to path + ".tmp" in the same folder, flushes, fsyncs and renames it
// over path. Returns false (and leaves any old file untouched) on failure.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);
inline bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFileAtomic(path, bytes.data(), bytes.size());
}
inline bool WriteFileAtomic(const std::string& path, const std::string& text) {
    return WriteFileAtomic(path, text.data(), text.size());
}

// Creates the folder and its parents; true when it exists afterwards.
bool CreateFolders(const std::string& path);
// The same, with a last folder of its own made readable by its owner only
// (one that exists already is left as it is).
bool CreatePrivateFolder(const std::string& path);
bool DeleteFile(const std::string& path);
bool CopyFile(const std::string& from, const std::string& to);

struct DirEntry {
    std::string name;
    FileKind kind;
};
// The entries of one folder, sorted by name (byte order), without "." and
// "..". Links are reported with the kind of what they point to, except that
// links to folders are left out so that walks never loop.
std::vector<DirEntry> ListFolder(const std::string& path);

// Finds relPath below base without regard to letter case, one path element at
// a time; returns the real path or nullopt. An exact match is preferred.
std::optional<std::string> FindFileNoCase(const std::string& base, const std::string& relPath);

// Absolute path with forward slashes and "." and ".." resolved (lexically).
std::string RealPath(const std::string& path);
// Folder of the running executable, with a trailing slash.
std::string ExecutableFolder();
// Extension without the dot ("png"), or "" when none; and the path without it.
std::string ExtractExt(const std::string& path);
std::string StripExt(const std::string& path);

} // namespace plat
