/*
 * Runs a cycle of timed delivery orders as a state machine, with a money ranking beside it. Logic
 * and Draw both switch on questState: a countdown ends in a random quest, an envelope offers it,
 * the player accepts or refuses, and delivery or an expired clock leads to a result message.
 * HarvestedItem feeds the running quest, or sells the item when the quest does not need it. Sales
 * and rewards raise farmWorth, and CheckPemmyRanking may then interrupt any state with the
 * new-rank window, which returns to previousQuestState. Save and Load must keep the same field
 * order.
 */
#include "level_ui/side_quest.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/text_format.h"
#include "core/ui_helpers.h"
#include "core/ui_state.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "framework/text_lines.h"
#include "level_ui/game_gui.h"
#include "level_ui/gui_draw.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>

using namespace gui;

// index: product code, cap, seconds a unit, object type needed, icon.
const std::array<TQuestGood, TQuest::NumKinds> TQuest::Goods = {{
    {1, 40, 4, 0, &TImages::iconFlowers},
    {2, 30, 5, 0, &TImages::iconOranges},
    {5, 30, 5, 0, &TImages::iconWheat},
    {6, 20, 5, 0, &TImages::iconCorn},
    {3, 20, 6, 0, &TImages::iconStrawberries},
    {4, 16, 6, 0, &TImages::iconWatermelon},
    {9, 10, 35, 4, &TImages::iconWool},
    {8, 10, 35, 3, &TImages::iconMilk},
    {10, 8, 55, 5, &TImages::iconEggs},
    {7, 10, 30, 18, &TImages::iconFeather},
    {12, 8, 65, 6, &TImages::iconSweater},
    {11, 8, 70, 8, &TImages::iconPie},
    {13, 8, 60, 7, &TImages::iconIceCream},
    {101, 10, 25, 14, &TImages::iconBigFlowers},
    {102, 10, 25, 14, &TImages::iconBigOranges},
    {105, 10, 25, 14, &TImages::iconBigWheat},
    {106, 10, 25, 14, &TImages::iconBigCorn},
    {103, 8, 27, 14, &TImages::iconBigStrawberries},
    {104, 8, 27, 14, &TImages::iconBigWatermelon},
    {109, 6, 90, 14, &TImages::iconBigWool},
    {108, 6, 90, 14, &TImages::iconBigMilk},
    {110, 6, 130, 14, &TImages::iconBigEggs},
    {107, 6, 80, 14, &TImages::iconBigFeather},
    {112, 4, 150, 14, &TImages::iconBigSweater},
    {111, 4, 180, 14, &TImages::iconBigPie},
    {113, 4, 140, 14, &TImages::iconBigIceCream},
}};

namespace {

constexpr int kDarkRed[3] = {55, 0, 0};
// The details window lists the goods in the plank's order of kinds.
constexpr int kDetailsOrder[TQuest::NumKinds] = {0,  1,  2,  3,  4,  5,  6,  9,  7,  8,  10, 11, 12,
                                                 13, 14, 15, 16, 17, 18, 19, 22, 20, 21, 23, 24, 25};

void DarkRed() {
    Colour(kDarkRed[0], kDarkRed[1], kDarkRed[2]);
}

void Centred(const std::string& text, float x, float y, TBitmapFont* font, int shadow = 0) {
    DrawText(text, x, y, font, 1, shadow);
}

// Lines centred on x, 25 pixels apart.
void CentredBlock(const std::string& text, float x, float y, TBitmapFont* font) {
    for (const std::string& line : SplitTextLines(text)) {
        Centred(line, x, y, font);
        y += float(TEXT_BLOCK_LINE_HEIGHT);
    }
}

// Null when no game is running, so callers test the result before using the farm.
TFarmplay* Farm() {
    return GamePlay ? GamePlay->farmplay.get() : nullptr;
}

void DoJustMadeSelection() {
    if (GameGUI) GameGUI->DoJustMadeSelectionCode();
}

bool EscapeHit() {
    return KeyHitChecked(27) != 0;
}

// Manage runs before Clicked is read, so call this once for each button in a logic step. A missing
// button counts as not clicked.
bool Clicked(const TButtonPtr& button) {
    if (!button) return false;
    button->Manage();
    return button->Clicked != 0;
}

void DrawButton(const TButtonPtr& button) {
    if (button) button->Draw();
}

std::string RandomLine(const char* key) {
    const std::vector<std::string> lines = SplitTextLines(Text(key));
    // An empty text has to leave here, since the upper bound of the draw below would be -1.
    if (lines.empty()) return "";
    return lines[size_t(plat::Rand(0, int(lines.size()) - 1))];
}

// Tests a fixed rectangle, edges included, where the envelope rests. It knows nothing of the
// slide, so callers look at shouldEnvelopeFall first.
bool PointerOnEnvelope() {
    if (!GameMouse) return false;
    const int x = GameMouse->x, y = GameMouse->y;
    return x >= 2 && x <= TSideQuest::ENVELOPE_WIDTH && y >= 688 && y <= 717;
}

// --- the saved record's lines ---------------------------------------------------

// A text table joins its lines with CR LF; inside a saved line they would
// end it early, so they are written as spaces.
void WriteLine(plat::ByteWriter& s, const std::string& text) {
    // Works on a copy, so the quest's own text keeps its line breaks. A CR LF pair becomes two
    // spaces, which leaves the length unchanged.
    std::string line = text;
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    s.WriteString(line);
    s.WriteString("\r\n");
}

// Reads up to the CR LF that WriteLine adds and returns the text without it. A lone LF, or a CR
// followed by anything else, marks the save as corrupt.
std::string ReadLine(plat::ByteReader& s) {
    std::string line;
    for (;;) {
        const char c = char(s.ReadByte());
        if (c == '\r') {
            if (s.ReadByte() != '\n') throw TCorruptSaveGame("side quest line without its CR LF");
            return line;
        }
        if (c == '\n') throw TCorruptSaveGame("side quest line without its CR LF");
        // Tested before the append, so a line of exactly MaxSavedLine characters is accepted and
        // one more is refused. This bounds the memory a damaged save can claim.
        if (line.size() >= TSideQuest::MaxSavedLine) throw TCorruptSaveGame("side quest line too long");
        line += c;
    }
}

// Flags are stored as whole integers; any value but 0 and 1 is rejected, and the field's name from
// what goes into the error text.
int ReadBool(plat::ByteReader& s, const char* what) {
    const int v = s.ReadInt();
    if (v != 0 && v != 1) throw TCorruptSaveGame(std::string("side quest ") + what + " not 0 or 1");
    return v;
}

} // namespace

