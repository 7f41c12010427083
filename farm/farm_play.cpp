/*
 * Advances the farm by one tick and draws it. Logic first reads typed text and the pointer's tile,
 * then gives the tick to one branch chosen by farmState, and ends with the work shared by all
 * states: floating lines, a running spell and the mouse click. While playing, the map, farmer,
 * container, cat and rodents move before the clock or quest time is looked at, so a win or loss is
 * judged on the farm as this tick left it. The level clock, score and order live in the current
 * progress records, while farmState and highlightedObject are what the click code acts on.
 */
#include "farm/farm_play.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/text_format.h"
#include "core/ui_state.h"
#include "farm/cat.h"
#include "farm/container.h"
#include "farm/farm_map.h"
#include "farm/game_play.h"
#include "farm/magic.h"
#include "farm/magic_cloud.h"
#include "farm/peacock.h"
#include "farm/player.h"
#include "farm/player_links.h"
#include "farm/rodent.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/side_quest.h"
#include "level_ui/tutorial.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>
#include <cctype>

namespace {

// Gives -1 while there is no saved data, so callers can compare modes without a null check of
// their own.
int Mode() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

// The clock rules treat this level apart: in normal mode its clock stands still, and in normal and
// relaxed mode it earns no time bonus.
bool FirstLevel(const TGameProgress& p) {
    return p.CurrentChapter == 1 && p.CurrentLevel == 1;
}

void PlaySound(const char* name) {
    if (SoundBank && Game) Game->Channels.PlayGameSound(SoundBank->Find(name));
}

std::shared_ptr<TAnimation> StartedTimer(float ms) {
    auto a = TAnimation::Create(ms);
    a->Start();
    return a;
}

// The caller keeps the line in one of the four members that LogicAnimations advances and drops. A
// line held elsewhere would need its own Manage call.
std::shared_ptr<TLinePosition> StartedLine(float x0, float y0, float x1, float y1, int ms) {
    auto line = std::make_shared<TLinePosition>();
    line->Start(x0, y0, x1, y1, 0, ms, 0, 0, 0, 1);
    return line;
}

// The next typed character, 0 when none.
char TypedCharacter() {
    // Keeps what arrived together and hands out one character per call, so three letters typed
    // within one tick are consumed over three ticks. Fresh input is fetched once this is empty.
    static std::string pending;
    if (pending.empty()) pending = plat::TakeTypedText();
    while (!pending.empty()) {
        const char c = pending.front();
        pending.erase(pending.begin());
        if (c != '\b') return c;
    }
    return 0;
}

// All four bounds are exclusive. While the pointer is outside them, Logic leaves mouseMapX and
// mouseMapY at the last tile inside the field.
bool InField(int x, int y) {
    return 5 < x && x < 1020 && 18 < y && y < 720;
}

// Prices of delivered products, by product code; big products are 100 more.
constexpr int kProductPrices[14] = {0, 20, 30, 60, 70, 40, 50, 100, 130, 170, 200, 460, 220, 240};
constexpr int kBigProductPrices[14] = {0, 50, 70, 130, 150, 90, 110, 230, 290, 370, 450, 1000, 480, 520};

} // namespace

// Map, container and magic exist from here on and can be used before Init. The farmer does not:
// player stays null until Init creates one, so per-tick and click code tests it.
TFarmplay::TFarmplay()
    : movedObject(std::make_shared<TMovedObject>()), map(std::make_shared<TFarmMap>()),
      container(std::make_shared<TContainer>()), magic(std::make_shared<TMagicAdmin>()) {
    container->Init();
    LinkFarmer(*this);
}

TFarmplay::~TFarmplay() = default;

// --- Level start and the clock -----------------------------------------------------

void TFarmplay::Init() {
    player = std::make_shared<TPlayer>();
    // Linked again because the farmer has just been replaced, and before the Init calls below so
    // that they run with the new farmer in place.
    LinkFarmer(*this);
    player->Init();
    map->Init();
    container->Init();
    magic->Init();
    if (Mode() == GameModeFree) {
        sideQuest = std::make_shared<TSideQuest>();
        sideQuest->Clear();
    }
}

void TFarmplay::StartNextLevel() {
    if (!LoadingSaveGame) Init();
}

void TFarmplay::ShownRoundStart() {
    StartClockTimer(1);
    shownClockWarning = 0;
}

