#include "core/save_data.h"

#include "core/corrupt_save.h"

std::shared_ptr<TSaveData> CurrentSaveData;
int LoadingSaveGame = 0;

TGameplaySections& GameplaySections() {
    static TGameplaySections sections;
    return sections;
}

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

namespace {

int CurrentGameType() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

// A level is under way in free mode, or once the campaign has moved past its
// first entry.
bool HasLevelSections(const TGameProgress& progress) {
    return CurrentGameType() == GameModeFree || progress.ScreenListIndex != 0;
}

template <class F, class... A>
void Call(const F& f, A&... args) {
    if (f) f(args...);
}

// A wrong marker is only reported; reading goes on at the same place.
void ExpectMarker(plat::ByteReader& stream, int marker, const char* report) {
    if (stream.ReadInt() != marker && GameplaySections().Print) GameplaySections().Print(report);
}

} // namespace

void TSaveGame::SaveGameplay(plat::ByteWriter& stream) const {
    const TGameplaySections& s = GameplaySections();
    GameProgress.Save(&stream);
    if (!HasLevelSections(GameProgress)) return;
    stream.WriteInt(MarkerLevelProgress);
    if (LevelProgress) LevelProgress->Save(&stream);
    stream.WriteInt(MarkerPlayer);
    if (s.HasPlayer && s.HasPlayer()) {
        stream.WriteInt(1);
        Call(s.SavePlayer, stream);
    } else {
        stream.WriteInt(0);
    }
    stream.WriteInt(MarkerMap);
    Call(s.SaveMap, stream);
    stream.WriteInt(MarkerFarmplay);
    Call(s.SaveFarmplay, stream);
    stream.WriteInt(MarkerTutorial);
    Call(s.SaveTutorial, stream);
    stream.WriteInt(MarkerLevelMessages);
    Call(s.SaveLevelMessages, stream);
    stream.WriteInt(MarkerEnd);
}

void TSaveGame::LoadGameplay(plat::ByteReader& stream) {
    try {
        LoadSections(stream);
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("saved game ends early");
    }
}

void TSaveGame::LoadSections(plat::ByteReader& stream) {
    const TGameplaySections& s = GameplaySections();
    LoadingSaveGame = 1;
    if (s.InitFarmplay) s.InitFarmplay();
    GameProgress.Load(&stream);
    if (!HasLevelSections(GameProgress)) return;
    ExpectMarker(stream, MarkerLevelProgress, "f1");
    LevelData = std::make_shared<TLevelData>();
    LevelData->Clear();
    if (s.LevelEntryAt && s.LoadLevel) {
        const std::string level = s.LevelEntryAt(GameProgress.ScreenListIndex);
        if (!level.empty()) s.LoadLevel(*LevelData, level);
    }
    if (!LevelProgress) LevelProgress = std::make_shared<TLevelProgress>();
    LevelProgress->Load(&stream);
    ExpectMarker(stream, MarkerPlayer, "f2");
    if (stream.ReadInt() == 1) Call(s.LoadPlayer, stream);
    ExpectMarker(stream, MarkerMap, "f3");
    Call(s.LoadMap, stream);
    ExpectMarker(stream, MarkerFarmplay, "f4");
    Call(s.LoadFarmplay, stream);
    ExpectMarker(stream, MarkerTutorial, "f5");
    Call(s.LoadTutorial, stream);
    ExpectMarker(stream, MarkerLevelMessages, "f6");
    Call(s.LoadLevelMessages, stream);
    ExpectMarker(stream, MarkerEnd, "f7");
}

TLevelData* CurrentLevelData() {
    if (!CurrentSaveData || !CurrentSaveData->savegame) return nullptr;
    return CurrentSaveData->savegame->LevelData.get();
}