// --- TQuest -----------------------------------------------------------------------------

int TQuest::GetQuestItemID(int code) {
    // The index found here serves three tables at once: the row in Goods, the line in a quest's
    // numGoods and the bit in the chosen mask. Code 5, for example, gives index 2. An unknown code
    // gives 255, which callers must check before indexing.
    for (int i = 0; i < NumKinds; ++i)
        if (Goods[size_t(i)].code == code) return i;
    return 255;
}

// In seconds, not milliseconds: three units of code 9 at 35 seconds each give 105. An unknown code
// adds no time.
float TQuest::GetTimeForItems(int code, int count) {
    const int i = GetQuestItemID(code);
    if (i == 255) return 0;
    return float(Goods[size_t(i)].secondsPerUnit) * float(count);
}

// A good that needs no object is available even without a farm. The others need at least one
// object of their type on the map, so a quest does not ask for what the player has no means to
// make.
int TQuest::IsThisItemAvailable(int goodsIndex) {
    if (goodsIndex < 0 || goodsIndex >= NumKinds) return 0;
    const int type = Goods[size_t(goodsIndex)].needsObject;
    if (type == 0) return 1;
    TFarmplay* farm = Farm();
    if (!farm || !farm->map) return 0;
    return farm->map->GetObjectCount(type) > 0 ? 1 : 0;
}

// Adds one random good to the mask and returns the new mask, or 0 when it gives up. Zero cannot be
// mistaken for a success, because a success has at least one bit set. bigCount and limit belong to
// Create and carry over from step to step.
uint32_t TQuest::GetProdsToUse(uint32_t chosen, int& bigCount, int& limit, int step) {
    for (;;) {
        int k;
        do {
            k = plat::Rand(0, NumKinds - 1);
            // With two big goods already chosen, indices from FirstBigGood up are drawn again, so
            // a quest holds at most two of them.
            if (bigCount > 1)
                while (k >= FirstBigGood)
                    k = plat::Rand(0, NumKinds - 1);
        } while (chosen & (1u << k));
        if (IsThisItemAvailable(k)) {
            if (k >= FirstBigGood) ++bigCount;
            return chosen | (1u << k);
        }
        // An unavailable draw lowers the limit, but not below 6. While step is below the limit the
        // loop draws again, and this ends because the first six goods need no object and at most
        // five of them can be taken by then. At or past the limit, one unavailable draw ends the
        // selection.
        if (limit > 6) --limit;
        if (step >= limit) return 0;
    }
}

void TQuest::GetNumProducts(TQuestCount& line, int cap, int goodsIndex, int code, uint32_t chosen) {
    // A chosen good gets between a quarter of its cap, rounded down, and the full cap: cap 10
    // gives 2 to 10. The smallest cap is 4, so a chosen good has at least one unit. Goods not
    // chosen get 0 but still carry their code.
    line.count = (chosen & (1u << goodsIndex)) ? plat::Rand(cap / 4, cap) : 0;
    line.itemIndex = code;
}

