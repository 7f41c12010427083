/*
 * Gives the game its file access over POSIX calls and std::filesystem. FileType is the test the
 * look-ups and folder helpers rest on, while ReadFileBytes and WriteFileAtomic move whole files
 * through memory. A write goes to a temporary file beside the target, is synced and only then
 * renamed over it, so a reader of the target finds either the old content or the new. Tests can
 * break one of those steps through gFailingStep, which stays set until it is cleared.
 */
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace fs = std::filesystem;

FileKind FileType(const std::string& path) {
    struct stat st {};
    // A stat refused for lack of permission also ends here, so None does not prove that nothing is
    // there.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return FileKind::None;
    if (S_ISREG(st.st_mode)) return FileKind::File;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    // Devices, pipes and sockets exist but count as None.
    return FileKind::None;
}

bool FileExists(const std::string& path) {
    return FileType(path) == FileKind::File;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, uint64_t maxBytes,
                                                  ReadFailure* failure) {
    // Failures leave through here; on success the caller's failure record is not touched.
    auto fail = [&](bool missing, std::string reason) -> std::optional<std::vector<uint8_t>> {
        if (failure) *failure = {missing, std::move(reason)};
        return std::nullopt;
    };
    // Non-blocking, so that a pipe put in a file's place cannot hang the game.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Nothing was opened for an empty path, so errno would be stale; ENOENT makes it count as
        // missing.
        const int err = path.empty() ? ENOENT : errno;
        return fail(err == ENOENT || err == ENOTDIR, std::strerror(err));
    }
    // Closes the descriptor on each return below, and also when growing the vector throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the opened file, not the path, which could have been replaced since.
    if (::fstat(fd, &st) != 0) return fail(false, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail(false, "it is a folder");
    if (!S_ISREG(st.st_mode)) return fail(false, "it is not a regular file");
    auto tooLarge = [&](uint64_t size) {
        return fail(false, "it holds " + std::to_string(size) + " bytes, more than the " +
                               std::to_string(maxBytes) + " allowed");
    };
    if (uint64_t(st.st_size) > maxBytes) return tooLarge(uint64_t(st.st_size));
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal came before any data did; the read is simply tried again.
            if (errno == EINTR) continue;
            return fail(false, std::strerror(errno));
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + size_t(n) > maxBytes) return tooLarge(bytes.size() + size_t(n));
        bytes.insert(bytes.end(), buf, buf + n);
    }
    return bytes;
}

namespace {
// Normally nullopt, which lets each step run for real.
std::optional<WriteStep> gFailingStep;

bool Fails(WriteStep step) {
    return gFailingStep && *gFailingStep == step;
}

// A name no other writer picks: process, a counter and the clock.
std::string TemporaryName(const std::string& path) {
    static std::atomic<uint64_t> counter{0};
    // The count is moved up 20 bits, away from the fast-changing low bits of the clock.
    uint64_t x = uint64_t(::getpid()) * 0x9E3779B97F4A7C15ull ^ (counter++ << 20) ^
                 uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // These steps can be undone, so different inputs stay different until the cut to ten digits
    // below.
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 10; ++i, x /= 36)
        suffix += digits[x % 36];
    return path + ".tmp-" + suffix;
}
} // namespace

void FailWriteStepForTests(std::optional<WriteStep> step) {
    gFailingStep = step;
}

// With size 0 the write loop is skipped and an empty file results, so data may then be null.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, unsigned mode) {
    if (path.empty()) return false;
    std::string tmp;
    int fd = -1;
    // Exclusive and never through a link: whatever lies at an old temporary
    // name (a link, a folder, another writer's file) is left alone.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = TemporaryName(path);
        fd = Fails(WriteStep::Open)
                 ? -1
                 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try with a new one.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    bool ok = true;
    while (ok && left > 0) {
        // A write may take only part: with 10 bytes left and 4 taken, the next round offers the
        // other 6.
        const ssize_t w = Fails(WriteStep::Write) ? -1 : ::write(fd, p, left);
        if (w < 0) {
            // A simulated failure sets no errno, so a stale EINTR must not make this loop for
            // ever.
            if (errno == EINTR && !Fails(WriteStep::Write)) continue;
            ok = false;
            break;
        }
        p += w;
        left -= size_t(w);
    }
    // Unlike the mode given to open, fchmod is not cut down by the umask. It runs before the
    // rename, so the final name never shows the wrong mode.
    if (ok && mode != 0600 && ::fchmod(fd, mode) != 0) ok = false;
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    if (ok && (Fails(WriteStep::Sync) || ::fsync(fd) != 0)) ok = false;
    // Closed even after a failure; an error reported only now still prevents the rename.
    if (::close(fd) != 0) ok = false;
    if (ok && (Fails(WriteStep::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0)) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string dir = fs::path(path).parent_path().string();
    // The new file is already in place, so failing to open or sync the folder does not change the
    // result.
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool CreateFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the outcome, so a folder that somebody else made meanwhile counts as success.
    return FileType(path) == FileKind::Folder;
}

