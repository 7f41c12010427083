/*
 * Reads pak archives in two layouts and serves their items by name, together with loose files.
 * Parsing checks each declared size before allocating or inflating, and reports damage as
 * TPakError. The manager fills one map keyed by lower-case name, archives first and loose files
 * second, so a loose file replaces an archive item of the same name. Items own their unpacked
 * bytes, and banks and streams handed out share ownership of the item, so they outlive a reload.
 */
#include "core/pak_file.h"

#include "framework/text_decode.h"
#include "platform/files.h"
#include "platform/zlib_codec.h"

#include <algorithm>

namespace {

// Deflate cannot expand a stream by more than 1032 to 1; a declared size
// beyond that (or beyond what the game ever holds) is damage, and is refused
// before any buffer is allocated.
constexpr uint64_t kMaxInflateRatio = 1032;
// Added to the ratio limit so that very short streams are not refused: 10 packed bytes may declare
// up to 10 * 1032 + 64 = 10384.
constexpr uint64_t kInflateSlack = 64;
constexpr uint64_t kMaxItemBytes = PAK_MAX_ITEM_BYTES;
constexpr uint64_t kMaxItems = uint64_t(1) << 20;
// A version-1 record without data: name, VarType, Size, RealSize.
constexpr size_t kV1RecordHeader = PAK_V1_NAME_SIZE + 12;

// Does not return, so callers can go on after a failed check without an else.
[[noreturn]] void Damaged(const std::string& label, const std::string& what) {
    throw TPakError("TPakFile::Damaged pak file '" + label + "': " + what);
}

// Names the item in error messages; one without a name is given by its index, counted from 0.
std::string ItemLabel(const std::string& name, size_t index) {
    return name.empty() ? "item " + std::to_string(index) : "item '" + name + "'";
}

// Packed sizes come from 32-bit fields, so the product cannot overflow 64 bits.
bool PlausibleInflatedSize(uint64_t packed, uint64_t real) {
    return real <= kMaxItemBytes && real <= packed * kMaxInflateRatio + kInflateSlack;
}

// Inflates one zlib stream that must give exactly realSize bytes.
bool InflateExact(std::span<const uint8_t> packed, size_t realSize, std::vector<uint8_t>& out) {
    out.clear();
    if (packed.empty()) return realSize == 0; // an empty item may be stored without a stream
    out.resize(realSize);
    return plat::InflateExact(packed, out);
}

// A negative value becomes a very large count, which the limit checks then refuse.
uint32_t ReadCount(plat::ByteReader& stream) {
    return uint32_t(stream.ReadInt());
}

} // namespace

// The letter case of the extension is ignored, and unknown extensions count as data. Loose files
// get their type this way, as they have no stored one.
int PakVarTypeForName(const std::string& name) {
    const std::string ext = PakLowerName(plat::ExtractExt(name));
    if (ext == "dat" || ext == "bin") return PAK_TYPE_DATA;
    if (ext == "txt") return PAK_TYPE_TEXT;
    if (ext == "png" || ext == "jpg" || ext == "tga" || ext == "bmp") return PAK_TYPE_IMAGE;
    if (ext == "ttf") return PAK_TYPE_FONT;
    if (ext == "wav" || ext == "ogg") return PAK_TYPE_SOUND;
    return PAK_TYPE_DATA;
}