// The timer is rebuilt at its full length from the level data and the old count is then put back,
// so the share of time left is measured against the whole limit. The value -1 marks that there was
// no count to keep. Without a level or its data nothing changes.
void TFarmplay::StartClockTimer(int restart) {
    TLevelProgress* level = CurrentLevelProgress();
    TLevelData* data = CurrentLevelData();
    if (!level || !data) return;
    float counter = -1;
    if (!restart && level->ClockTimer) counter = level->ClockTimer->Counter;
    // The limit is in seconds and the timer takes milliseconds: a limit of 120 gives 120000.
    level->ClockTimer = StartedTimer(float(data->TimeLimit) * 1000.0f);
    if (!restart && counter != -1) level->ClockTimer->Counter = counter;
}

// --- Per tick ----------------------------------------------------------------------------

void TFarmplay::Logic() {
    LogicCheats();
    if (GameMouse && InField(GameMouse->x, GameMouse->y)) {
        // Integer division turns pixels into tiles 29 wide and 27 high. With x = 63 this is 59 /
        // 29, so column 2.
        mouseMapX = (GameMouse->x + 1 - 5) / 29;
        mouseMapY = (GameMouse->y + 1 - 18) / 27;
    }
    switch (farmState) {
    case farmStatePlaying:
        LogicPlaying();
        break;
    case farmStateMovingObjects:
        LogicMovingObjects();
        break;
    case farmStateShop:
        LogicShop();
        break;
    case farmStateBeforeLevel:
        // Free mode has no round-start window to wait for. The farm itself starts moving on the
        // next tick, because this one has already chosen its branch.
        if (Mode() == GameModeFree)
            farmState = farmStatePlaying;
        else
            GamePlay->RoundStartWindow.Logic();
        break;
    case farmStateSpellbook:
        LogicSpellbook();
        break;
    case farmStateAskWhatToMove:
        LogicAskWhatToMove();
        break;
    case farmStateAfterLevel:
        GamePlay->RoundEndWindow.Logic();
        break;
    case farmStateFailedLevel:
        GamePlay->RoundFailedWindow.Logic();
        break;
    case farmStateShowingMessage:
        break;
    case farmStateCustomerListWindow:
        GamePlay->CustomerListWindow.Logic();
        break;
    case farmStateDeleteItem:
        LogicDeleteItem();
        break;
    case farmStateAskDeleteItem:
        LogicAskDeleteItem();
        break;
    default:
        break;
    }
    LogicAnimations();
    // Comes after the switch so that a state change made in this tick is caught too. Whoever
    // leaves move mode with an object in hand can rely on this line to put it back.
    if (movedObject->objectReference && farmState != farmStateMovingObjects) AbortMovedObject();
    if (magic->magicState == 1) magic->Logic();
    // Clicks come last, so they meet the farm state and the highlighted object that this tick has
    // just settled.
    CheckMouseClick();
}

void TFarmplay::LogicPlaying() {
    if (Mode() == GameModeFree) {
        if (sideQuest) {
            sideQuest->Logic();
            // A quest that is not in a playable state halts the whole farm: year, map, farmer,
            // rodents and spell points all wait, while the quest's own logic has already run.
            if (!sideQuest->IsInPlayableState()) return;
        }
        ProgressYear();
    }
    // Cleared before the map's logic so that last tick's highlight does not carry over into this
    // one.
    highlightedObject = nullptr;
    map->Logic();
    if (player) player->Logic();
    container->Logic();
    if (cat) cat->Logic();
    LogicRodents();
    if (Mode() == GameModeFree)
        LogicFreeModeTime();
    else if (!alreadyCheckedIfFinished)
        IsRoundFinished();
    ProcessSpellPoints();
}

// The tick sounds once per whole second: at 14300 ms the value 14 differs from the one stored, so
// it plays, and it stays silent until 13 is reached. The warning line starts once and waits for
// ShownRoundStart to re-arm it. With withExceptions set, relaxed mode and the first level get the
// sound but no warning.
void TFarmplay::ClockSoundAndWarning(int ms, int withExceptions) {
    if (ms < CLOCK_TICK_START_TIME && ms / 1000 != ClockTickSoundPlayed) {
        PlaySound("timer");
        ClockTickSoundPlayed = ms / 1000;
    }
    TGameProgress* progress = CurrentGameProgress();
    const bool excepted = withExceptions && progress && (FirstLevel(*progress) || Mode() == GameModeRelaxed);
    if (!excepted && !shownClockWarning && ms < CLOCK_WARNING_TIME) {
        clockWarningAnimation =
            StartedLine(float(animationClockWarningX), float(animationClockWarningY),
                        float(animationClockWarningX), 135, ANIMATION_CLOCKWARNING_LENGTH);
        shownClockWarning = 1;
    }
}

