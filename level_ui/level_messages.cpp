/*
 * Shows the tutorial and event messages of a level, one window at a time. Messages come from three
 * sides: CheckStartupMessage, LogicIngameMessage polling for things not yet bought, and StartEvent
 * for one-time events. They go through ShowMessageWindow, which opens the shared window or queues
 * the message. Opening the window puts the farm into its message state; Hide takes it out again,
 * restarts the reminder timer if asked and opens the next queued message. Save and Load keep the
 * flags of the hints already shown.
 */
#include "level_ui/level_messages.h"

#include "core/corrupt_save.h"
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/save_data.h"
#include "core/ui_helpers.h"
#include "core/ui_state.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/map_object.h"
#include "farm/sheep.h"
#include "framework/game.h"
#include "level_ui/gui_draw.h"
#include "level_ui/shop.h"
#include "platform/input.h"

#include <cstdio>

using gui::Catalogue;

namespace {

constexpr int kModeExpert = 2, kModeFree = 3, kModeExtra = 4;

// The levels with a start message, by chapter.
constexpr std::array<std::array<int, 5>, 8> kStartMessages = {{{0, 0, 1, 0, 0},
                                                               {1, 1, 1, 1, 1},
                                                               {1, 1, 1, 1, 1},
                                                               {1, 1, 1, 1, 1},
                                                               {1, 1, 1, 1, 1},
                                                               {1, 0, 1, 0, 0},
                                                               {1, 0, 1, 0, 0},
                                                               {1, 1, 1, 0, 0}}};

struct TStartPicture {
    int chapter, level;
    MVImagePtr TImages::*image;
    int y;
};
// Each level flagged in kStartMessages has an entry here. A level without one would get no picture
// and a y of 384.
constexpr TStartPicture kStartPictures[] = {
    {1, 3, &TImages::tips11, 351}, {2, 1, &TImages::tips12, 351}, {2, 2, &TImages::tips3, 351},
    {2, 3, &TImages::tips13, 351}, {2, 4, &TImages::tips4, 327},  {2, 5, &TImages::tips30, 351},
    {3, 1, &TImages::tips17, 351}, {3, 2, &TImages::tips44, 351}, {3, 3, &TImages::tips18, 351},
    {3, 4, &TImages::tips14, 364}, {3, 5, &TImages::tips29, 351}, {4, 1, &TImages::tips20, 351},
    {4, 2, &TImages::tips19, 351}, {4, 3, &TImages::tips10, 327}, {4, 4, &TImages::tips15, 364},
    {4, 5, &TImages::tips5, 351},  {5, 1, &TImages::tips21, 351}, {5, 2, &TImages::tips34, 351},
    {5, 3, &TImages::tips16, 364}, {5, 4, &TImages::tips35, 351}, {5, 5, &TImages::tips6, 339},
    {6, 1, &TImages::tips9, 351},  {6, 3, &TImages::tips33, 377}, {7, 1, &TImages::tips41, 340},
    {7, 3, &TImages::tips32, 377}, {8, 1, &TImages::tips31, 351}, {8, 2, &TImages::tips10, 351},
    {8, 3, &TImages::tips35, 351}};

// The "bought" hints: a seed (crop number) or a map object type to buy.
struct TBoughtRule {
    // item means two things: with seed set it is an index into numCrops, otherwise an object type
    // to count on the map. check is the flag that marks the rule as done.
    int chapter, level;
    bool seed;
    int check, item;
    MVImagePtr TImages::*image;
    const char* key;
};
// No level appears twice. The rules share one WaitBuyAnimation, so two rules on the same level
// would run on the same timer and disturb each other.
constexpr TBoughtRule kBoughtRules[] = {
    {1, 3, true, TLevelMessages::CHECK_BOUGHT_WHEAT, 3, &TImages::tips11, "Ingame #11"},
    {2, 1, false, TLevelMessages::CHECK_BOUGHT_SHEEP, objTypeSheep, &TImages::tips12, "Ingame #1"},
    {2, 3, false, TLevelMessages::CHECK_BOUGHT_PEACOCK, objTypePeacock, &TImages::tips13, "Ingame #5"},
    {3, 1, false, TLevelMessages::CHECK_BOUGHT_SWEATER, objTypeSweaterMaker, &TImages::tips17, "Ingame #8"},
    {3, 3, false, TLevelMessages::CHECK_BOUGHT_COW, objTypeCow, &TImages::tips18, "Ingame #3"},
    {3, 4, true, TLevelMessages::CHECK_BOUGHT_CORN, 4, &TImages::tips14, "Ingame #12"},
    {4, 2, false, TLevelMessages::CHECK_BOUGHT_CHICKEN, objTypeChicken, &TImages::tips19, "Ingame #4"},
    {4, 4, true, TLevelMessages::CHECK_BOUGHT_STRAWBERRY, 5, &TImages::tips15, "Ingame #13"},
    {5, 1, false, TLevelMessages::CHECK_BOUGHT_PIE, objTypePieMaker, &TImages::tips21, "Ingame #7"},
    {5, 3, true, TLevelMessages::CHECK_BOUGHT_WATERMELON, 6, &TImages::tips16, "Ingame #14"},
    {6, 1, false, TLevelMessages::CHECK_BOUGHT_ICECREAM, objTypeIceCreamMaker, &TImages::tips9, "Ingame #6"},
    {7, 1, false, TLevelMessages::CHECK_BOUGHT_CAULDRON, objTypeCaldron, &TImages::tips8, "Ingame #10"},
};
constexpr int kBoughtHintY = 329; // 384 - 55

// The one-time hints of checks 14-37: text key, picture, y, window type.
struct TEventHint {
    const char* key;
    MVImagePtr TImages::*image; // nullptr: none
    int y, type;
};
constexpr int kFirstEventCheck = 14;
// The place in the table is the check number less 14, so check 15 finds the second entry. The
// assertion below guards the length but not the order.
constexpr TEventHint kEventHints[] = {
    {"Ingame #15", &TImages::tips22, 317, 1}, {"Ingame #16", &TImages::tips22, 317, 1},
    {"Ingame #17", &TImages::tips38, 317, 1}, {"Ingame #18", &TImages::tips27, 317, 1},
    {"Ingame #19", &TImages::tips39, 317, 1}, {"Ingame #20", &TImages::tips37, 329, 1},
    {"Ingame #21", &TImages::tips19, 317, 1}, {"Ingame #22", &TImages::tips19, 317, 1},
    {"Ingame #23", &TImages::tips12, 329, 1}, {"Ingame #24", &TImages::tips9, 329, 1},
    {"Ingame #25", &TImages::tips9, 329, 1},  {"Ingame #26", &TImages::tips26, 329, 1},
    {"Ingame #27", &TImages::tips25, 317, 1}, {"Ingame #28", &TImages::tips24, 329, 1},
    {"Ingame #29", &TImages::tips28, 329, 1}, {"Ingame #30", nullptr, 329, 1},
    {"Ingame #31", &TImages::tips34, 317, 1}, {"Ingame #32", &TImages::tips32, 329, 1},
    {"Ingame #33", &TImages::tips31, 329, 1}, {"Ingame #34", &TImages::tips12, 317, 1},
    {"Ingame #35", &TImages::tips22, 317, 1}, {"Ingame #36", &TImages::tips40, 311, 1},
    {"Ingame #37", &TImages::tips42, 317, 1}, {"Ingame #38", &TImages::tips43, 351, 0},
};
static_assert(std::size(kEventHints) == TLevelMessages::CHECKS_COUNT - kFirstEventCheck);

int Mode() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

// Without save data Mode gives -1, which passes as a mode with hints.
bool HintMode() {
    const int mode = Mode();
    return mode != kModeExpert && mode != kModeFree && mode != kModeExtra;
}

std::string Tip(const std::string& key) {
    return TipsText ? TipsText->FindString(key) : std::string();
}

TFarmplay* Farm() {
    return GamePlay ? GamePlay->farmplay.get() : nullptr;
}

} // namespace

