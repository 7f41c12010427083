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

// What a whole-file read never takes into memory unless told otherwise: the
// most one archive item may hold.
constexpr uint64_t kDefaultReadLimit = uint64_t(256) << 20;

// Why a read failed: missing (nothing at the path) or another reason, in
// words for a message ("it is a folder", "Permission denied", ...).
struct ReadFailure {
    bool missing = false;
    std::string reason;
};

// The whole file, or nullopt when it cannot be read. A file larger than
// maxBytes is refused by its size before anything is read.
std::optional<std::vector<uint8_t>>
ReadFileBytes(const std::string& path, uint64_t maxBytes = kDefaultReadLimit, ReadFailure* failure = nullptr);

// Writes a fresh temporary file of a unique name in the same folder (created
// exclusively, never through a link, mode 0600), fsyncs it and renames it
// over path; the final file gets `mode`. Returns false on failure, and then
// the old file is untouched and the temporary file is gone.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, unsigned mode = 0600);
inline bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                            unsigned mode = 0600) {
    return WriteFileAtomic(path, bytes.data(), bytes.size(), mode);
}
inline bool WriteFileAtomic(const std::string& path, const std::string& text, unsigned mode = 0600) {
    return WriteFileAtomic(path, text.data(), text.size(), mode);
}

// Tests make one step of the atomic writes that follow fail, as a full disk
// or a broken device would; nullopt ends that.
enum class WriteStep { Open, Write, Sync, Rename };
void FailWriteStepForTests(std::optional<WriteStep> step);

// Creates the folder and its parents; true when it exists afterwards.
bool CreateFolders(const std::string& path);
// The same, with a last folder of its own made readable by its owner only
// (one that exists already is left as it is).
bool CreatePrivateFolder(const std::string& path);
// True when the folder exists and its entries can be listed.
bool FolderListable(const std::string& path);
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
// The same; a folder that cannot be read (or read to its end) fills error
// with the reason instead of passing for an empty one.
std::vector<DirEntry> ListFolder(const std::string& path, std::string* error);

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