bool CreatePrivateFolder(const std::string& path) {
    if (FileType(path) == FileKind::Folder) return true;
    std::string trimmed = path;
    // The parent of "a/b/" would be "a/b" itself, which CreateFolders would then make with
    // ordinary permissions.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto parent = fs::path(trimmed).parent_path();
    if (!parent.empty() && !CreateFolders(parent.string())) return false;
    ::mkdir(trimmed.c_str(), 0700);
    return FileType(path) == FileKind::Folder;
}

bool FolderListable(const std::string& path) {
    // Listing names needs read permission, and reaching the entries needs execute permission.
    return FileType(path) == FileKind::Folder && ::access(path.c_str(), R_OK | X_OK) == 0;
}

bool DeleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool CopyFile(const std::string& from, const std::string& to) {
    // The copy passes through memory under the default read limit and gets mode 0600, not the
    // source's mode.
    auto bytes = ReadFileBytes(from);
    return bytes && WriteFileAtomic(to, *bytes);
}

std::vector<DirEntry> ListFolder(const std::string& path) {
    return ListFolder(path, nullptr);
}

std::vector<DirEntry> ListFolder(const std::string& path, std::string* error) {
    std::vector<DirEntry> out;
    std::error_code ec;
    fs::directory_iterator it(path, ec), end;
    // An error part way ends the loop, but the entries found so far are still returned.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        // A separate code, so that one bad entry is skipped without ending the listing.
        std::error_code lec;
        const bool isLink = e.is_symlink(lec);
        FileKind kind = FileKind::None;
        if (e.is_regular_file(lec))
            kind = FileKind::File;
        else if (e.is_directory(lec))
            kind = FileKind::Folder;
        if (kind == FileKind::None) continue;
        if (isLink && kind == FileKind::Folder) continue; // never walk into linked folders
        out.push_back({e.path().filename().string(), kind});
    }
    if (ec && error) *error = ec.message();
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

namespace {
std::string Lower(std::string s) {
    // Only ASCII letters change, so UTF-8 bytes stay whole and the locale has no say.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}
} // namespace

std::optional<std::string> FindFileNoCase(const std::string& base, const std::string& relPath) {
    std::string current = base.empty() ? "." : base;
    if (current.back() == '/') current.pop_back();
    size_t start = 0;
    while (start <= relPath.size()) {
        size_t slash = relPath.find('/', start);
        if (slash == std::string::npos) slash = relPath.size();
        const std::string part = relPath.substr(start, slash - start);
        start = slash + 1;
        // Doubled slashes, a trailing slash and "." add no element.
        if (part.empty() || part == ".") {
            if (slash >= relPath.size()) break;
            continue;
        }
        const std::string exact = current + "/" + part;
        if (FileType(exact) != FileKind::None) {
            current = exact;
        } else {
            const std::string want = Lower(part);
            std::optional<std::string> found;
            // The list is sorted, so of "A.png" and "a.PNG" the first is taken on each run. Linked
            // folders are not listed and match only by exact case.
            for (const DirEntry& e : ListFolder(current)) {
                if (Lower(e.name) == want) {
                    found = current + "/" + e.name;
                    break;
                }
            }
            if (!found) return std::nullopt;
            current = *found;
        }
        if (slash >= relPath.size()) break;
    }
    if (FileType(current) == FileKind::None) return std::nullopt;
    return current;
}

std::string RealPath(const std::string& path) {
    // Links are not followed and the path need not exist: "/a/link/../b" becomes "/a/b".
    fs::path p = fs::absolute(fs::path(path)).lexically_normal();
    std::string s = p.generic_string();
    return s;
}

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string s = exe.parent_path().generic_string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::string ExtractExt(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot in a folder name does not count: "a.d/file" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

std::string StripExt(const std::string& path) {
    const std::string ext = ExtractExt(path);
    // "a.tar.gz" loses "gz" and its dot, leaving "a.tar"; "name." has an empty extension but still
    // loses the dot.
    return ext.empty() && (path.empty() || path.back() != '.') ? path
                                                               : path.substr(0, path.size() - ext.size() - 1);
}

} // namespace plat