void TLevelMessages::Init() {
    HasLevelStartMessage = kStartMessages;
}

int TLevelMessages::HasStartMessage(int chapter, int level) const {
    if (chapter < 1 || chapter > 8 || level < 1 || level > 5) return 0;
    return HasLevelStartMessage[size_t(chapter - 1)][size_t(level - 1)];
}

// The order, check flags first and the all-shown flag last, is the one Load reads, and a change of
// CHECKS_COUNT changes the length of the section.
void TLevelMessages::Save(plat::ByteWriter* stream) const {
    if (!stream) return;
    for (int shown : HasShownIngameMessage)
        stream->WriteInt(shown);
    stream->WriteInt(HasShownAllIngameMessages);
}

// Reads into locals and stores them after the checks, so a short or bad section throws and leaves
// the object as it was. Flags other than 0 and 1 are refused. A null stream changes nothing.
void TLevelMessages::Load(plat::ByteReader* stream) {
    if (!stream) return;
    std::array<int, CHECKS_COUNT> shown{};
    int all = 0;
    try {
        for (int& s : shown)
            s = stream->ReadInt();
        all = stream->ReadInt();
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("level messages: short section");
    }
    for (int s : shown)
        if (s != 0 && s != 1) throw TCorruptSaveGame("level messages: bad check flag");
    if (all != 0 && all != 1) throw TCorruptSaveGame("level messages: bad all-shown flag");
    HasShownIngameMessage = shown;
    HasShownAllIngameMessages = all;
}

