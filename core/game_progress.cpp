/*
 * Keeps campaign progress and turns it into a fixed run of integers and back. Save and Load walk
 * the fields in the same order, which is the record's only structure, so a field added to one must
 * be added to the other and to RecordSize. Month names are not stored; they are looked up again
 * through the progress hooks.
 */
#include "core/game_progress.h"

#include "core/corrupt_save.h"
#include "core/progress_hooks.h"

TGameProgress::TGameProgress() {
    SetMonthNames();
}

void TGameProgress::Clear() {
    CurrentLevel = 0;
    CurrentChapter = 0;
    Score = 10000;
    availableCrops = 0;
    availableMakers = 0;
    availableAnimals = 0;
    availableMagic = 0;
    SetMonthNames();
    BonusGameStock.fill(0);
}

void TGameProgress::SetMonthNames() {
    // With no hook installed every name becomes empty. Index 0 asks for "Month 1".
    const auto& find = ProgressHooks().FindGameText;
    for (size_t i = 0; i < monthNames.size(); ++i) {
        monthNames[i] = find ? find("Month " + std::to_string(i + 1)) : std::string();
    }
}

const std::string& TGameProgress::GetMonthName(int month) const {
    // A static string, so the returned reference stays valid for a month out of range.
    static const std::string none;
    if (month < 1 || month > int(monthNames.size())) return none;
    return monthNames[size_t(month - 1)];
}

void TGameProgress::Save(plat::ByteWriter* stream) const {
    if (!stream) return;
    for (int v : {ScreenListIndex, CurrentLevel, CurrentChapter, Score, HasCat, soilNeedWater,
                  hasShownLevelStartWindow})
        stream->WriteInt(v);
    for (int v : numCrops)
        stream->WriteInt(v);
    for (int v :
         {availableCrops, availableMakers, availableAnimals, availableMagic, currentYear, currentMonth})
        stream->WriteInt(v);
    for (int v : BonusGameStock)
        stream->WriteInt(v);
}

void TGameProgress::Load(plat::ByteReader* stream) {
    if (!stream) {
        Clear();
        return;
    }
    // The whole record is read aside first, so a short stream throws before a field changes.
    std::array<int, RecordSize / 4> v{};
    try {
        for (int& i : v)
            i = stream->ReadInt();
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("campaign progress record ends early");
    }
    Clear();
    // i runs on through all four loops: 0-6 single fields, 7-13 seeds, 14-19 unlocks and calendar,
    // 20-27 stock.
    size_t i = 0;
    for (int* field : {&ScreenListIndex, &CurrentLevel, &CurrentChapter, &Score, &HasCat, &soilNeedWater,
                       &hasShownLevelStartWindow})
        *field = v[i++];
    for (int& crop : numCrops)
        crop = v[i++];
    for (int* field :
         {&availableCrops, &availableMakers, &availableAnimals, &availableMagic, &currentYear, &currentMonth})
        *field = v[i++];
    for (int& slot : BonusGameStock)
        slot = v[i++];
    SetMonthNames();
}
