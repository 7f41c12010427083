/*
 * Finds picture files despite differences in letter case, reads their pixels and turns them into
 * images. A failure comes back as an empty result from the reading functions and as a fatal error
 * from the OrFail ones.
 */
#include "framework/image_load.h"

#include "framework/fatal_error.h"
#include "platform/files.h"

std::string ResolvePathNoCase(const std::string& path) {
    // An exact match wins, so no search is made for it.
    if (plat::FileType(path) != plat::FileKind::None) return path;
    const size_t slash = path.find_last_of('/');
    // Look the name up below the folder it names; only the name's letter case
    // and those of folders below the working folder are forgiven.
    const std::string base = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string rel = slash == std::string::npos ? path : path.substr(slash + 1);
    if (auto found = plat::FindFileNoCase(base, rel)) return *found;
    // A second try for relative paths, where a folder's case may differ too, as in Data/Pic.png
    // for data/pic.png.
    if (!path.empty() && path[0] != '/')
        if (auto found = plat::FindFileNoCase(".", path)) return *found;
    // Returned unchanged, so the load that follows fails on the name as given.
    return path;
}

std::optional<plat::Pixmap> ReadPicture(const std::string& path) {
    return plat::LoadPixmapFile(ResolvePathNoCase(path));
}

plat::ImagePtr LoadImageIfExists(const std::string& path, int flags) {
    auto pixels = ReadPicture(path);
    if (!pixels) return nullptr;
    return plat::LoadImage(std::move(*pixels), flags);
}

plat::ImagePtr ImageOrFail(std::optional<plat::Pixmap> pixels, const std::string& path, int flags) {
    plat::ImagePtr image = pixels ? plat::LoadImage(std::move(*pixels), flags) : nullptr;
    if (!image) FatalError("Error loading bitmap " + path);
    return image;
}

plat::ImagePtr LoadImageOrFail(const std::string& path, int flags) {
    return ImageOrFail(ReadPicture(path), path, flags);
}
