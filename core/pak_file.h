#pragma once
// The resource archive: ".pak" files and the loose files beside them, held in
// memory and served by lower-cased name.
#include "platform/byte_stream.h"
#include "platform/files.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

// Raised for an archive that is not one, of an unknown version, or damaged;
// the text is the message shown to the player.
class TPakError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr uint32_t PAK_MAGIC = 0x4B415021; // "!PAK"
constexpr uint32_t PAK_VERSION_1 = 1;
constexpr uint32_t PAK_VERSION_1_1 = 0x10001;
constexpr size_t PAK_V1_NAME_SIZE = 52;
// The most one item (or a loose file beside the archives) may hold, and the
// most one archive file may: larger ones are refused before they are read.
constexpr uint64_t PAK_MAX_ITEM_BYTES = uint64_t(256) << 20;
constexpr uint64_t PAK_MAX_ARCHIVE_BYTES = uint64_t(1) << 30;

// Content group of an item: 0 data, 1 text, 2 image, 3 font, 4 sound.
enum TPakVarType : int {
    PAK_TYPE_DATA = 0,
    PAK_TYPE_TEXT = 1,
    PAK_TYPE_IMAGE = 2,
    PAK_TYPE_FONT = 3,
    PAK_TYPE_SOUND = 4,
};
// The group of a file by its extension, letter case ignored; 0 when unknown.
int PakVarTypeForName(const std::string& name);

// Trims leading and trailing characters with codes up to 32 (NUL padding).
std::string PakTrimName(const std::string& name);

// One resource. The bytes never change after creation, so streams and banks
// handed out share them instead of copying.
class TPakItem : public std::enable_shared_from_this<TPakItem> {
public:
    TPakItem(std::string name, int varType, std::vector<uint8_t> data)
        : Name(std::move(name)), VarType(varType), data_(std::move(data)) {}

    std::string Name;
    int VarType = PAK_TYPE_DATA; // informational only

    // The uncompressed bytes, for the image, sound and font loaders.
    std::span<const uint8_t> Bytes() const { return data_; }

    const std::vector<uint8_t>& GetBinary() const { return data_; }
    // A bank over the held bytes that keeps this item alive.
    std::shared_ptr<const std::vector<uint8_t>> GetBank() const;
    // One 8-bit (Latin-1) character per byte.
    std::string GetString() const;
    // A little-endian cursor over the held bytes that keeps this item alive.
    std::shared_ptr<plat::ByteReader> GetStream() const;
    // Decoded by byte-order mark (UTF-16 either order, UTF-8, else 8-bit).
    std::string GetText() const;
    const std::string& ToString() const { return Name; }

private:
    std::vector<uint8_t> data_;
};
using TPakItemPtr = std::shared_ptr<TPakItem>;

// One record of the packed item table of a version-0x10001 archive.
struct TTableItem {
    static constexpr size_t NAME_SIZE = 256;
    static constexpr size_t ITEM_SIZE = 272;

    int32_t Size = 0;   // packed size of the data block
    int32_t Offset = 0; // stored only: blocks follow each other in table order
    int32_t RealSize = 0;
    int32_t VarType = 0;
    std::string Name; // trimmed
};

// One opened archive.
class TPakFile {
public:
    std::vector<TPakItemPtr> Items; // in archive order

    // nullptr (with the reason in failure) when the file cannot be read;
    // raises TPakError when it is not a readable archive.
    static std::shared_ptr<TPakFile> Create(const std::string& path, plat::ReadFailure* failure = nullptr);
    // The same from bytes in memory; label names the archive in messages.
    static std::shared_ptr<TPakFile> CreateFromBytes(std::span<const uint8_t> bytes,
                                                     const std::string& label);

    // Reads a whole archive. Every count and size is checked against the bytes
    // that remain before anything is allocated; a damaged archive raises.
    void ReadFromStream(plat::ByteReader& stream, const std::string& label);

private:
    void ReadVersion1(plat::ByteReader& stream, const std::string& label);
    void ReadVersion11(plat::ByteReader& stream, const std::string& label);
};
using TPakFilePtr = std::shared_ptr<TPakFile>;

// Every archive of one folder and every loose file below it, keyed by
// lower-cased name: a loose file overrides an archive entry of that name, and
// among archives the one later in (sorted) listing order wins.
class TPakFileManager {
public:
    static std::shared_ptr<TPakFileManager> Create(const std::string& path, const std::string& ext);

    std::string Path; // absolute, forward slashes, with a trailing slash
    std::string Ext;  // archive extension, matched case-sensitively
    std::unordered_map<std::string, TPakItemPtr> Map;

    // Reads everything afresh; on an error the old contents stay in place.
    void Reload();

    // Names are matched with ASCII letters lower-cased; other bytes as they are
    // (the archive stores 8-bit names, our writer UTF-8 paths).
    TPakItemPtr GetItem(const std::string& name) const;
    // Empty when the name is absent; valid until the next Reload (hold the
    // item, a bank or a stream to keep bytes longer).
    const std::vector<uint8_t>& GetBinary(const std::string& name) const;
    std::string GetText(const std::string& name) const;
    // nullptr when the name is absent.
    std::shared_ptr<const std::vector<uint8_t>> GetBank(const std::string& name) const;
    std::shared_ptr<plat::ByteReader> GetStream(const std::string& name) const;

private:
    using ItemMap = std::unordered_map<std::string, TPakItemPtr>;
    static void LoadPaks(ItemMap& map, const std::string& path, const std::string& ext);
    static void LoadFiles(ItemMap& map, const std::string& path, const std::string& ext);
};
using TPakFileManagerPtr = std::shared_ptr<TPakFileManager>;

// ASCII lower case, as map keys are formed.
std::string PakLowerName(std::string name);
