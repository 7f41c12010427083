#pragma once
// Loading pictures by path for the framework's own needs.
#include "platform/graphics.h"

#include <optional>
#include <string>

// The picture at path (letter case ignored below the data folder); fatal
// with "Error loading bitmap " + path when it is missing or unreadable.
plat::ImagePtr LoadImageOrFail(const std::string& path, int flags = -1);
// The same, or nullptr when the file is missing (optional pictures).
plat::ImagePtr LoadImageIfExists(const std::string& path, int flags = -1);
// The pixels of the picture at path (letter case ignored as above); nullopt
// when it is missing or unreadable. Safe on any thread.
std::optional<plat::Pixmap> ReadPicture(const std::string& path);
// A picture made of the pixels read from path; fatal with
// "Error loading bitmap " + path when there are none.
plat::ImagePtr ImageOrFail(std::optional<plat::Pixmap> pixels, const std::string& path, int flags = -1);
// Resolves a path without regard to letter case; the path itself when not found.
std::string ResolvePathNoCase(const std::string& path);