// Returns the first check not yet shown, or CHECKS_COUNT. In that last case it also sets the flag
// that turns off further hints.
int TLevelMessages::AreAllChecksShown() {
    for (int i = 0; i < CHECKS_COUNT; ++i)
        if (!HasShownIngameMessage[size_t(i)]) return i;
    HasShownAllIngameMessages = 1;
    return CHECKS_COUNT;
}

void TLevelMessages::CheckStartupMessage() {
    if (!CurrentSaveData) return;
    TSaveData& save = *CurrentSaveData;
    if (save.gameType == kModeFree) {
        ShowMessageWindow(0, nullptr, Tip("Startup Freemode"), 384, -1);
        return;
    }
    const TGameProgress* progress = CurrentGameProgress();
    if (!progress) return;
    const int c = progress->CurrentChapter, l = progress->CurrentLevel;
    if (!HasStartMessage(c, l)) return;
    // Levels 5-4 and 8-3 are where the two modes get unlocked, and their message is skipped once
    // that has happened. This has to be read before the flags are set below, or those two messages
    // would not appear at all.
    const bool seen =
        (c == 5 && l == 4 && save.unlockedExpertMode) || (c == 8 && l == 3 && save.unlockedFreeMode);
    if (!seen)
        ShowMessageWindow(0, GetStartupMessageImage(c, l),
                          Tip("Startup #" + std::to_string(c) + std::to_string(l)),
                          GetStartupMessageImageLocationY(c, l), -1);
    // Chapter 5 from level 4 on, or a later chapter, unlocks expert mode; 8-3 does the same for
    // free mode. Levels without a start message return earlier and do not get here.
    if (c > 5 || (c == 5 && l > 3)) save.unlockedExpertMode = 1;
    if (c > 8 || (c == 8 && l > 2)) save.unlockedFreeMode = 1;
}

MVImagePtr TLevelMessages::GetStartupMessageImage(int chapter, int level) const {
    for (const TStartPicture& p : kStartPictures)
        if (p.chapter == chapter && p.level == level) return Catalogue(p.image);
    return nullptr;
}

int TLevelMessages::GetStartupMessageImageLocationY(int chapter, int level) const {
    for (const TStartPicture& p : kStartPictures)
        if (p.chapter == chapter && p.level == level) return p.y;
    return 384;
}

void TLevelMessages::Draw() {
    if (MessageWindow && MessageWindow->Active) MessageWindow->Draw();
}

// One thing happens per step: an open window takes it, then a waiting message if the farm plays,
// and after that the reminders. The queue is served whatever the mode, the reminders in hint modes
// alone.
void TLevelMessages::Logic() {
    if (MessageWindow && MessageWindow->Active) {
        MessageWindow->Logic();
        return;
    }
    // Hints that came while the farm was busy (a broom being placed) open once
    // it plays again.
    TFarmplay* farm = Farm();
    if (!MessageQueue.empty() && farm && farm->farmState == TFarmplay::farmStatePlaying) {
        CheckQueue();
        return;
    }
    if (HintMode()) LogicIngameMessage();
}