// Strips bytes 0 to 32 from both ends, which removes zero or space padding from fixed-width names.
// The unsigned cast keeps bytes above 127, which would be negative where char is signed. A wholly
// blank name leaves first past last and gives an empty string.
std::string PakTrimName(const std::string& name) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    const auto first = std::find_if_not(name.begin(), name.end(), blank);
    const auto last = std::find_if_not(name.rbegin(), name.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

// Changes ASCII letters alone, so keys do not depend on the locale and other bytes of a name stay
// as they are.
std::string PakLowerName(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name;
}

// ---- TPakItem ----

std::shared_ptr<const std::vector<uint8_t>> TPakItem::GetBank() const {
    // The pointer leads to data_ but shares ownership of the item, so nothing is copied and the
    // bytes live as long as the bank. The item must itself be held by a shared_ptr, or
    // shared_from_this throws.
    return {shared_from_this(), &data_};
}

std::string TPakItem::GetString() const {
    return Latin1ToUtf8(data_);
}

std::shared_ptr<plat::ByteReader> TPakItem::GetStream() const {
    auto self = shared_from_this();
    // The deleter holds the item, so data_ outlives the reader. Each call gives a new reader with
    // its own position.
    return std::shared_ptr<plat::ByteReader>(new plat::ByteReader(data_),
                                             [self](plat::ByteReader* r) { delete r; });
}

std::string TPakItem::GetText() const {
    return DecodeText(data_);
}

// ---- TPakFile ----

std::shared_ptr<TPakFile> TPakFile::Create(const std::string& path, plat::ReadFailure* failure) {
    const auto bytes = plat::ReadFileBytes(path, PAK_MAX_ARCHIVE_BYTES, failure);
    // Null means the file could not be read, with the cause in failure; a file that was read but
    // is damaged throws instead.
    if (!bytes) return nullptr;
    return CreateFromBytes(*bytes, path);
}

// The label is used in error messages alone. The bytes are needed just during the call, since
// items keep their own unpacked data.
std::shared_ptr<TPakFile> TPakFile::CreateFromBytes(std::span<const uint8_t> bytes,
                                                    const std::string& label) {
    auto pak = std::make_shared<TPakFile>();
    plat::ByteReader stream(bytes);
    pak->ReadFromStream(stream, label);
    return pak;
}

void TPakFile::ReadFromStream(plat::ByteReader& stream, const std::string& label) {
    if (stream.Remaining() < 4 || uint32_t(stream.ReadInt()) != PAK_MAGIC)
        throw TPakError("TPakFile::Invalid pak file '" + label + "'");
    if (stream.Remaining() < 4) Damaged(label, "the header is cut short");
    // The low 16 bits are the number before the dot and the high 16 bits the one after it:
    // 0x00020001 would be refused as version 1.2.
    const uint32_t version = uint32_t(stream.ReadInt());
    // Parse into a fresh list so that a failure leaves Items as they were.
    TPakFile fresh;
    try {
        if (version == PAK_VERSION_1)
            fresh.ReadVersion1(stream, label);
        else if (version == PAK_VERSION_1_1)
            fresh.ReadVersion11(stream, label);
        else
            throw TPakError("TPakFile::Unsupported pakfile version " + std::to_string(version & 0xFFFF) +
                            "." + std::to_string(version >> 16));
    } catch (const plat::StreamError&) {
        // Every read is checked beforehand; this is only a safety net.
        Damaged(label, "the file is cut short");
    }
    Items = std::move(fresh.Items);
}

// In this layout each record is followed directly by its packed data, so a single pass reads
// everything.
void TPakFile::ReadVersion1(plat::ByteReader& stream, const std::string& label) {
    if (stream.Remaining() < 4) Damaged(label, "the header is cut short");
    const uint32_t count = ReadCount(stream);
    // Dividing the remaining bytes bounds the count by the headers that could fit, which also
    // bounds the reserve below.
    if (count > kMaxItems || count > stream.Remaining() / kV1RecordHeader)
        Damaged(label, "the item count " + std::to_string(count) + " does not fit the file");
    Items.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Checked again for each record, because the data of earlier items has used up part of the
        // room counted above.
        if (stream.Remaining() < kV1RecordHeader) Damaged(label, ItemLabel("", i) + " is cut short");
        std::string name = PakTrimName(stream.ReadString(PAK_V1_NAME_SIZE));
        const int32_t varType = stream.ReadInt();
        const int32_t size = stream.ReadInt();
        const int32_t realSize = stream.ReadInt();
        // The negative test must come first, as the cast would turn -1 into a huge size.
        if (size < 0 || size_t(size) > stream.Remaining())
            Damaged(label, ItemLabel(name, i) + " is cut short");
        if (realSize < 0 || !PlausibleInflatedSize(uint64_t(size), uint64_t(realSize)))
            Damaged(label, ItemLabel(name, i) + " declares an impossible size");
        std::vector<uint8_t> data;
        // ReadSpan also moves the stream past the packed data, to where the next record begins.
        if (!InflateExact(stream.ReadSpan(size_t(size)), size_t(realSize), data))
            Damaged(label,
                    ItemLabel(name, i) + " does not inflate to its " + std::to_string(realSize) + " bytes");
        Items.push_back(std::make_shared<TPakItem>(std::move(name), varType, std::move(data)));
    }
}