// The order is tested before the clock, so completing it on the last tick still wins. Without a
// clock timer the level can be won but not lost.
void TFarmplay::IsRoundFinished() {
    TGameProgress* progress = CurrentGameProgress();
    TLevelProgress* level = CurrentLevelProgress();
    TLevelData* data = CurrentLevelData();
    if (!progress || !level || !data) return;
    if (IsOrderCompleted()) {
        highlightedObject = nullptr;
        // LogicPlaying stops calling this method once the flag is set, which keeps the payment
        // from being added again on later ticks.
        alreadyCheckedIfFinished = 1;
        if (Tutorial) Tutorial->NextBubble();
        // The bonus uses TimeLeft as the previous tick left it, since the clock is advanced
        // further down.
        progress->Score += CalculateTotalPayment();
        GamePlay->RoundEndWindow.Show(0);
        return;
    }
    if (!level->ClockTimer) return;
    TAnimation& clock = *level->ClockTimer;
    ClockSoundAndWarning(CalcMilliSecsFromFrames(int(clock.Counter)), 1);
    const bool stands = Mode() == GameModeRelaxed || (Mode() == GameModeNormal && FirstLevel(*progress));
    if (!stands) clock.Manage();
    // The share left times the limit, cut to whole seconds: half of 120 gives 60, while 0.008 of
    // 120 is 0.96 and becomes 0, which loses the level. So the last fraction of a second is not
    // playable.
    level->TimeLeft = int(clock.GetRatio() * float(data->TimeLimit));
    if (level->TimeLeft < 1) {
        level->TimeLeft = 0;
        GamePlay->RoundFailedWindow.Show();
        failedLevel = 1;
    }
}

void TFarmplay::LogicFreeModeTime() {
    if (!sideQuest || sideQuest->questState != TSideQuest::questStatePlayingQuest || !sideQuest->quest ||
        !sideQuest->quest->currTime)
        return;
    ClockSoundAndWarning(CalcMilliSecsFromFrames(int(sideQuest->quest->currTime->Counter)), 0);
}

int TFarmplay::IsOrderCompleted() {
    TLevelProgress* level = CurrentLevelProgress();
    return level && level->IsOrderCompleted() ? 1 : 0;
}

// With 90 seconds left, normal and extra mode pay 900 and expert mode 1350. Relaxed and free mode
// fall through to 0.
int TFarmplay::CalculateTimeBonus() {
    TGameProgress* progress = CurrentGameProgress();
    TLevelProgress* level = CurrentLevelProgress();
    if (!progress || !level) return 0;
    const int mode = Mode();
    if ((mode == GameModeRelaxed || mode == GameModeNormal) && FirstLevel(*progress)) return 0;
    if (mode == GameModeNormal || mode == GameModeExtra) return level->TimeLeft * TIMEBONUS_NORMAL;
    if (mode == GameModeExpert) return level->TimeLeft * TIMEBONUS_EXPERT;
    return 0;
}

int TFarmplay::CalculateTotalPayment() {
    TLevelData* data = CurrentLevelData();
    return (data ? data->PaymentScore : 0) + CalculateTimeBonus();
}

// With questSwitch set, goods the running quest still wants bring no money, because they count
// towards the quest; overrideSwitch lifts that. Otherwise the code picks the price: 3 gives 60,
// while 103 uses index 3 of the big table and gives 130. Codes outside both ranges are worth 0.
int TFarmplay::GetScoreForItem(int code, int questSwitch, int overrideSwitch) {
    if (questSwitch && !overrideSwitch && sideQuest && sideQuest->quest &&
        sideQuest->questState == TSideQuest::questStatePlayingQuest) {
        const int index = TQuest::GetQuestItemID(code);
        if (index >= 0 && index < TQuest::NumGoods && sideQuest->quest->numGoods[size_t(index)].count > 0)
            return 0;
    }
    if (code >= 1 && code <= 13) return kProductPrices[code];
    if (code >= 101 && code <= 113) return kBigProductPrices[code - 100];
    return 0;
}

void TFarmplay::ProgressYear() {
    TGameProgress* progress = CurrentGameProgress();
    if (!progress) return;
    auto& year = progress->yearCounter;
    if (year) year->Manage();
    if (year && year->Active) {
        // The elapsed share is spread over five months: at one half, 1 + 2.5 is cut to month 3.
        // The clamp holds the very end, where the sum reaches 6, in month 5.
        progress->currentMonth = std::clamp(int(1.0f + year->GetRatioInv() * 5.0f), 1, 5);
        return;
    }
    // Tells a year that has run out from one that was never started. Just the former advances the
    // calendar and shows the new-year line; both go on to start a new timer.
    if (year && year->PhaseLength(0) > 0) {
        progress->currentYear += 1;
        progress->currentMonth = 1;
        clockNewYearCounter = StartedLine(float(animationClockWarningX), float(animationClockWarningY),
                                          float(animationClockWarningX), 135, ANIMATION_CLOCKWARNING_LENGTH);
    }
    year = StartedTimer(1000000);
}