int TQuest::CalculateTime(const TQuest& quest) {
    int s = 0;
    for (const TQuestCount& line : quest.numGoods)
        if (line.count > 0) s = int(float(s) + GetTimeForItems(line.itemIndex, line.count));
    // The sum of seconds becomes milliseconds with a tenth added.
    const int t = int(float(s * 1000) * 1.1f);
    // Half of that time is granted, rounded down to ten seconds. Ten units at 4 seconds and two at
    // 35 make 110 seconds, then 121000 ms, halved to 60500 and cut to 60000.
    return ((t / 2) / 10000) * 10000;
}

// Pays twice the summed score of the goods: three units worth 100 and two worth 250 make 800, so
// the payment is 1600. Without a farm there are no scores and the payment is 0.
int TQuest::CalculatePayment(const TQuest& quest) {
    TFarmplay* farm = Farm();
    int sum = 0;
    for (const TQuestCount& line : quest.numGoods)
        if (line.count > 0 && farm) sum += farm->GetScoreForItem(line.itemIndex, 1, 1) * line.count;
    return int(2.0 * double(sum));
}

// Ten for each whole second of the clock's ratio times the quest time, rounded down to hundreds. A
// ratio of 0.25 on 130000 ms gives 32 seconds, then 320, then 300. A quest without a clock gives
// 0.
int TQuest::GetTimeBonus() const {
    const float r = currTime ? currTime->GetRatio() : 0.0f;
    int v = int(r * float(time) / 1000.0f);
    v *= 10;
    return (v / 100) * 100;
}

// Deliveries count the lines of numGoods down, so the quest is complete once no line is above
// zero.
int TQuest::AllDelivered() const {
    for (const TQuestCount& line : numGoods)
        if (line.count > 0) return 0;
    return 1;
}

// Builds a complete quest. The amounts must be filled in before the time and payment are computed
// from them, and the two display texts come last because they format those results.
std::shared_ptr<TQuest> TQuest::Create() {
    auto q = std::make_shared<TQuest>();
    const int n = plat::Rand(4, 7);
    uint32_t chosen = 0;
    int bigCount = 0, limit = n;
    // Runs n + 1 steps, the last of which may come back empty. With n at 4 the first four steps
    // succeed and the fifth depends on a single draw, giving four or five goods.
    for (int step = 0; step <= n; ++step) {
        const uint32_t result = GetProdsToUse(chosen, bigCount, limit, step);
        // Giving up keeps the goods chosen so far; only the search stops.
        if (result == 0) break;
        chosen = result;
    }
    q->text = Text("Quest Text");
    q->personID = plat::Rand(1, 2);
    for (TQuestCount& line : q->numGoods)
        line = TQuestCount{};
    // Every kind gets its line, chosen or not, so that line i always belongs to Goods[i].
    // HarvestedItem and the details window index by that rule.
    for (int i = 0; i < NumKinds; ++i)
        GetNumProducts(q->numGoods[size_t(i)], Goods[size_t(i)].cap, i, Goods[size_t(i)].code, chosen);
    q->time = CalculateTime(*q);
    q->payment = CalculatePayment(*q);
    q->timeText = FormatMinutesSeconds(q->time);
    q->paymentText = FormatMoney(q->payment);
    q->finished = 0;
    q->currTime = TAnimation::Create(float(q->time));
    q->currTime->Start();
    return q;
}

// --- TSideQuest: the cycle ------------------------------------------------------------------

void TSideQuest::MakeButtons() {
    // A side quest read without a running game (a tool, a fuzz run) has no
    // buttons to show.
    if (!Game) return;
    auto make = [](const char* picture, const char* over, float x, float y) {
        TButtonPtr b = CreateSoundButton(picture, over, 0, 0, 1);
        b->x = x;
        b->y = y;
        return b;
    };
    btnX = make("questX", "questXMO", 1, 674);
    btnOK = make("OK", "OKMO", float(ScreenCentreX - 50), float(ScreenCentreY + 125));
    btnYes = make("yes", "yesMO", float(ScreenCentreX - 130), float(ScreenCentreY + 130));
    btnNo = make("no", "noMO", float(ScreenCentreX + 30), float(ScreenCentreY + 130));
}

// Starts the cycle afresh but leaves farmWorth as it is, and MakeRankings copies it into the
// player's own row. Load therefore calls this first and then puts the saved values over the
// result.
void TSideQuest::Clear() {
    countdownToNextQuest = std::make_shared<TAnimation>();
    questState = questStateWaitForNewQuest;
    numCompletedQuests = numWonQuests = 0;
    firstQuest = 1;
    MakeButtons();
    // This is the envelope's x position, despite the word fall: it starts left of the screen and
    // slides right to ENVELOPE_X.
    envelopeCounter = -50;
    shouldEnvelopeFall = 0;
    quest = nullptr;
    waitExtraTime = 0;
    MakeRankings();
}

