/*
 * Builds small archives in memory and puts test files into a scratch folder. Version1 and
 * Version11 turn a list of RawItem into archive bytes. Both pack the data with Zlib and write
 * names through PutName, but the first puts a record before each block, while the second gathers
 * the records in one compressed table ahead of the blocks. PutInt overwrites a number in finished
 * bytes. TempFolder stores files and deletes the folder when it goes out of scope. A failure in
 * zlib or in writing a file ends the process, so no test goes on with half-made input.
 */
#pragma once
// Helpers for the archive tests: a scratch folder and archives assembled by
// hand with zlib, independent of the archive writer under test.
#include "platform/byte_stream.h"
#include "platform/files.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace paktest {

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

inline std::vector<uint8_t> Zlib(const std::vector<uint8_t>& data) {
    // compressBound gives the worst-case size, so one call is enough; compress2 then sets len to
    // the real size and the resize drops the rest.
    uLongf len = compressBound(uLong(data.size()));
    std::vector<uint8_t> out(len);
    if (compress2(out.data(), &len, data.data(), uLong(data.size()), 6) != Z_OK) std::abort();
    out.resize(len);
    return out;
}

struct RawItem {
    std::string name; // written as is, padding added by the builder
    int varType = 0;
    std::vector<uint8_t> data;
    int32_t offset = -1; // version 0x10001: -1 writes the true offset
};

// Fills exactly size bytes: "a.txt" in a field of 52 gets 47 pad bytes, a name of 52 gets none,
// and a longer one is cut.
inline void PutName(plat::ByteWriter& w, const std::string& name, size_t size, char pad) {
    w.WriteString(name.substr(0, size));
    for (size_t i = name.size(); i < size; ++i)
        w.WriteByte(uint8_t(pad));
}

inline std::vector<uint8_t> Version1(const std::vector<RawItem>& items, char pad = '\0') {
    plat::ByteWriter w;
    w.WriteInt(0x4B415021);
    w.WriteInt(1);
    w.WriteInt(int32_t(items.size()));
    for (const RawItem& it : items) {
        const auto packed = Zlib(it.data);
        PutName(w, it.name, 52, pad);
        w.WriteInt(it.varType);
        w.WriteInt(int32_t(packed.size()));
        w.WriteInt(int32_t(it.data.size()));
        w.WriteBytes(packed.data(), packed.size());
    }
    return w.Bytes();
}

inline std::vector<uint8_t> Version11(const std::vector<RawItem>& items, char pad = '\0') {
    plat::ByteWriter table, blocks;
    for (const RawItem& it : items) {
        const auto packed = Zlib(it.data);
        table.WriteInt(int32_t(packed.size()));
        // Offsets count from the start of the blocks, not of the file, so the first item gets 0
        // and the next one the packed size of the first.
        table.WriteInt(it.offset >= 0 ? it.offset : int32_t(blocks.Bytes().size()));
        table.WriteInt(int32_t(it.data.size()));
        table.WriteInt(it.varType);
        PutName(table, it.name, 256, pad);
        blocks.WriteBytes(packed.data(), packed.size());
    }
    const auto packedTable = Zlib(table.Bytes());
    plat::ByteWriter w;
    w.WriteInt(0x4B415021);
    w.WriteInt(0x10001);
    w.WriteInt(int32_t(items.size()));
    w.WriteInt(int32_t(packedTable.size()));
    w.WriteInt(int32_t(table.Bytes().size()));
    w.WriteBytes(packedTable.data(), packedTable.size());
    w.WriteBytes(blocks.Bytes().data(), blocks.Bytes().size());
    return w.Bytes();
}

// Low byte first, as in the header; at() throws if the four bytes do not fit.
inline void PutInt(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes.at(at + size_t(i)) = uint8_t(v >> (8 * i));
}

// A fresh folder below the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zf-pak-XXXXXX").string();
        // mkdtemp replaces the six X in tmpl itself, so path_ has to be taken from it afterwards.
        if (!::mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + rel; }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
        const std::string full = path_ + rel;
        plat::CreateFolders(std::filesystem::path(full).parent_path().string());
        if (!plat::WriteFileAtomic(full, bytes)) std::abort();
    }
    void Write(const std::string& rel, const std::string& text) const { Write(rel, Bytes(text)); }

private:
    std::string path_;
};

} // namespace paktest
