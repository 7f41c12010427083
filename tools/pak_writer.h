#pragma once
// Writes resource archives in the format the game reads (core/pak_file.h).
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class TPakWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TPakWriterItem {
    std::string Name;
    int VarType = 0;
    std::vector<uint8_t> Data;
};

constexpr int PAK_WRITE_LEVEL = 9; // zlib level: the archive is built once, read often

// The archive bytes of the items in the given order, version 1 or 0x10001.
// Raises TPakWriteError for a name the format cannot hold or that would not
// read back the same (empty, blank at either end, too long).
std::vector<uint8_t> PakWriteArchive(std::span<const TPakWriterItem> items, uint32_t version,
                                     int level = PAK_WRITE_LEVEL);

// Every regular file below the folders under its relative path with forward
// slashes, VarType from its extension, sorted by name. A later folder
// overrides an earlier one on paths equal without regard to letter case (the
// game looks names up that way); two names in one folder that differ only in
// case are an error. Hidden entries (".keep", ".git") are left out.
std::vector<TPakWriterItem> PakCollectFolders(const std::vector<std::string>& folders);
