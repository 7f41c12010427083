/*
 * Keeps the current player and switches from one to another. PlayerSelect ties the parts together:
 * it settles the spelling against ListProfiles, creates a profile with cleared save data, attaches
 * the file hooks, makes it current and then loads it. CurrentPlayer and CurrentSaveData belong
 * together, so change them through the two setters, which keep both on one save data object.
 */
#include "core/profile.h"

#include "core/profile_files.h"
#include "core/progress_hooks.h"
#include "framework/game.h"
#include "platform/files.h"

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
    // Copied before the move below, which leaves data empty.
    if (CurrentPlayer) CurrentPlayer->savedata = data;
    CurrentSaveData = std::move(data);
}

int PlayerNameCheck(const std::string& name, std::string& message) {
    // A name of blanks alone needs this test, as IsValidProfileName accepts spaces.
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos || !IsValidProfileName(name)) {
        message = ProgressHooks().FindGameText ? ProgressHooks().FindGameText("Name Error") : "Name Error";
        return -1;
    }
    message.clear();
    return 1;
}

std::optional<std::vector<std::string>> ListProfiles() {
    if (!Game) return std::vector<std::string>{};
    const std::string folder = Game->ProfilePath;
    if (plat::FileType(folder) != plat::FileKind::Folder) return std::vector<std::string>{};
    if (!plat::FolderListable(folder)) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : plat::ListFolder(folder)) {
        if (entry.kind != plat::FileKind::File) continue;
        if (plat::ExtractExt(entry.name) != "dat") continue;
        const std::string name = plat::StripExt(entry.name);
        if (IsValidProfileName(name)) names.push_back(name);
    }
    return names;
}

namespace {
// Bytes from 0x80 up stay as they are, so accented letters in UTF-8 must match exactly.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}
} // namespace

void PlayerSelect(const std::string& typed) {
    std::string name = typed;
    if (auto existing = ListProfiles()) {
        // With "Anna" on disk, typing "ANNA" selects "Anna". If the folder cannot be listed, the
        // typed spelling stands.
        for (const auto& n : *existing)
            if (n != name && LowerAscii(n) == LowerAscii(name)) name = n;
    }
    if (Game) Game->ProfileName = name;
    SetCurrentPlayer(nullptr);
    auto profile = MVProfile::Create(name);
    // A name that could not be a file name gets a profile that touches no file.
    if (IsValidProfileName(name)) {
        profile->SaveFunction = SaveGameFiles;
        profile->LoadFunction = LoadGameFiles;
    }
    // Must come before Load: LoadGameFiles works on CurrentPlayer and returns at once when there
    // is none.
    SetCurrentPlayer(profile);
    profile->Load();
    if (Game) Game->IniUpdate(1);
}
