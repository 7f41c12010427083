// Level files: whatever the level loader accepts must also make a level whose
// progress saves and loads again unchanged.
#include "core/game_progress.h"
#include "core/level_data.h"
#include "core/level_progress.h"
#include "core/text_source.h"
#include "framework/text_decode.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As the archive hands text items over: decoded by byte-order mark.
    const std::string text = DecodeText(std::span<const uint8_t>(data, size));
    std::vector<std::pair<int, int>> rodents;
    TLevelLoadContext context;
    context.gameType = size > 0 ? data[0] % 5 : GameModeNormal;
    context.rodents.AddRodent = [&](int min, int max) { rodents.emplace_back(min, max); };
    context.rodents.RemoveWaitingRodents = [&] { rodents.clear(); };

    SetPakTextSource([&](const std::string&) { return std::optional(text); });

    TLevelData level;
    if (context.gameType == GameModeFree) {
        level.LoadLevelData("001", 1, context);
    } else {
        TGameProgress player;
        level.LoadLevel("001", context, player);
    }
    if (rodents.size() > size_t(TLevelData::MaxRodents)) std::abort();
    if (level.CustomerList.size() > size_t(TLevelData::MaxCustomers)) std::abort();

    TLevelProgress progress;
    progress.SetFromLevelData(&level);
    (void)progress.IsOrderCompleted();
    (void)progress.GetProductLeft(1, 1);
    plat::ByteWriter saved;
    progress.Save(&saved);
    TLevelProgress loaded;
    plat::ByteReader reader(saved.Bytes());
    loaded.Load(&reader); // a corrupt-save error here would lose the player's level
    plat::ByteWriter again;
    loaded.Save(&again);
    if (again.Bytes() != saved.Bytes()) std::abort();
    return 0;
}
