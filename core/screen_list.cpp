/*
 * Turns the text of "main.ini" into a list of typed entries and maps a position in that list to a
 * description of the next screen. Loading replaces the list; DecideNextScreen then reads it,
 * shifts CurrentScreen into PreviousScreen and may move the player's ScreenListIndex. It only
 * fills in a TScreenChange, which SetNextScreen hands to the campaign hook to carry out. A list
 * must be loaded first, otherwise each decision comes back as Kind::None.
 */
#include "core/screen_list.h"

#include "core/campaign_hook.h"
#include "core/game_progress.h"
#include "core/lenient_number.h"
#include "core/progress_hooks.h"
#include "core/text_format.h"
#include "framework/text_lines.h"

namespace {

// Blank lines inside the text stay as empty strings, but a final newline adds no extra line:
// "V1\r\nMAP=1\r\n" gives "V1" and "MAP=1".
std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line;
        for (char c : text.substr(start, end - start)) {
            if (c != '\r') line.push_back(c);
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The 0 for an unknown word matches no SCREENTYPE constant, and LoadListText relies on it to skip
// the line. END is matched there instead, as it carries no value.
int TypeOf(std::string_view name) {
    const std::string type = StringToUpper(name);
    if (type == "COMIC") return TCurrentScreen::SCREENTYPE_COMIC;
    if (type == "LEVEL") return TCurrentScreen::SCREENTYPE_LEVEL;
    if (type == "BONUS") return TCurrentScreen::SCREENTYPE_BONUS;
    if (type == "MAP") return TCurrentScreen::SCREENTYPE_MAP;
    return 0;
}

std::shared_ptr<TCurrentScreen> Entry(int type, std::string value) {
    auto e = std::make_shared<TCurrentScreen>();
    e->ScreenType = type;
    e->ScreenValue = std::move(value);
    return e;
}

} // namespace

int TScreenList::LoadList(const PakTextSource& pak, const std::string& levelDataPath) {
    std::optional<std::string> text;
    if (pak) text = pak("main.ini");
    if (!text) {
        const std::string path = levelDataPath + "main.ini";
        throw TextFileError("Could not read file '" + path + "'", path);
    }
    LoadListText(*text);
    return 1;
}

void TScreenList::LoadListText(std::string_view text) {
    const std::vector<std::string> lines = TextLines(text);
    // The old list is dropped before the version is checked, so a text with another first line
    // leaves a list that is present but empty.
    List.emplace();
    ListVersion = lines.empty() ? std::string() : lines[0];
    if (ListVersion != "V1") return;
    List->push_back(Entry(TCurrentScreen::SCREENTYPE_VERSION, "V1"));
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> parts = SplitByEquals(lines[i]);
        if (parts.size() >= 2) {
            // Skipped lines take no index, so adding or removing a valid line shifts the entries
            // that saved positions point to. Parts after a second '=' are ignored.
            if (const int type = TypeOf(parts[0])) List->push_back(Entry(type, std::string(parts[1])));
        } else if (parts.size() == 1 && StringToUpper(parts[0]) == "END") {
            List->push_back(Entry(TCurrentScreen::SCREENTYPE_END, ""));
        }
    }
}

const TCurrentScreen* TScreenList::EntryAt(int index) const {
    if (!List || index < 0 || size_t(index) >= List->size()) return nullptr;
    return (*List)[size_t(index)].get();
}

TScreenChange TScreenList::DecideNextScreen(int index, TGameProgress& progress) {
    TScreenChange change;
    if (!List) return change;
    // Only entry 0 is a version entry; the bound keeps a strange list finite.
    for (size_t hops = 0; hops <= List->size(); ++hops) {
        // With index and ScreenListIndex both 0, one hop makes both 1. The new index is taken from
        // the progress, so callers should pass the player's own position.
        const TCurrentScreen* e = EntryAt(index);
        if (!e || e->ScreenType != TCurrentScreen::SCREENTYPE_VERSION) break;
        progress.ScreenListIndex += 1;
        index = progress.ScreenListIndex;
    }
    if (!EntryAt(index)) return change;
    const std::shared_ptr<TCurrentScreen>& entry = (*List)[size_t(index)];
    if (entry->ScreenType == TCurrentScreen::SCREENTYPE_VERSION) return change;
    // Reached only for a usable entry, so a position outside the list leaves both screens as they
    // were.
    PreviousScreen = CurrentScreen;
    CurrentScreen = entry;

    if (entry->ScreenType == TCurrentScreen::SCREENTYPE_LEVEL) {
        change.kind = TScreenChange::Kind::StartLevel;
        change.levelName = entry->ScreenValue;
        return change;
    }
    change.kind = TScreenChange::Kind::ChangeScreen;
    // PreviousScreen was set just above, so this tests the screen being left, not the one being
    // entered.
    if (PreviousScreen && PreviousScreen->ScreenType == TCurrentScreen::SCREENTYPE_LEVEL)
        change.musicFadeOutMs = DefaultFadeLength;
    change.value = LenientToInt(entry->ScreenValue);
    switch (entry->ScreenType) {
    case TCurrentScreen::SCREENTYPE_COMIC:
        change.destination = TScreenChange::Destination::ComicStripScreen;
        change.comicReturnScreen = ComicReturnNextScreen;
        break;
    case TCurrentScreen::SCREENTYPE_BONUS:
        change.destination = TScreenChange::Destination::BonusGameScreen;
        break;
    case TCurrentScreen::SCREENTYPE_MAP:
        change.destination = TScreenChange::Destination::MapScreen;
        if (change.value <= 2) change.counterReset = TTrophyCounterReset::ChapterMap;
        change.mapMoney = progress.Score;
        break;
    case TCurrentScreen::SCREENTYPE_END:
        change.destination = TScreenChange::Destination::GameTitleScreen;
        // The stored position goes back to 6 while CurrentScreen stays on the end entry.
        progress.ScreenListIndex = EndScreenListIndex;
        change.counterReset = TTrophyCounterReset::CampaignEnd;
        break;
    default:
        change.kind = TScreenChange::Kind::None;
        break;
    }
    return change;
}

std::string TScreenList::GetCurrentLevelNo() const {
    if (CurrentScreen && CurrentScreen->ScreenType == TCurrentScreen::SCREENTYPE_LEVEL)
        return CurrentScreen->ScreenValue;
    return "";
}

// Without a player it returns before deciding, so PreviousScreen and CurrentScreen stay untouched.
void TScreenList::SetNextScreen(int index) {
    TGameProgress* progress =
        ProgressHooks().CurrentGameProgress ? ProgressHooks().CurrentGameProgress() : nullptr;
    if (!progress) return;
    ApplyCampaignScreenChange(DecideNextScreen(index, *progress));
}
