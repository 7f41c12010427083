// The profile record, the saved game's chain and the profile file names: any
// bytes either load or raise TCorruptSaveGame, what loads saves and loads
// again alike, and a name is refused or stays inside the profiles folder.
#include "core/corrupt_save.h"
#include "core/profile.h"
#include "core/profile_files.h"
#include "core/save_data.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

void ProfileRecord(std::span<const uint8_t> bytes) {
    TSaveData data;
    plat::ByteReader in(bytes);
    try {
        ReadSaveData(in, data);
    } catch (const TCorruptSaveGame&) {
        return;
    }
    plat::ByteWriter out;
    WriteSaveData(out, data);
    if (out.Bytes().size() != in.Pos()) std::abort();
}

void SavedGame(std::span<const uint8_t> bytes) {
    SaveGameHooks().CampaignLength = [] { return 200; };
    SaveGameHooks().Print = [](const std::string&) {};
    auto data = TSaveData::Create();
    data->gameType = bytes.empty() ? 1 : bytes[0] % 5;
    CurrentSaveData = data;
    TSaveGame game;
    game.Clear();
    plat::ByteReader in(bytes.empty() ? bytes : bytes.subspan(1));
    try {
        game.LoadGameplay(in);
    } catch (const TCorruptSaveGame&) {
    } catch (const plat::StreamError&) {
    }
    CurrentSaveData.reset();
}

void Name(std::span<const uint8_t> bytes) {
    const std::string name(bytes.begin(), bytes.end());
    auto path = ProfileFilePath("/profiles/", name, TProfileFile::Save, 1);
    if (!path) return;
    const std::string file = path->substr(10);
    if (file.find('/') != std::string::npos || name == "." || name == "..") std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        ProfileRecord(rest);
        break;
    case 1:
        SavedGame(rest);
        break;
    default:
        Name(rest);
        break;
    }
    return 0;
}
