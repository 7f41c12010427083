#include "core/save_data.h"

std::shared_ptr<TSaveData> CurrentSaveData;
int LoadingSaveGame = 0;

void TSaveGame::Clear() {
    GameProgress = TGameProgress();
    GameProgress.Clear();
    LevelProgress = std::make_shared<TLevelProgress>();
    LevelProgress->Clear();
    LevelData = std::make_shared<TLevelData>();
    LevelData->Clear();
}

TSaveData::TSaveData() {
    savegame->Clear();
}

TGameProgress* CurrentGameProgress() {
    if (!CurrentSaveData || !CurrentSaveData->savegame) return nullptr;
    return &CurrentSaveData->savegame->GameProgress;
}

TLevelProgress* CurrentLevelProgress() {
    if (!CurrentSaveData || !CurrentSaveData->savegame) return nullptr;
    return CurrentSaveData->savegame->LevelProgress.get();
}

TLevelData* CurrentLevelData() {
    if (!CurrentSaveData || !CurrentSaveData->savegame) return nullptr;
    return CurrentSaveData->savegame->LevelData.get();
}