// Fills four rivals in falling order of score and puts the player's own row last.
// CheckPemmyRanking searches from index 0, so the order must stay from best to worst.
void TSideQuest::MakeRankings() {
    std::array<int, 4> drawn{};
    static constexpr int kScores[4] = {500000, 300000, 150000, 50000};
    for (int i = 0; i < 4; ++i) {
        int n;
        bool again;
        do {
            // Draws again until the number differs from those already used. Four out of seven
            // numbers are needed, so a free one remains. The number picks the picture as well as
            // the name and text keys.
            n = plat::Rand(1, 7);
            again = false;
            for (int j = 0; j < i; ++j)
                again = again || drawn[size_t(j)] == n;
        } while (again);
        drawn[size_t(i)] = n;
        auto r = std::make_shared<TRank>();
        r->imageid = n;
        r->score = kScores[i];
        r->name = Text(("Competition Rank Name " + std::to_string(n)).c_str());
        r->text = Text(("Competition Rank Text " + std::to_string(n)).c_str());
        rankings[size_t(i)] = r;
    }
    auto own = std::make_shared<TRank>();
    own->isPemmy = 1;
    own->score = farmWorth;
    own->name = Text("Competition Rank Name Pemmy");
    own->text = Text("Competition Rank Text Pemmy");
    rankings[4] = own;
}

// The states in which the farm stays usable. In the others a window is open, and Logic uses this
// to block the buttons.
int TSideQuest::IsInPlayableState() const {
    return questState == questStateWaitForNewQuest || questState == questStateWaitForPlayerToAnswerQuest ||
                   questState == questStatePlayingQuest
               ? 1
               : 0;
}

void TSideQuest::Logic() {
    switch (questState) {
    case questStateWaitForNewQuest:
        LogicWaitForNewQuest();
        break;
    case questStateWaitForPlayerToAnswerQuest:
        LogicWaitForPlayerToAnswerQuest();
        break;
    case questStateShowQuestDetails:
        LogicShowQuestDetails();
        break;
    case questStatePlayingQuest:
        LogicPlayingQuest();
        break;
    case questStateQuestOverMessage:
        LogicQuestOverMessage();
        break;
    case questStateQuestFailedMessage:
        LogicQuestFailedMessage();
        break;
    case questStateReachedNewRank:
        LogicReachedNewRank();
        break;
    default:
        break;
    }
    // Tested after the handler, so a window opened in this very step already disables the buttons.
    // The flag is only set here, not cleared.
    if (!IsInPlayableState() && SharedState) SharedState->disableButtons = 1;
}

void TSideQuest::LogicWaitForNewQuest() {
    if (!countdownToNextQuest) countdownToNextQuest = std::make_shared<TAnimation>();
    TAnimation& countdown = *countdownToNextQuest;
    // An idle countdown on entry means that no wait has been set yet, so its length is drawn now.
    // The same test after Manage means the wait has just run out.
    if (!countdown.Active) {
        int ms;
        // firstQuest stays 1 until the player has answered or dismissed an envelope, and it takes
        // precedence over the extra wait.
        if (firstQuest == 1) {
            ms = plat::Rand(FIRST_WAIT_TIME, FIRST_WAIT_TIME);
        } else if (waitExtraTime == 1) {
            ms = plat::Rand(MAX_WAIT_TIME, FIRST_WAIT_TIME);
            // The extra wait applies once; later waits use the normal range again.
            waitExtraTime = 0;
        } else {
            ms = plat::Rand(MIN_WAIT_TIME, MAX_WAIT_TIME);
        }
        countdown.Init(float(ms));
        countdown.Start();
    }
    countdown.Manage();
    if (!countdown.Active) MakeNewQuest();
}

// Replaces whatever quest was left from the round before and sends the envelope in from the left
// again.
void TSideQuest::MakeNewQuest() {
    questState = questStateWaitForPlayerToAnswerQuest;
    envelopeCounter = -50;
    shouldEnvelopeFall = 1;
    quest = TQuest::Create();
}

void TSideQuest::LogicWaitForPlayerToAnswerQuest() {
    if (shouldEnvelopeFall == 1) {
        // The position can overshoot by one step and is set back to the exact resting place on the
        // next.
        if (envelopeCounter > float(ENVELOPE_X)) {
            envelopeCounter = float(ENVELOPE_X);
            shouldEnvelopeFall = 0;
        } else {
            envelopeCounter += LogicDelta;
        }
        // Neither the X nor the envelope reacts while the envelope is still sliding.
        return;
    }
    if (Clicked(btnX)) {
        questState = questStateWaitForNewQuest;
        DoJustMadeSelection();
        // Dismissing the envelope unread lengthens the next wait, unlike refusing in the details
        // window. firstQuest must be cleared with it, or the first-wait branch would be taken and
        // the extra wait left pending.
        waitExtraTime = 1;
        firstQuest = 0;
        // Where the X overlaps the envelope, the click closes it and opens
        // nothing.
        return;
    }
    if (GameMouse && GameMouse->LeftClick() && PointerOnEnvelope()) {
        questState = questStateShowQuestDetails;
        // Three phases of 150 each; DrawWindowBackground fades the window in during the first and
        // draws it at full strength after that.
        ShowAnimation = TAnimation::Create(150);
        ShowAnimation->AddPhase(150);
        ShowAnimation->AddPhase(150);
        ShowAnimation->Start();
        DoJustMadeSelection();
    }
}

