/*
 * Keeps a ranked score list in memory and moves it to and from its file. Create must come first,
 * because it sets the path that Load and Save use. Insert and GetPosition rely on Entries being
 * ordered best first; Add simply appends and leaves that order to its caller.
 */
#include "core/high_scores.h"

#include "core/game_globals.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "platform/files.h"

#include <algorithm>

namespace {
std::string FindGameText(const std::string& key) {
    return GameText ? GameText->FindString(key) : std::string();
}
} // namespace

void TZindleFarmHighScoreList::Create(const std::string& name, int maxNameLength) {
    Entries.clear();
    // Without a Game the path has no folder part.
    filepath = (Game ? Game->ProfilePath : std::string()) + name + ".hsdat";
    MaxNameLength = maxNameLength;
}

void TZindleFarmHighScoreList::Load() {
    Entries.clear();
    const auto bytes = plat::ReadFileBytes(filepath);
    if (!bytes) {
        CreateDefault();
        return;
    }
    // Entries keep the file's order, and Decode has already limited them to numPositions.
    for (TZindleFarmHighScore& e : Decode(*bytes))
        Add(e.Name, e.Score);
}

void TZindleFarmHighScoreList::Save() const {
    if (!plat::WriteFileAtomic(filepath, Encode(Entries)))
        FatalError(FindGameText("Failed Save File") + filepath, 1);
}

void TZindleFarmHighScoreList::CreateDefault() {
    // Nothing is cleared here, so the list should be empty on entry, as it is when Load calls.
    for (int i = 1; i <= numPositions; ++i)
        Add(FindGameText("Highscore Name " + std::to_string(i)), 0);
    Save();
}

void TZindleFarmHighScoreList::Add(const std::string& name, int score) {
    Entries.push_back({name, score});
}

int TZindleFarmHighScoreList::Insert(const std::string& name, int score) {
    auto lower = std::find_if(Entries.begin(), Entries.end(), [&](const auto& e) { return e.Score < score; });
    // A full table with no lower score refuses the newcomer; a shorter one takes it at the end.
    if (lower == Entries.end() && Entries.size() >= size_t(numPositions)) return 0;
    // Before the first lower score, so that an equal score goes after.
    Entries.insert(lower, {name, score});
    while (Entries.size() > size_t(numPositions))
        Entries.pop_back();
    return 1;
}

// Counts past equal scores just as Insert does: with 90, 50, 20 a score of 50 gets place 3. Ten
// entries at or above the score give 11, reported as 0.
int TZindleFarmHighScoreList::GetPosition(int score) const {
    int place = 1;
    for (const auto& e : Entries) {
        if (e.Score < score) break;
        ++place;
    }
    return place <= numPositions ? place : 0;
}
