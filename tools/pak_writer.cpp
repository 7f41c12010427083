/*
 * Builds a resource archive in memory from named items, and gathers such items from folders on
 * disk. The collecting half walks the folders in order, lets a later folder win over an earlier
 * one and reads only the winning files, so its sorted list can go straight to the writing half.
 * That half checks the names before it packs anything, deflates each item on its own and lays the
 * result out in one of two forms, chosen by version. Failures found here are thrown as
 * TPakWriteError, so the caller gets no partial archive.
 */
#include "tools/pak_writer.h"

#include "core/pak_file.h"
#include "platform/byte_stream.h"
#include "platform/files.h"
#include "platform/zlib_codec.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

// Sizes, offsets and counts are stored as signed 32-bit integers, so 2147483647 is the largest
// value a field can take.
constexpr uint64_t kInt32Max = uint64_t(std::numeric_limits<int32_t>::max());

std::vector<uint8_t> Deflate(std::span<const uint8_t> data, int level) {
    if (data.size() > kInt32Max) throw TPakWriteError("item too large for an archive");
    auto packed = plat::Deflate(data, level);
    if (!packed) throw TPakWriteError("zlib could not compress an item");
    return std::move(*packed);
}

void CheckName(const std::string& name, size_t maxSize) {
    if (name.empty()) throw TPakWriteError("an item has no name");
    if (PakTrimName(name) != name) throw TPakWriteError("name has blanks at either end: '" + name + "'");
    if (name.size() > maxSize)
        throw TPakWriteError("name longer than " + std::to_string(maxSize) + " bytes: '" + name + "'");
}

int32_t Int32(uint64_t v) {
    if (v > kInt32Max) throw TPakWriteError("archive too large");
    return int32_t(v);
}

// Pads with zero bytes up to the fixed field width. CheckName must have run first, since a name
// longer than size would make the subtraction wrap around.
void WriteName(plat::ByteWriter& w, const std::string& name, size_t size) {
    w.WriteString(name);
    w.Bytes().resize(w.Bytes().size() + (size - name.size()), 0);
}

} // namespace

std::vector<uint8_t> PakWriteArchive(std::span<const TPakWriterItem> items, uint32_t version, int level) {
    if (version != PAK_VERSION_1 && version != PAK_VERSION_1_1)
        throw TPakWriteError("unsupported archive version " + std::to_string(version));
    const size_t nameSize = version == PAK_VERSION_1 ? PAK_V1_NAME_SIZE : TTableItem::NAME_SIZE;
    for (const TPakWriterItem& item : items)
        CheckName(item.Name, nameSize);

    plat::ByteWriter out;
    out.WriteInt(int32_t(PAK_MAGIC));
    out.WriteInt(int32_t(version));
    out.WriteInt(Int32(items.size()));
    if (version == PAK_VERSION_1) {
        // Each record carries its own sizes and is followed at once by its packed data, so this
        // version needs neither a table nor offsets.
        for (const TPakWriterItem& item : items) {
            const std::vector<uint8_t> packed = Deflate(item.Data, level);
            WriteName(out, item.Name, PAK_V1_NAME_SIZE);
            out.WriteInt(item.VarType);
            out.WriteInt(Int32(packed.size()));
            out.WriteInt(Int32(item.Data.size()));
            out.WriteBytes(packed.data(), packed.size());
        }
        return std::move(out.Bytes());
    }

    std::vector<std::vector<uint8_t>> blocks;
    blocks.reserve(items.size());
    for (const TPakWriterItem& item : items)
        blocks.push_back(Deflate(item.Data, level));

    // Offsets count from the first data block (writing file positions would make
    // the packed table depend on itself); the game reads blocks in table order.
    plat::ByteWriter table;
    // Kept in 64 bits so that the sum does not wrap before Int32 checks it. Packed blocks of 100,
    // 40 and 7 bytes get the offsets 0, 100 and 140.
    uint64_t offset = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        table.WriteInt(Int32(blocks[i].size()));
        table.WriteInt(Int32(offset));
        table.WriteInt(Int32(items[i].Data.size()));
        table.WriteInt(items[i].VarType);
        WriteName(table, items[i].Name, TTableItem::NAME_SIZE);
        offset += blocks[i].size();
    }
    const std::vector<uint8_t> packedTable = Deflate(table.Bytes(), level);
    out.WriteInt(Int32(packedTable.size()));
    out.WriteInt(Int32(table.Bytes().size()));
    out.WriteBytes(packedTable.data(), packedTable.size());
    for (const auto& block : blocks)
        out.WriteBytes(block.data(), block.size());
    return std::move(out.Bytes());
}

namespace {

struct Found {
    std::string rel;
    std::string path;
};

void Walk(const std::string& folder, const std::string& rel, std::vector<Found>& out) {
    for (const plat::DirEntry& e : plat::ListFolder(folder + rel)) {
        if (e.name.empty() || e.name[0] == '.') continue;
        if (e.kind == plat::FileKind::Folder)
            Walk(folder, rel + e.name + "/", out);
        else if (e.kind == plat::FileKind::File)
            out.push_back({rel + e.name, folder + rel + e.name});
    }
}

} // namespace

std::vector<TPakWriterItem> PakCollectFolders(const std::vector<std::string>& folders) {
    std::map<std::string, Found> byKey; // lower-cased name -> winning file
    for (const std::string& f : folders) {
        if (plat::FileType(f) != plat::FileKind::Folder) throw TPakWriteError("not a folder: " + f);
        std::string folder = f;
        if (folder.back() != '/') folder += '/';
        std::vector<Found> found;
        Walk(folder, "", found);
        // Starts empty for each folder, so a clash inside one folder throws, while the same key
        // from an earlier folder is merely replaced in byKey. The stored pointers stay valid
        // because found no longer grows.
        std::map<std::string, const Found*> seen;
        for (const Found& file : found) {
            const std::string key = PakLowerName(file.rel);
            const auto [it, fresh] = seen.emplace(key, &file);
            if (!fresh)
                throw TPakWriteError("names differ only in letter case: '" + it->second->path + "' and '" +
                                     file.path + "'");
            byKey[key] = file;
        }
    }
    std::vector<TPakWriterItem> items;
    items.reserve(byKey.size());
    for (auto& [key, file] : byKey) {
        auto bytes = plat::ReadFileBytes(file.path);
        if (!bytes) throw TPakWriteError("cannot read " + file.path);
        items.push_back({file.rel, PakVarTypeForName(file.rel), std::move(*bytes)});
    }
    // The map runs in lower-cased order; this sort goes by the bytes of the real names, so 'Zoo'
    // comes before 'apple'.
    std::sort(items.begin(), items.end(),
              [](const TPakWriterItem& a, const TPakWriterItem& b) { return a.Name < b.Name; });
    return items;
}
