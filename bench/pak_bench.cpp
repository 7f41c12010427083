// Reading the resource archive at start-up, against the bare zlib work it
// cannot avoid: 2,000 items, 50 MB uncompressed.
#include "core/pak_file.h"
#include "platform/files.h"
#include "tools/pak_writer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr size_t kItems = 2000;
// 25,000 bytes an item. The division leaves no remainder, so kItems * kItemBytes is exactly the 50
// MB used for the throughput.
constexpr size_t kItemBytes = 50 * 1000 * 1000 / kItems;

// Text-like bytes from a small vocabulary: compresses about like the game's
// text tables and levels.
std::vector<uint8_t> ItemBytes(uint32_t seed) {
    // Sixteen entries, to match the mask x & 15 below; another count needs another way to pick.
    static const char* words[] = {"cow ",    "sheep ",  "wheat ",   "corn ",  "milk ", "egg ",
                                  "wool ",   "pie\r\n", "feather ", "barn ",  "well ", "cat ",
                                  "rodent ", "level=",  "12 ",      "300\r\n"};
    std::vector<uint8_t> out;
    // The longest word has 8 bytes, so the last one overshoots by at most 7 and the buffer never
    // grows.
    out.reserve(kItemBytes + 16);
    // The + 1 turns seed 0 into state 1; from state 0 the shifts below would only ever give 0.
    uint32_t x = seed * 2654435761u + 1;
    while (out.size() < kItemBytes) {
        // A xorshift step. From state 1 it gives 8193, still 8193, then 270369, whose low four
        // bits are 1: item 0 begins with "sheep ".
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        for (const char* w = words[x & 15]; *w; ++w)
            out.push_back(uint8_t(*w));
    }
    out.resize(kItemBytes);
    return out;
}

// The same archive on disk and in memory, with the position of each compressed block, so that all
// three benchmarks work on equal data.
struct Fixture {
    std::string folder;
    std::vector<uint8_t> archive;
    // The offset counts from the start of the archive; size is the compressed length, realSize the
    // uncompressed one.
    struct Block {
        size_t offset, size, realSize;
    };
    std::vector<Block> blocks;

    Fixture() {
        // mkdtemp writes the unique name over the six X's in place, so the path must be a writable
        // string ending in them.
        std::string tmpl = (std::filesystem::temp_directory_path() / "zf-pak-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        folder = tmpl + "/";
        std::vector<TPakWriterItem> items;
        for (size_t i = 0; i < kItems; ++i)
            items.push_back({"item" + std::to_string(i) + ".txt", 1, ItemBytes(uint32_t(i))});
        archive = PakWriteArchive(items, PAK_VERSION_1_1, 6);
        if (!plat::WriteFileAtomic(folder + "data.pak", archive)) std::abort();
        // Block positions for the bare loop, from the item table.
        const TPakFilePtr pak = TPakFile::CreateFromBytes(archive, "bench");
        // The table's compressed length, four bytes with the lowest first; the packed table itself
        // begins at byte 20.
        const uint32_t packedTable =
            uint32_t(archive[12] | archive[13] << 8 | archive[14] << 16 | archive[15] << 24);
        // Holds the room in the buffer on the way in; uncompress puts the length written there.
        uLongf tableLen = kItems * TTableItem::ITEM_SIZE;
        std::vector<uint8_t> table(tableLen);
        uncompress(table.data(), &tableLen, archive.data() + 20, packedTable);
        // Blocks follow the packed table in item order without gaps, so each offset is the one
        // before plus that block's size.
        size_t at = 20 + packedTable;
        for (size_t i = 0; i < kItems; ++i) {
            const uint8_t* rec = table.data() + i * TTableItem::ITEM_SIZE;
            const size_t size = size_t(rec[0] | rec[1] << 8 | rec[2] << 16 | rec[3] << 24);
            blocks.push_back({at, size, pak->Items[i]->Bytes().size()});
            at += size;
        }
    }
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Built at the first call, which each benchmark makes ahead of its timed loop; the folder goes
// when the program exits.
Fixture& Data() {
    static Fixture f;
    return f;
}

void BM_PakFileManagerLoad(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        const TPakFileManagerPtr pak = TPakFileManager::Create(f.folder, ".pak");
        benchmark::DoNotOptimize(pak->Map.size());
    }
    // Counts uncompressed bytes, as the other two do, so the three rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kItems * kItemBytes));
}
BENCHMARK(BM_PakFileManagerLoad)->Unit(benchmark::kMillisecond);

// The reader alone, over bytes already in memory.
void BM_PakFileFromBytes(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        const TPakFilePtr pak = TPakFile::CreateFromBytes(f.archive, "bench");
        benchmark::DoNotOptimize(pak->Items.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kItems * kItemBytes));
}
BENCHMARK(BM_PakFileFromBytes)->Unit(benchmark::kMillisecond);

// The floor: inflate every block into its own buffer, keeping them all, as
// the reader must.
void BM_BareUncompressLoop(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        std::vector<std::vector<uint8_t>> out;
        out.reserve(f.blocks.size());
        for (const Fixture::Block& b : f.blocks) {
            std::vector<uint8_t>& dest = out.emplace_back(b.realSize);
            // Set anew for each block, as uncompress overwrites it; a buffer too small would fail
            // the Z_OK check.
            uLongf len = uLongf(b.realSize);
            if (uncompress(dest.data(), &len, f.archive.data() + b.offset, uLong(b.size)) != Z_OK)
                std::abort();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kItems * kItemBytes));
}
BENCHMARK(BM_BareUncompressLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