void TSideQuest::LogicShowQuestDetails() {
    if (ShowAnimation) {
        ShowAnimation->Manage();
        if (ShowAnimation->Finished || !ShowAnimation->Active) ShowAnimation = nullptr;
    }
    // Both buttons are managed before either answer is acted on, so neither misses its step.
    const bool yes = Clicked(btnYes);
    const bool no = Clicked(btnNo);
    if (yes) {
        questState = questStatePlayingQuest;
        DoJustMadeSelection();
        firstQuest = 0;
        if (GameGUI) GameGUI->UpdateFreeModeHudDropPosition();
    }
    if (no || EscapeHit()) {
        // The refused quest object stays in place until MakeNewQuest replaces it, so code that
        // handles deliveries must check questState as well as the pointer.
        questState = questStateWaitForNewQuest;
        DoJustMadeSelection();
        firstQuest = 0;
    }
}

void TSideQuest::LogicPlayingQuest() {
    if (!quest) {
        questState = questStateWaitForNewQuest;
        return;
    }
    if (quest->currTime) quest->currTime->Manage();
    TGameProgress* progress = CurrentGameProgress();
    // Tested before the clock, so a last delivery still wins when the time runs out in the same
    // step.
    if (quest->finished == 1) {
        questState = questStateQuestOverMessage;
        quest->text = GetRandomThanksText();
        PlaySound("rounddone");
        // The payment goes to the level's score and to farmWorth alike, and so does the bonus
        // below. The trophy check sees the payment without the bonus.
        if (progress) progress->Score += quest->payment;
        farmWorth += quest->payment;
        if (CurrentSaveData && CurrentSaveData->trophies)
            CurrentSaveData->trophies->CheckForNewTrophiesAfterLevel(quest->payment, 0);
        const int bonus = quest->GetTimeBonus();
        if (progress) progress->Score += bonus;
        farmWorth += bonus;
        // Must come after questState has been set to the result message: the ranking check stores
        // the current state, and the new-rank window then returns to that message.
        CheckPemmyRanking();
    } else if (!quest->currTime || !quest->currTime->Active) {
        // A missing or stopped clock fails the quest. Nothing is deducted from the score or
        // farmWorth.
        questState = questStateQuestFailedMessage;
        quest->text = GetRandomFailText();
        PlaySound("roundfailed");
    }
}

void TSideQuest::LogicQuestOverMessage() {
    if (Clicked(btnOK) || EscapeHit()) {
        questState = questStateWaitForNewQuest;
        DoJustMadeSelection();
    }
}

void TSideQuest::LogicQuestFailedMessage() {
    LogicQuestOverMessage();
}

void TSideQuest::LogicReachedNewRank() {
    if (ShowAnimation) {
        ShowAnimation->Manage();
        if (ShowAnimation->Finished || !ShowAnimation->Active) ShowAnimation = nullptr;
    }
    const bool yes = Clicked(btnYes);
    const bool no = Clicked(btnNo);
    if (yes) {
        if (Game) {
            Game->MusicFadeOutSet(DefaultFadeLength);
            // A fade already under way is finished before the same object is set up for the change
            // of screen.
            if (Game->GameFade.Active) Game->GameFade.Finish();
            Game->GameFade.Init(DefaultFadeLength, 1, nullptr, 1);
            Game->DestinationTScreen = CompetitionScreenBase;
        }
        DoJustMadeSelection();
        // Restored even when leaving for the competition screen, so the cycle carries on where the
        // rank window broke in.
        questState = previousQuestState;
        return;
    }
    if (no || EscapeHit()) {
        questState = previousQuestState;
        DoJustMadeSelection();
    }
}

std::string TSideQuest::GetRandomThanksText() {
    return RandomLine("Free Mode Victory");
}

std::string TSideQuest::GetRandomFailText() {
    return RandomLine("Free Mode Failure");
}