// This layout has three counts, a packed item table and then the data blocks. The whole table is
// unpacked and checked before any block is touched.
void TPakFile::ReadVersion11(plat::ByteReader& stream, const std::string& label) {
    if (stream.Remaining() < 12) Damaged(label, "the header is cut short");
    const uint32_t count = ReadCount(stream);
    const uint32_t packedTable = ReadCount(stream);
    const uint32_t tableSize = ReadCount(stream);
    if (packedTable > stream.Remaining()) Damaged(label, "the item table is cut short");
    // The product is made in 64 bits so that it cannot wrap. A table longer than the count needs
    // is accepted and its rest ignored.
    if (count > kMaxItems || uint64_t(count) * TTableItem::ITEM_SIZE > tableSize)
        Damaged(label, "the item count " + std::to_string(count) + " does not fit the item table");
    if (!PlausibleInflatedSize(packedTable, tableSize))
        Damaged(label, "the item table declares an impossible size");
    std::vector<uint8_t> tableBytes;
    if (!InflateExact(stream.ReadSpan(packedTable), tableSize, tableBytes))
        Damaged(label, "the item table does not inflate to its " + std::to_string(tableSize) + " bytes");

    std::vector<TTableItem> table(count);
    plat::ByteReader records(tableBytes);
    // 64 bits hold the sum even for the largest item count with the largest sizes.
    uint64_t packedTotal = 0;
    for (size_t i = 0; i < count; ++i) {
        TTableItem& rec = table[i];
        rec.Size = records.ReadInt();
        // Read to keep the field order. Blocks are taken one after another below, so the table
        // must list them in the order they are stored.
        rec.Offset = records.ReadInt();
        rec.RealSize = records.ReadInt();
        rec.VarType = records.ReadInt();
        rec.Name = PakTrimName(records.ReadString(TTableItem::NAME_SIZE));
        if (rec.Size < 0 || rec.RealSize < 0 ||
            !PlausibleInflatedSize(uint64_t(rec.Size), uint64_t(rec.RealSize)))
            Damaged(label, ItemLabel(rec.Name, i) + " declares an impossible size");
        packedTotal += uint64_t(rec.Size);
    }
    // Refuse a cut archive before spending time inflating its first items.
    if (packedTotal > stream.Remaining()) Damaged(label, "the data blocks are cut short");

    Items.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TTableItem& rec = table[i];
        std::vector<uint8_t> data;
        if (!InflateExact(stream.ReadSpan(size_t(rec.Size)), size_t(rec.RealSize), data))
            Damaged(label, ItemLabel(rec.Name, i) + " does not inflate to its " +
                               std::to_string(rec.RealSize) + " bytes");
        // The name is moved out last, since the error message above still needs it.
        Items.push_back(std::make_shared<TPakItem>(std::move(rec.Name), rec.VarType, std::move(data)));
    }
}

// ---- TPakFileManager ----

