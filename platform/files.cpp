#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace fs = std::filesystem;

FileKind FileType(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return FileKind::None;
    if (S_ISREG(st.st_mode)) return FileKind::File;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    return FileKind::None;
}

bool FileExists(const std::string& path) {
    return FileType(path) == FileKind::File;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    if (FileType(path) != FileKind::File) return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    // Sized once from the file's length where it has one; read on in case it
    // grew, and for files that report no length.
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(f.get());
        if (size > 0) bytes.reserve(size_t(size));
        std::rewind(f.get());
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    if (std::ferror(f.get())) return std::nullopt;
    return bytes;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        const ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += w;
        left -= size_t(w);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string dir = fs::path(path).parent_path().string();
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
    return FileType(path) == FileKind::Folder;
}

bool CreatePrivateFolder(const std::string& path) {
    if (FileType(path) == FileKind::Folder) return true;
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto parent = fs::path(trimmed).parent_path();
    if (!parent.empty() && !CreateFolders(parent.string())) return false;
    ::mkdir(trimmed.c_str(), 0700);
    return FileType(path) == FileKind::Folder;
}

bool DeleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool CopyFile(const std::string& from, const std::string& to) {
    auto bytes = ReadFileBytes(from);
    return bytes && WriteFileAtomic(to, *bytes);
}

std::vector<DirEntry> ListFolder(const std::string& path) {
    std::vector<DirEntry> out;
    std::error_code ec;
    fs::directory_iterator it(path, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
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
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

namespace {
std::string Lower(std::string s) {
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
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

std::string StripExt(const std::string& path) {
    const std::string ext = ExtractExt(path);
    return ext.empty() && (path.empty() || path.back() != '.') ? path
                                                               : path.substr(0, path.size() - ext.size() - 1);
}

} // namespace plat