// Counts the item toward the running quest or, failing that, sells it at once. If three wheat are
// wanted, the first three bring no money here and the fourth is sold. In this method i is -1 when
// the item has to be sold.
void TSideQuest::HarvestedItem(int code) {
    int i = -1;
    if (quest && questState == questStatePlayingQuest) {
        i = TQuest::GetQuestItemID(code);
        // Also catches the 255 that GetQuestItemID returns for an unknown code; such an item is
        // sold.
        if (i >= 0 && i < TQuest::NumKinds) {
            TQuestCount& line = quest->numGoods[size_t(i)];
            if (line.count <= 0)
                i = -1;
            else
                line.count = std::max(0, line.count - 1);
            // Only the flag changes here; LogicPlayingQuest sees it on its next run and pays the
            // reward.
            quest->finished = quest->AllDelivered();
        } else {
            i = -1;
        }
    }
    if (i != -1) return;
    TFarmplay* farm = Farm();
    const int price = farm ? farm->GetScoreForItem(code, 1, 0) : 0;
    if (TGameProgress* progress = CurrentGameProgress()) progress->Score += price;
    farmWorth += price;
    // A sale can also lift the farm past a rival, so the rank window may open in the middle of a
    // quest or a wait.
    CheckPemmyRanking();
}

// Refreshes the score in the player's row, then moves that row to the highest place whose rival
// has less. With 60000 against 50000 at index 3, the player goes from index 4 to 3 and questRank
// becomes 4. Without a player's row nothing happens.
void TSideQuest::CheckPemmyRanking() {
    int own = -1;
    for (int i = 0; i < int(rankings.size()); ++i)
        if (rankings[size_t(i)] && rankings[size_t(i)]->isPemmy == 1) {
            own = i;
            break;
        }
    if (own < 0) return;
    TRank& her = *rankings[size_t(own)];
    her.score = farmWorth;
    for (int i = 0; i < own; ++i) {
        if (!rankings[size_t(i)]) continue;
        TRank& rival = *rankings[size_t(i)];
        // A tie leaves the rival ahead; the player must have more to pass.
        if (rival.score >= her.score) continue;
        // The contents trade places while the row objects stay where they are, so the flags are
        // set by hand below. The rival takes the row the player has left.
        std::swap(rival.imageid, her.imageid);
        std::swap(rival.score, her.score);
        std::swap(rival.name, her.name);
        std::swap(rival.text, her.text);
        rival.isPemmy = 1;
        her.isPemmy = 0;
        // Saved before questState changes, since the rank window has no other record of where to
        // return.
        previousQuestState = questState;
        questState = questStateReachedNewRank;
        questRank = i + 1;
        return;
    }
}

// --- TSideQuest: drawing ------------------------------------------------------------------

void TSideQuest::Draw() {
    switch (questState) {
    case questStateWaitForPlayerToAnswerQuest:
        DrawWaitForPlayerToAnswerQuest();
        break;
    case questStateShowQuestDetails:
        DrawShowQuestDetails();
        break;
    case questStatePlayingQuest:
        DrawPlayingQuest();
        break;
    case questStateQuestOverMessage:
        DrawQuestOverMessage(1);
        break;
    case questStateQuestFailedMessage:
        DrawQuestFailedMessage();
        break;
    case questStateReachedNewRank:
        DrawReachedNewRank();
        break;
    default:
        break;
    }
}

void TSideQuest::DrawWaitForPlayerToAnswerQuest() {
    DrawButton(btnX);
    const MVImagePtr env = Catalogue(&TImages::questEnv);
    // While sliding, the envelope follows its counter and shows no highlight, in step with the
    // logic that ignores clicks then.
    if (shouldEnvelopeFall == 1)
        DrawPic("questEnv", env, envelopeCounter, float(ENVELOPE_Y));
    else if (PointerOnEnvelope())
        DrawPic("questEnvMO", Catalogue(&TImages::questEnvMO), float(ENVELOPE_X), 693);
    else
        DrawPic("questEnv", env, float(ENVELOPE_X), float(ENVELOPE_Y));
}

void TSideQuest::DrawWindowBackground() {
    // The alpha found on entry is put back afterwards, so the fade touches the background alone
    // and not the texts drawn over it.
    const float before = plat::GetAlpha();
    if (ShowAnimation && ShowAnimation->CurrentPhase == 0) Alpha(ShowAnimation->GetRatioInv());
    DrawPic("backgroundPopup", Catalogue(&TImages::backgroundPopup), 512, 384);
    Alpha(before);
}

// Draws one good and moves x and y on to the next cell for the caller. A good with no units or no
// icon returns before the move, so the grid has no gaps.
void TSideQuest::DrawContainer(const MVImagePtr& icon, int count, float& x, float& y) {
    if (count == 0 || !icon) return;
    DrawPic("icon", icon, x, y);
    DarkRed();
    DrawText(std::to_string(count), x + START_WINDOW_GOODS_TEXTOFFSET_X, y - 12, Font16.get(), 0);
    Colour(255, 255, 255);
    x += START_WINDOW_GOODS_WIDTH;
    // Once x reaches the right edge of the last column, the next good starts a new row at the
    // left.
    if (x >= START_WINDOW_GOODS_X + START_WINDOW_GOODS_WIDTH * START_WINDOW_GOODS_COLUMNS) {
        x = START_WINDOW_GOODS_X;
        y += START_WINDOW_GOODS_HEIGHT;
    }
}