namespace {

// The closing slash lets callers append names directly; a path that already has one gets no
// second.
std::string FolderWithSlash(const std::string& path) {
    std::string folder = plat::RealPath(path);
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Case matters here. The length test keeps the subtraction from wrapping for names shorter than
// the suffix.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Regular files below folder, depth first; each folder in sorted order, linked
// folders never entered, so the result is the same on every machine.
// A folder that cannot be listed is an error: what it holds would override the
// archive, and silently serving the archive's copies instead would mislead.
std::vector<plat::DirEntry> ListOrFail(const std::string& folder) {
    if (plat::FileType(folder) == plat::FileKind::None) return {}; // no folder, nothing to serve
    std::string error;
    auto entries = plat::ListFolder(folder, &error);
    if (!error.empty()) throw TPakError("TPakFileManager::Could not read folder '" + folder + "': " + error);
    return entries;
}

void CollectFiles(const std::string& folder, const std::string& rel, const std::string& ext,
                  std::vector<std::string>& out) {
    for (const plat::DirEntry& e : ListOrFail(folder + rel)) {
        // Applies to folders as well as files, so a folder whose name ends in ext is not searched.
        if (EndsWith(e.name, ext)) continue;
        if (e.kind == plat::FileKind::Folder)
            CollectFiles(folder, rel + e.name + "/", ext, out);
        else if (e.kind == plat::FileKind::File)
            out.push_back(rel + e.name);
    }
}

} // namespace

std::shared_ptr<TPakFileManager> TPakFileManager::Create(const std::string& path, const std::string& ext) {
    auto manager = std::make_shared<TPakFileManager>();
    manager->Path = FolderWithSlash(path);
    manager->Ext = ext;
    manager->Reload();
    return manager;
}

// The new map is built completely before it replaces the old one, so an error keeps the previous
// items. Archives must be loaded before files, or the overrides would be lost.
void TPakFileManager::Reload() {
    ItemMap fresh;
    LoadPaks(fresh, Path, Ext);
    LoadFiles(fresh, Path, Ext);
    Map = std::move(fresh);
}

void TPakFileManager::LoadPaks(ItemMap& map, const std::string& path, const std::string& ext) {
    const std::string folder = FolderWithSlash(path);
    for (const plat::DirEntry& e : ListOrFail(folder)) {
        // Archives are taken from this folder alone, not from its subfolders.
        if (e.kind != plat::FileKind::File || !EndsWith(e.name, ext)) continue;
        plat::ReadFailure why;
        const TPakFilePtr pak = TPakFile::Create(folder + e.name, &why);
        // Skipping it would only move the failure to the first missing item.
        if (!pak)
            throw TPakError("TPakFile::Could not read pak file '" + folder + e.name + "': " + why.reason);
        // A later entry replaces an earlier one of the same name, within one archive and from one
        // archive to the next.
        for (const TPakItemPtr& item : pak->Items)
            map[PakLowerName(item->Name)] = item;
    }
}

void TPakFileManager::LoadFiles(ItemMap& map, const std::string& path, const std::string& ext) {
    const std::string folder = FolderWithSlash(path);
    std::vector<std::string> files;
    CollectFiles(folder, "", ext, files);
    for (std::string& rel : files) {
        plat::ReadFailure why;
        auto bytes = plat::ReadFileBytes(folder + rel, PAK_MAX_ITEM_BYTES, &why);
        // An unreadable override must not silently fall back to the archive copy.
        if (!bytes)
            throw TPakError("TPakFileManager::Could not read file '" + folder + rel + "': " + why.reason);
        // The type and the key are taken from rel before it is moved into the item. "Maps/One.TXT"
        // gets the key "maps/one.txt", while the item keeps the original spelling.
        const int varType = PakVarTypeForName(rel);
        std::string key = PakLowerName(rel);
        map[std::move(key)] = std::make_shared<TPakItem>(std::move(rel), varType, std::move(*bytes));
    }
}

TPakItemPtr TPakFileManager::GetItem(const std::string& name) const {
    const auto it = Map.find(PakLowerName(name));
    return it == Map.end() ? nullptr : it->second;
}

// The reference points into the item held by Map, so it must not be used after a reload; GetBank
// suits a longer use. A missing name gives the static empty vector, which stays valid.
const std::vector<uint8_t>& TPakFileManager::GetBinary(const std::string& name) const {
    static const std::vector<uint8_t> empty;
    const TPakItemPtr item = GetItem(name);
    return item ? item->GetBinary() : empty;
}

// A missing item and an empty one both give an empty string; GetItem tells them apart.
std::string TPakFileManager::GetText(const std::string& name) const {
    const TPakItemPtr item = GetItem(name);
    return item ? item->GetText() : std::string();
}

std::shared_ptr<const std::vector<uint8_t>> TPakFileManager::GetBank(const std::string& name) const {
    const TPakItemPtr item = GetItem(name);
    return item ? item->GetBank() : nullptr;
}

// Null for a missing name, so callers must check before reading.
std::shared_ptr<plat::ByteReader> TPakFileManager::GetStream(const std::string& name) const {
    const TPakItemPtr item = GetItem(name);
    return item ? item->GetStream() : nullptr;
}