void TFarmplay::LogicRodents() {
    if (Mode() == GameModeFree) ProcessFreeModeRodents();
    // Walks a copy, so a rodent that takes itself out of the list during its own logic neither
    // breaks the loop nor is destroyed while still running.
    for (const auto& rodent : std::list(rodents))
        rodent->Logic();
}

void TFarmplay::ProcessFreeModeRodents() {
    TGameProgress* progress = CurrentGameProgress();
    if (!progress) return;
    // In the first month, or with six or more rodents about, the wave timer is not even advanced;
    // it resumes where it stood.
    if (int(rodents.size()) >= MAX_RODENTS_FREE_MODE || progress->currentMonth <= 1) return;
    if (!rodentsFreeModeCounter) rodentsFreeModeCounter = StartedTimer(float(plat::Rand(10000, 130000)));
    rodentsFreeModeCounter->Manage();
    if (rodentsFreeModeCounter->Active) return;
    int n = plat::Rand(4, 8);
    while (int(rodents.size()) <= MAX_RODENTS_FREE_MODE && n > 0) {
        auto rodent = std::make_shared<TRodent>();
        rodent->Init(1000, 40000);
        rodents.push_back(rodent);
        --n;
    }
    rodentsFreeModeCounter = StartedTimer(float(plat::Rand(240000, 420000)));
}

// Adds 0.012 for each ten-second timer, so an empty meter needs 84 steps, about 14 minutes of
// play, to fill. The value is capped at 1, and the meter's line starts just on the step that
// crosses it, provided enough magic is available.
void TFarmplay::ProcessSpellPoints() {
    auto& counter = magic->spellPointsGeneratorCounter;
    if (!counter || !counter->Active) {
        const float before = magic->spellPoints;
        counter = StartedTimer(10000);
        magic->spellPoints += 0.012f;
        if (magic->spellPoints >= 1.0f) {
            magic->spellPoints = 1.0f;
            TGameProgress* progress = CurrentGameProgress();
            if (before < 1.0f && progress && progress->availableMagic >= 3)
                magicFullAnimation = StartedLine(300, 680, 300, 605, ANIMATION_CLOCKWARNING_LENGTH);
        }
    }
    counter->Manage();
}

void TFarmplay::LogicAnimations() {
    // The loop holds the addresses of the members, so reset empties the member itself. Null
    // therefore means that no such line is running.
    for (auto* line : {&buyAnimation, &magicFullAnimation, &clockWarningAnimation, &clockNewYearCounter}) {
        if (!*line) continue;
        (*line)->Manage();
        if ((*line)->IsFinished()) line->reset();
    }
}

void TFarmplay::LogicShop() {
    if (GamePlay->FarmShop.Active) GamePlay->FarmShop.Logic();
}

void TFarmplay::LogicSpellbook() {
    if (GamePlay->spellbook.Active) GamePlay->spellbook.Logic();
}

// Adds at most one typed character per tick and searches a lower-case copy for each word. A match
// empties both strings, so the same letters cannot trigger again or match a later word in this
// tick.
void TFarmplay::LogicCheats() {
    if (const char c = TypedCharacter()) CheatString += c;
    std::string lower = CheatString;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    const bool free = Mode() == GameModeFree;
    const bool questPlaying =
        free && sideQuest && sideQuest->quest && sideQuest->questState == TSideQuest::questStatePlayingQuest;
    TGameProgress* progress = CurrentGameProgress();
    TLevelProgress* level = CurrentLevelProgress();
    auto found = [&](const char* word) {
        if (lower.find(word) == std::string::npos) return false;
        CheatString.clear();
        lower.clear();
        return true;
    };
    if (found("grumbelow")) {
        if (free) {
            if (questPlaying) {
                for (auto& goods : sideQuest->quest->numGoods)
                    goods.count = 0;
                sideQuest->quest->finished = 1;
            }
        } else if (level) {
            level->CustomerLeft.clear();
            level->TotalProducts.reset();
        }
    }
    if (found("pluk")) {
        if (free) {
            if (questPlaying) sideQuest->quest->currTime = StartedTimer(1000);
        } else if (level) {
            // The clock is swapped for a one-second one, so the level is lost through the ordinary
            // path in IsRoundFinished with its window and flags.
            level->ClockTimer = StartedTimer(1000);
        }
    }
    if (found("wemb") && progress) progress->Score += 5000;
    if (found("zephra") && progress) {
        progress->availableAnimals = 4;
        progress->availableCrops = 6;
        progress->availableMakers = 7;
        progress->availableMagic = 6;
        magic->spellPoints = 1.0f;
        CurrentSaveData->unlockedExpertMode = CurrentSaveData->unlockedFreeMode = 1;
        CurrentSaveData->unlockedExtraMode = 1;
        for (int i = 0; i <= 8; ++i)
            CurrentSaveData->UnlockedComicStrips[size_t(i)] = 1;
    }
    if (found("drim")) magic->spellPoints = 1.0f;
    if (found("quop") && free && sideQuest && sideQuest->questState == TSideQuest::questStateWaitForNewQuest)
        sideQuest->countdownToNextQuest = StartedTimer(100);
    // Keeps the buffer bounded when nothing matches: on reaching 21 characters it is cut to 10.
    if (CheatString.size() > 20) CheatString = CheatString.substr(9, 10);
}