void TSideQuest::DrawShowQuestDetails() {
    if (!quest) return;
    DrawWindowBackground();
    plat::SetScale(1, 1);
    Colour(255, 255, 255);
    Centred(Text("New Quest Heading"), 512, 204, Font45.get(), 1);
    DarkRed();
    Centred(quest->text, 512, 264, Font16.get());
    DrawTextRight(Text("Quest Payment"), 574, 409, Font16.get());
    DrawTextRight(Text("Quest Time"), 432, 409, Font16.get());
    CentredBlock(Text("Quest Text 2"), 512, 449, Font16.get());
    Colour(0, 0, 255);
    Centred(quest->timeText, 462, 409, Font16.get());
    Centred(quest->paymentText, 608, 409, Font16.get());
    Colour(255, 255, 255);
    for (float y : {300.0f, 405.0f, 441.0f})
        DrawPic("bonusline2", Catalogue(&TImages::bonusline2), 512, y);
    // One pair of coordinates runs through the whole loop, as DrawContainer advances it by
    // reference.
    float x = START_WINDOW_GOODS_X, y = START_WINDOW_GOODS_Y;
    for (int index : kDetailsOrder)
        DrawContainer(Catalogue(TQuest::Goods[size_t(index)].icon), quest->numGoods[size_t(index)].count, x,
                      y);
    DrawButton(btnYes);
    DrawButton(btnNo);
}

// Both results share this window; won selects the heading and the info text, while quest->text
// already holds the random line chosen when the quest ended.
void TSideQuest::DrawQuestOverMessage(int won) {
    if (!quest) return;
    DrawWindowBackground();
    Colour(255, 255, 255);
    Centred(Text(won ? "Quest Completed Heading" : "Quest Failed Heading"), 512, 204, Font45.get(), 1);
    DarkRed();
    CentredBlock(Text(won ? "Free Mode Info Victory" : "Free Mode Info Failure"), 512, 327, Font16.get());
    Centred(quest->text, 512, 264, Font16.get());
    DrawTextRight(Text("Quest Payment"), 594, 409, Font16.get());
    DrawTextRight(Text("Quest Time"), 457, 409, Font16.get());
    DrawTextRight(Text("Quest Time Bonus"), 502, 445, Font16.get());
    DrawTextRight(Text("Quest Total Payment"), 502, 468, Font16.get());
    Colour(0, 0, 255);
    // Computed again rather than stored, by the same method LogicPlayingQuest used for the reward.
    const int bonus = quest->GetTimeBonus();
    DrawText(quest->timeText, 462, 409, Font16.get(), 0);
    DrawText(quest->paymentText, 608, 409, Font16.get(), 0);
    DrawText(FormatMoney(bonus), 522, 445, Font16.get(), 0);
    DrawText(FormatMoney(quest->payment + bonus), 522, 468, Font16.get(), 0);
    Colour(255, 255, 255);
    for (float y : {300.0f, 405.0f, 441.0f})
        DrawPic("bonusline2", Catalogue(&TImages::bonusline2), 512, y);
    DrawButton(btnOK);
}

void TSideQuest::DrawReachedNewRank() {
    DrawWindowBackground();
    DarkRed();
    Centred(Text("New Rank Text 1"), 512, 284, Font16.get());
    Centred(Text(("Rank " + std::to_string(questRank)).c_str()) + " " + Text("New Rank Text 2"), 512, 314,
            Font16.get());
    Centred(Text("Ask Rank"), 512, 444, Font16.get());
    Colour(255, 255, 255);
    Centred(Text("New Rank Heading"), 512, 214, Font45.get(), 1);
    static constexpr const char* kTrophies[4] = {"trophy16", "trophy13", "trophy12", "trophy10"};
    // Load accepts any number for questRank, so the range is checked here before it indexes the
    // four names.
    if (questRank >= 1 && questRank <= 4 && ImageDB) {
        const char* name = kTrophies[questRank - 1];
        if (questRank == 1) plat::SetScale(0.7f, 0.7f);
        DrawPic(name, ImageDB->FindImage(name), 512, 392);
        // Back to full scale, or the buttons below would shrink along with the first-place trophy.
        plat::SetScale(1, 1);
    }
    DrawButton(btnYes);
    DrawButton(btnNo);
}

// --- TSideQuest: the saved record ------------------------------------------------------------

