#include "core/save_data.h"

std::shared_ptr<TSaveData> CurrentSaveData;

TGameProgress* CurrentGameProgress() {
    if (!CurrentSaveData || !CurrentSaveData->savegame) return nullptr;
    return &CurrentSaveData->savegame->GameProgress;
}