// Compares identity, not position. Pass a real plot: a null pointer would equal the empty target
// of a rodent that has none.
int TFarmplay::HasAnyRodentsTargetedSoil(const TSoil* soil) const {
    for (const auto& rodent : rodents)
        if (rodent->targetSoil.lock().get() == soil) return 1;
    return 0;
}

void TFarmplay::RodentMapPositionsUpdated() {
    for (const auto& rodent : rodents)
        rodent->UpdatedMapLocations();
}

// Moves rodents caught inside a blocked spot to the given screen point. Those still outside the
// screen are left where they are. The map layout must be up to date before the call, since IsCrash
// answers from the map.
void TFarmplay::CheckRodentsCrashWithObject(float x, float y) {
    for (const auto& rodent : rodents) {
        if (rodent->sx > 0 && rodent->sx < float(ScreenWidth) && rodent->sy > 0 &&
            rodent->sy < float(ScreenHeight) && map->IsCrash(rodent->sx, rodent->sy)) {
            rodent->sx = x;
            rodent->sy = y;
        }
    }
}

// --- Drawing -----------------------------------------------------------------------------

void TFarmplay::Draw() {
    plat::SetColor(255, 255, 255);
    // The background is raised by half the height of the bottom bar: a bar 60 pixels high lifts it
    // by 30. Until that picture is loaded, 24 stands in, the same offset at which the bar is
    // drawn.
    const float bottomHalf = GameImages && GameImages->backgroundBottom &&
                                     GameImages->backgroundBottom->image &&
                                     GameImages->backgroundBottom->image->image
                                 ? float(GameImages->backgroundBottom->image->image->Height()) / 2
                                 : 24;
    if (GameImages && GameImages->background)
        GameImages->background->Draw(float(ScreenCentreX), float(ScreenCentreY) - bottomHalf);
    map->Draw();
    if (magic->magicState == 1) magic->Draw();
    if (GameImages && GameImages->backgroundBottom)
        GameImages->backgroundBottom->Draw(float(ScreenCentreX), float(ScreenHeight - 24));
    container->Draw();
    const bool paused = GameGUI && GameGUI->gameMenu && GameGUI->gameMenu->Active;
    // Effects are held back while a window state is on or the game menu is open, so they do not
    // show over it.
    if (farmState == farmStatePlaying && !paused && GamePlay->effectHandler) GamePlay->effectHandler->Draw();
    if (farmState == farmStateAskWhatToMove) DrawAskWhatToMove();
    if (farmState == farmStateAskDeleteItem) DrawAskDeleteItem();
    DrawAnimations();
    DrawWindows();
    if (Mode() == GameModeFree && sideQuest) sideQuest->Draw();
}

void TFarmplay::DrawRodents() {
    for (const auto& rodent : rodents)
        rodent->Draw();
}

// The shop and the spellbook are drawn with the farm, beneath the level GUI. The other windows go
// through DrawWindowsAfterGUI and so lie on top of it.
void TFarmplay::DrawWindows() {
    if (farmState == farmStateShop) GamePlay->FarmShop.Draw();
    if (farmState == farmStateSpellbook) GamePlay->spellbook.Draw();
}

void TFarmplay::DrawWindowsAfterGUI() {
    switch (farmState) {
    case farmStateBeforeLevel:
        GamePlay->RoundStartWindow.Draw();
        break;
    case farmStateAfterLevel:
        GamePlay->RoundEndWindow.Draw();
        break;
    case farmStateFailedLevel:
        GamePlay->RoundFailedWindow.Draw();
        break;
    case farmStateCustomerListWindow:
        GamePlay->CustomerListWindow.Draw();
        break;
    default:
        break;
    }
}