void TLevelMessages::LogicIngameMessage() {
    TFarmplay* farm = Farm();
    const TGameProgress* progress = CurrentGameProgress();
    if (HasShownAllIngameMessages || !farm || !progress || farm->farmState != TFarmplay::farmStatePlaying)
        return;
    const int c = progress->CurrentChapter, l = progress->CurrentLevel;
    for (const TBoughtRule& rule : kBoughtRules) {
        if (rule.chapter != c || rule.level != l) continue;
        if (rule.seed)
            IngameMessageBoughtSeedCheck(rule.check, MESSAGE_WAIT_TIME, rule.item, 1, Catalogue(rule.image),
                                         rule.key, kBoughtHintY);
        else
            IngameMessageBoughtCheck(rule.check, MESSAGE_WAIT_TIME, rule.item, 1, Catalogue(rule.image),
                                     rule.key, kBoughtHintY);
    }
    // Once the sheep is bought: a word on feeding when no sheep eats.
    if (c == 2 && l == 1 && HasShownIngameMessage[CHECK_BOUGHT_SHEEP] &&
        !HasShownIngameMessage[CHECK_FEED_SHEEP] && !(MessageWindow && MessageWindow->Active)) {
        // The sheep rule dropped its timer when the purchase was seen, so this call starts a fresh
        // one of 5000. The player gets that long before the sheep are looked at.
        if (!IngameMessageWaitBuy(5000)) return;
        bool eating = false;
        if (farm->map)
            for (const auto& [key, object] : farm->map->GetObjectList(objTypeSheep))
                if (const auto* sheep = dynamic_cast<const TSheep*>(object.get()))
                    eating = eating || sheep->currentlyEaten + sheep->supplyWheat > 0;
        if (!eating)
            ShowMessageWindow(1, Catalogue(&TImages::tips12), Tip("Ingame #2"), kBoughtHintY,
                              CHECK_FEED_SHEEP);
        // Set even when a sheep has food, so the look at the sheep is taken once.
        HasShownIngameMessage[CHECK_FEED_SHEEP] = 1;
        WaitBuyAnimation.reset();
    }
}

// Returns 1 once the wait is over and 0 before that. The first call creates and starts the timer,
// and waitMs counts for that call alone. While HasRestartedWaitBuyAnimation is 0 the timer is not
// advanced, which lasts until Hide restarts it.
int TLevelMessages::IngameMessageWaitBuy(int waitMs) {
    if (!WaitBuyAnimation) {
        WaitBuyAnimation = TAnimation::Create(float(waitMs));
        WaitBuyAnimation->Start();
        HasRestartedWaitBuyAnimation = 1;
        return 0;
    }
    if (!HasRestartedWaitBuyAnimation) return 0;
    WaitBuyAnimation->Manage();
    return WaitBuyAnimation->Active ? 0 : 1;
}

// Reminds the player to get a seed. If the stock is not 0 when the wait ends, the check is done
// and the timer is dropped. Otherwise the window opens and the check stays unmarked, so the
// reminder returns after another full wait until the seed is there.
void TLevelMessages::IngameMessageBoughtSeedCheck(int check, int waitMs, int crop, int windowType,
                                                  const MVImagePtr& image, const std::string& key, int y) {
    if (HasShownIngameMessage[size_t(check)] || (MessageWindow && MessageWindow->Active)) return;
    if (!IngameMessageWaitBuy(waitMs)) return;
    const TGameProgress* progress = CurrentGameProgress();
    const bool has = progress && crop >= 1 && crop < int(progress->numCrops.size()) &&
                     progress->numCrops[size_t(crop)] != 0;
    if (has) {
        HasShownIngameMessage[size_t(check)] = 1;
        WaitBuyAnimation.reset();
        return;
    }
    ShowMessageWindow(windowType, image, Tip(key), y, check);
    // Asks Hide to start the timer again and holds it until then, so the time spent reading does
    // not count towards the next wait.
    RestartWaitBuyAnimation = 1;
    HasRestartedWaitBuyAnimation = 0;
}

