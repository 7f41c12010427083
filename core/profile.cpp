#include "core/profile.h"

MVProfilePtr CurrentPlayer;

std::shared_ptr<MVProfile> MVProfile::Create(const std::string& name) {
    auto profile = std::make_shared<MVProfile>();
    profile->Init(name);
    profile->savedata = TSaveData::Create();
    return profile;
}

int MVProfile::Save() {
    if (SaveFunction) SaveFunction();
    return 0;
}

int MVProfile::Load() {
    return LoadFunction ? LoadFunction() : 0;
}

void SetCurrentPlayer(MVProfilePtr profile) {
    CurrentPlayer = std::move(profile);
    CurrentSaveData = CurrentPlayer ? CurrentPlayer->savedata : nullptr;
}

void SetCurrentSaveData(std::shared_ptr<TSaveData> data) {
    if (CurrentPlayer) CurrentPlayer->savedata = data;
    CurrentSaveData = std::move(data);
}