void TSideQuest::Save(plat::ByteWriter* stream) {
    if (!stream) return;
    plat::ByteWriter& s = *stream;
    s.WriteInt(questState);
    s.WriteInt(numCompletedQuests);
    s.WriteInt(numWonQuests);
    s.WriteInt(waitExtraTime);
    s.WriteInt(farmWorth);
    s.WriteInt(firstQuest);
    s.WriteInt(questRank);
    WriteAnimationState(stream, countdownToNextQuest.get());
    // Tells Load whether the quest's fields follow.
    s.WriteInt(quest ? 1 : 0);
    if (quest) {
        s.WriteInt(quest->payment);
        s.WriteInt(quest->personID);
        s.WriteInt(quest->time);
        WriteLine(s, quest->paymentText);
        WriteLine(s, quest->timeText);
        WriteLine(s, quest->text);
        s.WriteInt(quest->finished);
        WriteAnimationState(stream, quest->currTime.get());
        for (const TQuestCount& line : quest->numGoods) {
            s.WriteInt(line.count);
            s.WriteInt(line.itemIndex);
        }
    }
    for (const TRankPtr& rank : rankings) {
        // An empty slot is written as a default row, so the record has the same number of rows
        // each time.
        const TRank r = rank ? *rank : TRank{};
        s.WriteInt(r.imageid);
        WriteLine(s, r.name);
        WriteLine(s, r.text);
        s.WriteInt(r.isPemmy);
        s.WriteInt(r.score);
    }
}

void TSideQuest::Load(plat::ByteReader* stream) {
    if (!stream) return;
    plat::ByteReader& s = *stream;
    // Read into a fresh side quest; this one changes only once all is read.
    TSideQuest read;
    try {
        read.questState = s.ReadInt();
        if (read.questState < 0 || read.questState >= questStateCount)
            throw TCorruptSaveGame("side quest state out of range");
        read.numCompletedQuests = s.ReadInt();
        read.numWonQuests = s.ReadInt();
        read.waitExtraTime = ReadBool(s, "extra wait");
        read.farmWorth = s.ReadInt();
        read.firstQuest = ReadBool(s, "first quest");
        read.questRank = s.ReadInt();
        read.countdownToNextQuest = ReadAnimationState(s);
        if (ReadBool(s, "quest flag")) {
            auto q = std::make_shared<TQuest>();
            q->payment = s.ReadInt();
            q->personID = s.ReadInt();
            q->time = s.ReadInt();
            q->paymentText = ReadLine(s);
            q->timeText = ReadLine(s);
            q->text = ReadLine(s);
            q->finished = ReadBool(s, "finished flag");
            q->currTime = ReadAnimationState(s);
            // A null clock would make the quest fail on its first step of play, so such a save is
            // refused.
            if (!q->currTime) throw TCorruptSaveGame("side quest without its clock");
            for (TQuestCount& line : q->numGoods) {
                line.count = s.ReadInt();
                line.itemIndex = s.ReadInt();
            }
            read.quest = q;
        }
        const int state = read.questState;
        // Relies on the order of the state constants: the states that need a quest must lie
        // together between these two.
        if (!read.quest && state >= questStateWaitForPlayerToAnswerQuest &&
            state <= questStateQuestFailedMessage)
            throw TCorruptSaveGame("side quest state without its quest");
        for (TRankPtr& rank : read.rankings) {
            rank = std::make_shared<TRank>();
            rank->imageid = s.ReadInt();
            rank->name = ReadLine(s);
            rank->text = ReadLine(s);
            rank->isPemmy = ReadBool(s, "own farm flag");
            rank->score = s.ReadInt();
        }
    } catch (const plat::StreamError&) {
        // Running out of data is reported as a corrupt save, like the other format errors.
        throw TCorruptSaveGame("side quest record ends early");
    }

    // Creates the buttons and sets the envelope's defaults. As shouldEnvelopeFall becomes 0, a
    // saved offer appears at its resting place without sliding in again. The rankings drawn here
    // are replaced below.
    Clear();
    questState = read.questState;
    numCompletedQuests = read.numCompletedQuests;
    numWonQuests = read.numWonQuests;
    waitExtraTime = read.waitExtraTime;
    farmWorth = read.farmWorth;
    firstQuest = read.firstQuest;
    questRank = read.questRank;
    countdownToNextQuest = read.countdownToNextQuest;
    quest = read.quest;
    rankings = read.rankings;
    ShowAnimation = nullptr;
    // The state the new-rank window returns to is not saved: a quest whose
    // clock has started and that is not finished was under way.
    previousQuestState = questStateWaitForNewQuest;
    // For a clock of 60000, a counter of 42000 means the quest was being played, while 60000 means
    // it was not yet under way and the window returns to waiting.
    if (questState == questStateReachedNewRank && quest && !quest->finished && quest->currTime &&
        quest->currTime->Counter < quest->currTime->Length[0])
        previousQuestState = questStatePlayingQuest;
}