// Same cycle as the seed check, but it asks the map for an object of the type. Without a farm or a
// map the object counts as not bought.
void TLevelMessages::IngameMessageBoughtCheck(int check, int waitMs, int objType, int windowType,
                                              const MVImagePtr& image, const std::string& key, int y) {
    if (HasShownIngameMessage[size_t(check)] || (MessageWindow && MessageWindow->Active)) return;
    if (!IngameMessageWaitBuy(waitMs)) return;
    TFarmplay* farm = Farm();
    if (farm && farm->map && farm->map->GetObjectCount(objType) > 0) {
        HasShownIngameMessage[size_t(check)] = 1;
        WaitBuyAnimation.reset();
        return;
    }
    ShowMessageWindow(windowType, image, Tip(key), y, check);
    RestartWaitBuyAnimation = 1;
    HasRestartedWaitBuyAnimation = 0;
}

// Events are logged before the other tests, so EventLog also gets those that show nothing. Checks
// below 14 have no entry in kEventHints and open no window from here.
void TLevelMessages::StartEvent(int check) {
    if (EventLog) EventLog->push_back(check);
    if (!HintMode() || HasShownAllIngameMessages) return;
    if (check < 0 || check >= CHECKS_COUNT || HasShownIngameMessage[size_t(check)]) return;
    if (check >= kFirstEventCheck) {
        const TEventHint& hint = kEventHints[size_t(check - kFirstEventCheck)];
        ShowMessageWindow(hint.type, hint.image ? Catalogue(hint.image) : nullptr, Tip(hint.key), hint.y,
                          check);
        // Marked at once, even if the message merely went into the queue, so a repeat of the event
        // does not queue it twice.
        HasShownIngameMessage[size_t(check)] = 1;
    }
    AreAllChecksShown();
}

// The text up to the first line break is the header and the rest the body: of three lines, the
// body keeps the second and third. An open window is not replaced; the message waits in the queue
// instead.
void TLevelMessages::ShowMessageWindow(int windowType, const MVImagePtr& image, const std::string& text,
                                       int y, int index) {
    if (MessageWindow && MessageWindow->Active) {
        MessageQueue.push_back({index, windowType, image, text, y});
        return;
    }
    std::string header, body;
    const size_t br = text.find("\r\n");
    if (br == std::string::npos) {
        header = text;
    } else {
        header = text.substr(0, br);
        body = text.substr(br + 2);
    }
    if (!MessageWindow) {
        MessageWindow = std::make_shared<TMessageWindow>();
        MessageWindow->Load();
    }
    TMessageWindow& w = *MessageWindow;
    // The fields have to be filled before Show, which reads MessageType to place the button.
    w.MessageIndex = index;
    w.MessageType = windowType;
    w.MessageImage = image;
    w.MessageText = body;
    w.MessageHeader = header;
    w.MessagePositionY = y;
    w.Show(1);
}

void TLevelMessages::CheckQueue() {
    if (MessageQueue.empty()) return;
    // Copied, since pop_front destroys the front item.
    TMessageQueueItem item = MessageQueue.front();
    MessageQueue.pop_front();
    ShowMessageWindow(item.TheType, item.TheImage, item.TheText, item.TheY, item.TheIndex);
}

// --- TMessageWindow ---------------------------------------------------------------

void TMessageWindow::Load() {
    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    if (TButtonPtr ok = Menu->AddNew("ok", "okMO", "ok")) {
        ok->OKButton = 1;
        ok->ScaleOnMOMax = 1.15f;
    }
    Menu->MakeRow(15);
    Menu->SetY(510);
    Active = 0;
}

void TMessageWindow::Kill() {
    if (Menu) Menu->Kill();
    Menu.reset();
}

// Escape closes the window just as the ok button does, and the menu is not run in that step.
int TMessageWindow::Logic() {
    if (KeyHitChecked(plat::vk::Escape) > 0) {
        if (Game) Game->EscapeSoundPlay();
        Hide();
        return 1;
    }
    LogicWindow();
    return 1;
}

void TMessageWindow::LogicWindow() {
    if (!Menu) return;
    Menu->Manage(0, 0);
    if (Menu->Clicked("ok")) Hide();
}

void TMessageWindow::Show(int) {
    Active = 1;
    if (TFarmplay* farm = Farm()) farm->farmState = TFarmplay::farmStateShowingMessage;
    if (SharedState) SharedState->disableButtons = 1;
    if (Menu) {
        // Clicks and keys from before the window opened are cleared, or the click that caused the
        // message might also close it.
        Menu->ManageNoSound(0, 0);
        for (const TButtonPtr& b : Menu->buttons)
            b->ClearClick();
    }
    plat::FlushInput();
    if (Menu) Menu->SetY(MessageType == 1 ? 475 : 510);
}

// Closes the window and gives control back in a fixed order: the farm state and buttons first,
// then the reminder timer, then the queue. A queued message reopens this same window and puts the
// farm into the message state again, so CheckQueue has to come last.
void TMessageWindow::Hide() {
    Active = 0;
    if (TFarmplay* farm = Farm())
        farm->farmState =
            GamePlay->spellbook.Active ? TFarmplay::farmStateSpellbook : TFarmplay::farmStatePlaying;
    if (SharedState) {
        // Back over the open spell book, the tool bar stays shut as the book has it.
        SharedState->disableButtons = GamePlay && GamePlay->spellbook.Active ? 1 : 0;
        SharedState->hasJustMadeSelection = 1;
    }
    plat::FlushInput();
    TLevelMessages* messages = LevelMessages;
    if (!messages) return;
    if (messages->RestartWaitBuyAnimation) {
        messages->HasRestartedWaitBuyAnimation = 1;
        messages->RestartWaitBuyAnimation = 0;
        if (messages->WaitBuyAnimation) messages->WaitBuyAnimation->Start();
    }
    // The broom is bought first: its placing holds the farm, and queued hints
    // open once the farm plays again.
    if (MessageIndex == TLevelMessages::CHECK_BROOM_BOUGHTNOW && GamePlay) {
        // Cleared before the purchase, so closing the window again does not repeat it. If the farm
        // is not playing afterwards, the queue is left to TLevelMessages::Logic.
        MessageIndex = -1;
        GamePlay->FarmShop.BoughtBroom();
        if (Farm() && Farm()->farmState != TFarmplay::farmStatePlaying) return;
    }
    messages->CheckQueue();
}

void TMessageWindow::Draw() {
    if (!Active) return;
    DrawWindow();
}

void TMessageWindow::DrawWindow() {
    DrawWindowBackground();
    DrawMessage();
    if (Menu) Menu->Draw(0, 0);
}

// A type other than 0 and 1 gets neither background nor text.
void TMessageWindow::DrawWindowBackground() {
    if (MessageType == 0) {
        gui::DrawPic("backgroundPopup", Catalogue(&TImages::backgroundPopup), 512, 384);
        gui::DrawPic("banner", Catalogue(&TImages::banner), 512, 200);
    } else if (MessageType == 1) {
        gui::DrawPic("backgroundPopup2", Catalogue(&TImages::backgroundPopup2), 512, 384);
    }
}

void TMessageWindow::DrawMessage() {
    if (MessageType != 0 && MessageType != 1) return;
    const float headerY = MessageType == 0 ? 174 : 214;
    const float bodyY = MessageType == 0 ? 225 : 257;
    if (MessageImage) gui::DrawPic("message:image", MessageImage, 512, float(MessagePositionY));
    gui::DrawText(MessageHeader, 512, headerY, Font25b.get(), 1, 1);
    // The dark colour is for the body, so it is set after the header is drawn and put back to
    // white at the end.
    gui::Colour(55, 0, 0);
    float y = bodyY;
    for (const std::string& line : SplitTextLines(MessageText)) {
        gui::DrawText(line, 512, y, Font20.get(), 1);
        y += TEXT_BLOCK_LINE_HEIGHT;
    }
    gui::Colour(255, 255, 255);
}
