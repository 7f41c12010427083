/*
 * Plays a selling round: visitors raise signs for goods, a click on a visitor with a raised sign
 * sells one item, and the round ends when the stock or the clock runs out. Init builds the crowd,
 * deals the stock and sizes the clock from it. The ok button starts the opening banner, whose end
 * starts clock and visitors together. LogicTimers then sets TimeOver, which halts the visitors and
 * starts TimeOverAnimation; its later phases count up the scores and let ok call Close. Visitors
 * reach stock, prices and takings through a raw pointer to the round.
 */
#include "frontend/bonus_game.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/level_effects.h"
#include "core/morvane_game.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/text_format.h"
#include "core/trophies.h"
#include "core/ui_helpers.h"
#include "farm/game_play.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "frontend/bonus_game_screen.h"
#include "frontend/screen_links.h"
#include "frontend/trophy_room_screen.h"
#include "level_ui/level_windows.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>

namespace {

// By item index, then price type (0 cheapest).
constexpr std::array<std::array<int, TBonusGame::PriceTypes>, TBonusGame::Items> kItemPrices = {{
    {70, 100, 120, 140, 160},  // milk
    {140, 170, 210, 240, 260}, // eggs
    {100, 140, 170, 200, 220}, // wool
    {150, 180, 230, 260, 300}, // sweater
    {140, 170, 220, 250, 290}, // ice cream
    {300, 380, 460, 500, 600}, // pie
    {50, 80, 100, 120, 150},   // feather
}};

// The crop share's cycle, each with the least chapter that may receive it.
struct TShare {
    int item, leastChapter;
};
// TakeStock deals in this order, so earlier entries get the remainder: three items in chapter 1 go
// wool, feather, wool.
constexpr TShare kShareCycle[] = {
    {TBonusGame::BONUS_GAME_CONTAINER_WOOL, 1},     {TBonusGame::BONUS_GAME_CONTAINER_FEATHER, 1},
    {TBonusGame::BONUS_GAME_CONTAINER_SWEATER, 2},  {TBonusGame::BONUS_GAME_CONTAINER_MILK, 2},
    {TBonusGame::BONUS_GAME_CONTAINER_EGG, 3},      {TBonusGame::BONUS_GAME_CONTAINER_PIE, 4},
    {TBonusGame::BONUS_GAME_CONTAINER_ICECREAM, 5},
};

// Runs parallel to kHappyPeople: index n must be the same visitor in both, since AddPerson looks
// up both pictures with one number.
constexpr MVImagePtr TImages::*kPeople[] = {
    &TImages::character2,  &TImages::character3,  &TImages::character4,  &TImages::character5,
    &TImages::character6,  &TImages::character7,  &TImages::character8,  &TImages::character9,
    &TImages::character10, &TImages::character11, &TImages::character12, &TImages::character13,
};
constexpr MVImagePtr TImages::*kHappyPeople[] = {
    &TImages::character2h,  &TImages::character3h,  &TImages::character4h,  &TImages::character5h,
    &TImages::character6h,  &TImages::character7h,  &TImages::character8h,  &TImages::character9h,
    &TImages::character10h, &TImages::character11h, &TImages::character12h, &TImages::character13h,
};
// Sign icons by item index.
constexpr MVImagePtr TImages::*kItemIcons[] = {
    &TImages::iconMilk,     &TImages::iconEggs, &TImages::iconWool,    &TImages::iconSweater,
    &TImages::iconIceCream, &TImages::iconPie,  &TImages::iconFeather,
};

// Gives null while no images are loaded; DrawPicture and HalfHeight accept that, so drawing just
// leaves the picture out.
MVImagePtr Picture(MVImagePtr TImages::*field) {
    return GameImages ? GameImages->*field : nullptr;
}

void DrawPicture(const MVImagePtr& image, float x, float y) {
    if (image) image->Draw(x, y);
}

int HalfHeight(const MVImagePtr& image) {
    return image && image->image ? image->image->h / 2 : 0;
}

std::string Text(const std::string& key) {
    return GameText ? GameText->FindString(key) : std::string();
}

TTrophies* Trophies() {
    return CurrentSaveData ? CurrentSaveData->trophies.get() : nullptr;
}

// Takes the pointer by reference to clear the caller's copy too. A kept pointer could later stop
// another sound that had since been given the same channel.
void StopChannel(TGameChannel*& channel) {
    if (channel && Game) Game->Channels.StopGameChannel(channel);
    channel = nullptr;
}

// Sign tints by price type, cheapest red to dearest green.
constexpr int kTints[TBonusGame::PriceTypes][3] = {
    {255, 0, 0}, {248, 112, 106}, {255, 255, 255}, {168, 254, 28}, {0, 255, 0}};

} // namespace

// --- TBonusPerson ---------------------------------------------------------------------

std::shared_ptr<TBonusPerson> TBonusPerson::Create(MVImagePtr image, MVImagePtr imageHappy, float x, float y,
                                                   TBonusGame* round) {
    auto p = std::make_shared<TBonusPerson>();
    p->Image = std::move(image);
    p->ImageHappy = std::move(imageHappy);
    p->X = x;
    p->Y = y;
    p->BonusGame = round;
    // Created but not started: StartPeopleAnimation starts it when the opening banner is over.
    p->SignTime = TAnimation::Create(float(plat::Rand(WAIT_START, WAIT_START_MAX)));
    return p;
}

// Both wait bounds shift by a fixed amount per crowd level; without a round the base values apply.
int TBonusPerson::GetWaitMin() const {
    return WAIT_MIN + WAIT_MIN_EXTRA * (BonusGame ? BonusGame->CrowdLevel : 0);
}

int TBonusPerson::GetWaitMax() const {
    return WAIT_MAX + WAIT_MAX_EXTRA * (BonusGame ? BonusGame->CrowdLevel : 0);
}

int TBonusPerson::IsMouseOverPerson() const {
    const MVImagePtr ball = Picture(&TImages::bonusBall);
    if (!GameMouse || !ball || !ball->image) return 0;
    // The clickable box is the ball less 15 pixels on each side, so a ball 100 wide reacts within
    // 35 pixels of its centre. The sign itself is not part of it.
    const int hw = ball->image->w / 2 - 15, hh = ball->image->h / 2 - 15;
    const float mx = float(GameMouse->x), my = float(GameMouse->y);
    return mx >= X - float(hw) && mx <= X + float(hw) && my >= Y - float(hh) && my <= Y + float(hh) ? 1 : 0;
}

void TBonusPerson::Logic() {
    LogicHappyAnimation();
    // Runs before LogicSign, so a sign raised in this tick is also timed and can be clicked in it.
    LogicCreateSign();
    LogicSign();
}

void TBonusPerson::LogicHappyAnimation() {
    if (!HappyAnimation) return;
    HappyAnimation->Manage();
    if (HappyAnimation->Finished) HappyAnimation = nullptr;
}

void TBonusPerson::StartWait() {
    SignTime = TAnimation::Create(float(plat::Rand(GetWaitMin(), GetWaitMax())));
    SignTime->Start();
}

// Item 0 is a real item, the first row of the price table, so a null SignAnimation is what tells
// that no sign is up, not SignItem.
void TBonusPerson::ClearSign() {
    SignAnimation = nullptr;
    SignItem = 0;
    SignImage = nullptr;
    SignPrice = 0;
    SignPriceType = 0;
}

// Reads SignPriceType, which must be set beforehand. When a raised sign changes its item the price
// type stays: at type 2, milk for 120 becomes pie for 460 with the same tint.
void TBonusPerson::ShowItem(int item) {
    SignItem = item;
    SignImage = BonusGame->GetSignItemImage(item);
    SignPrice = BonusGame->GetSignItemPrice(item, SignPriceType);
}

void TBonusPerson::LogicCreateSign() {
    if (SignTime) SignTime->Manage();
    if (SignAnimation || !SignTime || !SignTime->Finished) return;
    const int item = BonusGame->GetRandomSignItem();
    // Everything was sold earlier in this tick: no sign to raise.
    if (item < 0) {
        StartWait();
        return;
    }
    // Fades in for 200 ms, stays for 1600 and fades out for 300. Draw relies on phases 0 and 2
    // being the fades.
    SignAnimation = TAnimation::Create(200);
    SignAnimation->AddPhase(1600);
    SignAnimation->AddPhase(300);
    SignAnimation->Start();
    SignPriceType = BonusGame->GetRandomPriceType();
    ShowItem(item);
    // Replaces the finished timer. LogicSign starts a new wait whenever the sign goes, so the
    // pause before the next sign is counted from that moment.
    StartWait();
}

void TBonusPerson::LogicSign() {
    if (SignAnimation) {
        SignAnimation->Manage();
        if (SignAnimation->Finished) {
            ClearSign();
            StartWait();
        }
    }
    // Another visitor may have sold the last of this item. The sign switches to something still in
    // stock, or is taken down when nothing is left.
    if (SignAnimation && BonusGame->CountOf(SignItem) == 0) {
        const int item = BonusGame->GetRandomSignItem();
        if (item < 0) {
            ClearSign();
            StartWait();
        } else {
            ShowItem(item);
        }
    }
    // Checked after the switch above, so a click sells an item that is in stock and at the price
    // now on the sign.
    if (SignAnimation && GameMouse && GameMouse->LeftClick() == 1 && IsMouseOverPerson()) {
        if (int* count = BonusGame->Count(SignItem)) *count = std::max(0, *count - 1);
        // Sales collect here during the round; MoneyScore itself is counted up to the sum later,
        // by LogicScore.
        BonusGame->MoneyScoreAdd += SignPrice;
        HappyAnimation = TAnimation::Create(float(HAPPY_ANIMATION));
        HappyAnimation->Start();
        PlayWindowSound("bonussale");
        ClearSign();
        StartWait();
    }
}

void TBonusPerson::Draw() {
    const bool over = BonusGame->TimeOver;
    // Visitors get no more logic once time is over, so a sign still up would stay frozen; it is
    // hidden instead.
    const bool signShown = SignAnimation && !over;
    DrawPicture(Picture(signShown && IsMouseOverPerson() ? &TImages::bonusBallMO : &TImages::bonusBall), X,
                Y);
    DrawPicture(HappyAnimation ? ImageHappy : Image, X - 5, Y);
    // While the game is paused or suspended the visitor is still drawn but the sign is not.
    // Leaving here is fine for the alpha, which has not been changed yet.
    if (!signShown || (Game && (Game->Paused || Game->Suspended))) return;
    const float alpha = plat::GetAlpha();
    if (SignAnimation->CurrentPhase == 0) plat::SetAlpha(SignAnimation->GetRatioInv());
    if (SignAnimation->CurrentPhase == 2) plat::SetAlpha(SignAnimation->GetRatio());
    const int* tint = kTints[std::clamp(SignPriceType, 0, TBonusGame::PriceTypes - 1)];
    plat::SetColor(tint[0], tint[1], tint[2]);
    DrawPicture(Picture(&TImages::bonusSign), X - SIGN_OFFSET_X, Y - SIGN_OFFSET_Y);
    plat::SetColor(255, 255, 255);
    DrawPicture(SignImage, X - 72, Y - 30);
    if (Font16) {
        plat::SetColor(0, 0, 0);
        DrawBitmapTextLine("$" + std::to_string(SignPrice), X - 75, Y - 20, *Font16, 1);
    }
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(alpha);
}

// --- TBonusGame: the round's set-up ------------------------------------------------------

TBonusGame::TBonusGame()
    : ItemPrices(kItemPrices), fallTimer(std::make_shared<TAnimation>()),
      ParticleManager(CreateParticleManager(5000)) {
    // The score window's picture is drawn at this height, so it starts above the screen until the
    // drop brings it down.
    drop.fallMenuY = -200;
}

// Gives the counter itself, so callers can change it; an item without a case gives null. TakeStock
// dereferences the result unchecked, so each index below Items needs a case here.
int* TBonusGame::Count(int item) {
    switch (item) {
    case BONUS_GAME_CONTAINER_MILK:
        return &CountMilk;
    case BONUS_GAME_CONTAINER_EGG:
        return &CountEgg;
    case BONUS_GAME_CONTAINER_WOOL:
        return &CountWool;
    case BONUS_GAME_CONTAINER_SWEATER:
        return &CountSweater;
    case BONUS_GAME_CONTAINER_ICECREAM:
        return &CountIceCream;
    case BONUS_GAME_CONTAINER_PIE:
        return &CountPie;
    case BONUS_GAME_CONTAINER_FEATHER:
        return &CountFeather;
    default:
        return nullptr;
    }
}

int TBonusGame::CountOf(int item) const {
    int* count = const_cast<TBonusGame*>(this)->Count(item);
    return count ? *count : 0;
}

int TBonusGame::ItemsLeft() const {
    int total = 0;
    for (int item = 0; item < Items; ++item)
        total += CountOf(item);
    return total;
}

int TBonusGame::RelaxedMode() const {
    return CurrentSaveData && CurrentSaveData->gameType == GameModeRelaxed ? 1 : 0;
}

// Counter is in ticks and kMsPerTick turns it into milliseconds. Once the clock object is gone
// this gives 0, which the scoring relies on when time has run out.
int TBonusGame::ClockMsLeft() const {
    if (!TimeAnimation) return 0;
    return std::max(0, int(std::lround(TimeAnimation->Counter * float(kMsPerTick))));
}

// Fills the counters in a fixed order: saved stock, dealt share, chapter gift, then the cap. The
// trophy test and the display flags read the capped result, so they come last.
void TBonusGame::TakeStock() {
    std::array<int, 8> stock{};
    if (TGameProgress* progress = CurrentGameProgress()) stock = progress->BonusGameStock;
    // The stock comes from a saved game: a negative entry holds nothing.
    for (int& entry : stock)
        entry = std::max(0, entry);
    for (int item = 0; item < Items; ++item)
        *Count(item) = stock[size_t(item)];
    // Shares of later chapters are left out of both the deal and the fullness test; an item that
    // receives nothing would otherwise keep allFull false.
    auto allowed = [&](const TShare& share) { return CrowdLevel >= share.leastChapter; };
    auto allFull = [&] {
        for (const TShare& share : kShareCycle)
            if (allowed(share) && CountOf(share.item) < BONUS_GAME_MAX_ITEMS) return false;
        return true;
    };
    // Dealt one at a time round the cycle, stopping once the cap would take
    // everything anyway (a huge stored count would otherwise take ages).
    int items = stock[BONUS_GAME_CONTAINER_OTHERS] / BONUS_GAME_MIXED_POT;
    for (size_t at = 0; items > 0 && !allFull(); at = (at + 1) % std::size(kShareCycle)) {
        // Skipping still moves on round the cycle but uses up no item. An item already at the cap
        // keeps taking its turn, and the excess is cut off below.
        if (!allowed(kShareCycle[at])) continue;
        ++*Count(kShareCycle[at].item);
        --items;
    }
    // Chapter 1 adds 8 to each of two items, 16 before the cap; chapter 2 adds 6 to each of four,
    // and later chapters add 4.
    const int addition = CrowdLevel == 1 ? 8 : CrowdLevel == 2 ? 6 : 4;
    for (const TShare& share : kShareCycle)
        if (allowed(share)) *Count(share.item) += addition;
    for (int item = 0; item < Items; ++item)
        *Count(item) = std::min(*Count(item), BONUS_GAME_MAX_ITEMS);
    // Each of the items must reach the trophy amount, including those the chapter's share does not
    // cover. The result is kept until the end of the round, when the counters have been sold down.
    allSuppliesAreFull = 1;
    for (int item = 0; item < Items; ++item)
        if (CountOf(item) < BONUS_TROPHY_ITEMS) allSuppliesAreFull = 0;
    // Fixed at the start of the round, so an item that sells out stays in the row with a count of
    // 0 and the others do not move.
    DrawMilk = CountMilk != 0;
    DrawWool = CountWool != 0;
    DrawEgg = CountEgg != 0;
    DrawSweater = CountSweater != 0;
    DrawIceCream = CountIceCream != 0;
    DrawPie = CountPie != 0;
    DrawFeather = CountFeather != 0;
    const int shown = DrawMilk + DrawWool + DrawEgg + DrawSweater + DrawIceCream + DrawPie + DrawFeather;
    // Starts the row half its width left of the middle: four items begin two container widths
    // before 512.
    DrawStartX = float(512 - (shown * BONUS_GAME_CONTAINER_WIDTH) / 2);
}

void TBonusGame::Init(int chapter) {
    drop.doMenuFalling = 0;
    hasFallenYet = 0;
    HasClosed = 0;
    // Set before the crowd and the stock are made, because both read it; chapters outside 1 to 6
    // are pulled to the nearest end.
    CrowdLevel = std::clamp(chapter, 1, 6);
    switch (CrowdLevel) {
    case 1:
        CreateChapter1();
        break;
    case 2:
        CreateChapter2();
        break;
    case 3:
        CreateChapter3();
        break;
    case 4:
        CreateChapter4();
        break;
    case 5:
        CreateChapter5();
        break;
    default:
        CreateChapter6();
        break;
    }
    // Must come before the clock is sized, which multiplies the items left by the time for each.
    TakeStock();

    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    TButtonPtr ok;
    if (Game) {
        ok = Menu->AddNew("ok", "okmo", "", 0, 0, 1);
    } else {
        // No game to load pictures for (headless checks): a bare button.
        ok = std::make_shared<TButton>();
        ok->SetName("ok");
        Menu->buttons.push_back(ok);
    }
    ok->OKButton = 1;
    ok->ScaleOnMOMax = 1.15f;
    Menu->CentreHoriz();
    Menu->SetY(500);

    const float perItem = RelaxedMode()     ? BONUS_GAME_TIME_PER_ITEM_IN_RELAXED_MODE
                          : CrowdLevel <= 3 ? BONUS_GAME_TIME_PER_ITEM
                                            : BONUS_GAME_TIME_PER_ITEM_HARD;
    // The float constant widened to double: 16 items at 1.4 give 22399 ms.
    ClockLength = int(double(ItemsLeft()) * double(perItem) * 1000.0);
    // Not started yet: the end of the opening banner does that, and until then DrawFields shows
    // ClockLength.
    TimeAnimation = TAnimation::Create(float(ClockLength));
    // No whole second equals -1, so the first warning sound is not held back.
    TimerSoundPlayed = -1;

    // One before the first line: LogicScore steps to the next line before counting, so it begins
    // with the money at 0.
    FieldCounter = -1;
    ScoreAdder = 0;
    MoneyScore = TimeScore = RoundScore = 0;
    const TGameProgress* progress = CurrentGameProgress();
    // The total continues from the campaign's score, while the other three lines begin at 0.
    TotalScore = progress ? progress->Score : 0;
    MoneyScoreAdd = TimeScoreAdd = RoundScoreAdd = TotalScoreAdd = 0;

    ParticleManager->ClearAll();
    gotNewTrophy = 0;
}

void TBonusGame::AddPerson(float x, float y) {
    const int n = GetRandomPerson();
    ListPeople.push_back(TBonusPerson::Create(GetPersonImage(n), GetPersonHappyImage(n), x, y, this));
}

// The argument selects a layout rather than a number of rows: 2 gives two rows of three, 4 gives
// two rows of four, and other values give two rows of four with a pair below.
void TBonusGame::CreateCrowd(int rows) {
    // Forgets the visitors already drawn; without this a later crowd could run out of numbers in
    // GetRandomPerson.
    RandomList.clear();
    ListPeople.clear();
    constexpr float columns[] = {PEOPLE_COLUMN_1, PEOPLE_COLUMN_2, PEOPLE_COLUMN_3, PEOPLE_COLUMN_4};
    if (rows == 2) {
        // Two rows of three, moved to the middle.
        for (float y :
             {float(PEOPLE_ROW_1 + PEOPLE_ROW_ONLYTWO_ADD), float(PEOPLE_ROW_2 + PEOPLE_ROW_ONLYTWO_ADD)})
            for (int c = 0; c < 3; ++c)
                AddPerson(columns[c] + PEOPLE_COLUMN_ONLYTHREE_ADD, y);
    } else if (rows == 4) {
        for (float y :
             {float(PEOPLE_ROW_1 + PEOPLE_ROW_ONLYTWO_ADD), float(PEOPLE_ROW_2 + PEOPLE_ROW_ONLYTWO_ADD)})
            for (float x : columns)
                AddPerson(x, y);
    } else {
        for (float y : {float(PEOPLE_ROW_1), float(PEOPLE_ROW_2)})
            for (float x : columns)
                AddPerson(x, y);
        AddPerson(PEOPLE_COLUMN_2, PEOPLE_ROW_3);
        AddPerson(PEOPLE_COLUMN_3, PEOPLE_ROW_3);
    }
    StartMessage = Text("Bonus Game Message");
    ShowStartMessage = 1;
}

// Six visitors in chapters 1 and 2, eight in 3 and 4, ten in 5 and 6.
void TBonusGame::CreateChapter1() {
    CreateCrowd(2);
}
void TBonusGame::CreateChapter2() {
    CreateCrowd(2);
}
void TBonusGame::CreateChapter3() {
    CreateCrowd(4);
}
void TBonusGame::CreateChapter4() {
    CreateCrowd(4);
}
void TBonusGame::CreateChapter5() {
    CreateCrowd(3);
}
void TBonusGame::CreateChapter6() {
    CreateCrowd(3);
}

// Tests and records in one call: it returns 1 the first time a number is allowed and 0 from then
// on. A number refused for its chapter is not recorded and can be tried again.
int TBonusGame::GetRandomPersonFunction(int n, int leastChapter) {
    const std::string key = std::to_string(n);
    if (std::find(RandomList.begin(), RandomList.end(), key) != RandomList.end()) return 0;
    if (CrowdLevel < leastChapter) return 0;
    RandomList.push_back(key);
    return 1;
}

int TBonusGame::GetRandomPerson() {
    int n = 0;
    // Draws again until the number is new. 0 to 10 gives eleven visitors and the largest crowd
    // takes ten, so the loop can end; a twelfth visitor would keep it running for ever.
    do {
        n = plat::Rand(0, 10);
    } while (!GetRandomPersonFunction(n, 1));
    return n;
}

MVImagePtr TBonusGame::GetPersonImage(int n) const {
    return n >= 0 && n < int(std::size(kPeople)) ? Picture(kPeople[n]) : nullptr;
}

MVImagePtr TBonusGame::GetPersonHappyImage(int n) const {
    return n >= 0 && n < int(std::size(kHappyPeople)) ? Picture(kHappyPeople[n]) : nullptr;
}

int TBonusGame::GetRandomPriceType() const {
    return plat::Rand(0, PriceTypes - 1);
}

int TBonusGame::GetSignItemPrice(int item, int priceType) const {
    if (item < 0 || item >= Items || priceType < 0 || priceType >= PriceTypes) return 0;
    return ItemPrices[size_t(item)][size_t(priceType)];
}

// Chooses evenly among the kinds in stock, not by amount: with ten wool and one feather, both are
// equally likely. Callers must handle -1, which means that nothing is left.
int TBonusGame::GetRandomSignItem() const {
    int inStock[Items];
    int n = 0;
    for (int item = 0; item < Items; ++item)
        if (CountOf(item) > 0) inStock[n++] = item;
    if (n == 0) return -1;
    return inStock[plat::Rand(0, n - 1)];
}

MVImagePtr TBonusGame::GetSignItemImage(int item) const {
    return item >= 0 && item < Items ? Picture(kItemIcons[item]) : nullptr;
}

// --- TBonusGame: the round's logic -------------------------------------------------------

void TBonusGame::Logic() {
    // Visitors go first, so LogicTimers sees the sale of the last item in the same tick.
    // ProcessTrophy has to stay after LogicTimers, which copies the new-trophy flag that
    // ProcessTrophy clears.
    LogicPeople();
    LogicTimers();
    LogicRoundStart();
    LogicParticleEffect();
    ProcessTrophy();
    if (drop.doMenuFalling) LogicFalling();
}

void TBonusGame::LogicPeople() {
    if (TimeOver) return;
    // Walks a copy of the list, whose shared pointers keep each visitor alive even if the list
    // changes during the tick.
    for (const TBonusPersonPtr& person : std::vector<TBonusPersonPtr>(ListPeople))
        person->Logic();
}

void TBonusGame::StartPeopleAnimation() {
    for (const TBonusPersonPtr& person : ListPeople)
        if (person->SignTime) person->SignTime->Start();
}

void TBonusGame::LogicRoundStart() {
    // The same menu later serves the score window, so its ok button counts as a start just while
    // the message is showing.
    if (!ShowStartMessage || !Menu) return;
    Menu->Manage(0, 0);
    if (!Menu->Clicked("ok")) return;
    ShowStartMessage = 0;
    // The banner takes 250 ms to fade in, 750 to stay and 250 to fade out, so selling begins 1250
    // ms after the click.
    StartAnimation = TAnimation::Create(250);
    StartAnimation->AddPhase(750);
    StartAnimation->AddPhase(250);
    StartAnimation->Start();
    if (BonusGameScreen && BonusGameScreen->SoundChannel && Game) {
        Game->Channels.StopGameChannel(BonusGameScreen->SoundChannel);
        BonusGameScreen->SoundChannel = nullptr;
    }
    if (GamePlay) GamePlay->PlayStreamMusic("bonus.ogg", 1, 1);
}

void TBonusGame::LogicTimers() {
    if (StartAnimation) {
        StartAnimation->Manage();
        if (StartAnimation->Finished) {
            // Dropped once finished, so the clock and the visitors are started a single time.
            StartAnimation = nullptr;
            if (TimeAnimation) TimeAnimation->Start();
            StartPeopleAnimation();
        }
    }
    if (TimeOverAnimation) {
        TimeOverAnimation->Manage();
        const bool scoring = TimeOverAnimation->CurrentPhase >= ScorePhase;
        if (scoring) LogicScore();
        if (Menu) {
            // The menu is managed from the start of the closing banner, but its ok button has no
            // effect before the scoring phase.
            Menu->Manage(0, 0);
            if (scoring && Menu->Clicked("ok")) Close();
        }
    }
    if (TimeAnimation && TimeAnimation->Active) {
        TimeAnimation->Manage();
        if (TimeAnimation->Finished) {
            TimeAnimation = nullptr;
            TimeOver = 1;
        } else if (ClockMsLeft() < 5000) {
            // Plays once for each whole second: 4999 ms gives 4 and sounds, and further ticks
            // above 3999 ms stay silent.
            const int seconds = ClockMsLeft() / 1000;
            if (seconds != TimerSoundPlayed) {
                TimerSoundPlayed = seconds;
                PlayWindowSound("timer");
            }
        }
    }
    if (ItemsLeft() == 0) TimeOver = 1;
    // Past this point the code runs once a round, because it creates the animation it tests for.
    if (!TimeOver || TimeOverAnimation) return;
    // Makes eight phases: 0 to 2 show the closing banner, 3 fades the score window in, and the
    // rest keep it up. DrawRoundOver tests these numbers, so a phase added or removed here must be
    // matched there.
    TimeOverAnimation = TAnimation::Create(1000, 1);
    for (float ms : {2000.0f, 1000.0f, 150.0f, 150.0f, 150.0f, 1000.0f, 10000.0f})
        TimeOverAnimation->AddPhase(ms);
    TimeOverAnimation->Start();
    PlayWindowSound("bonusover");
    // Read before the clock is dropped below. After a sell-out this is the time left; after the
    // clock ran out it is 0.
    ScoreTime = ClockMsLeft();
    // Just whole seconds earn a bonus: 7999 ms pays for 7.
    TimeScoreAdd =
        (ScoreTime / 1000) * (RelaxedMode() ? BONUS_GAME_TIME_BONUS_RELAXED_MODE : BONUS_GAME_TIME_BONUS);
    RoundScoreAdd = TotalScoreAdd = MoneyScoreAdd + TimeScoreAdd;
    // The end values are fixed before any counting, so Close can jump to them at whatever point
    // the display has reached.
    MoneyScoreSum = MoneyScore + MoneyScoreAdd;
    TimeScoreSum = TimeScore + TimeScoreAdd;
    RoundScoreSum = RoundScore + RoundScoreAdd;
    TotalScoreSum = TotalScore + TotalScoreAdd;
    TimeAnimation = nullptr;
    if (TTrophies* trophies = Trophies()) {
        trophies->FinishedBonusRound(RoundScoreSum, allSuppliesAreFull);
        // Copied now because ProcessTrophy clears the flag later in this tick, and Close needs it
        // to choose the next screen.
        gotNewTrophy = trophies->checkNewTrophies;
    }
}

void TBonusGame::LogicFalling() {
    drop.Logic(-150);
}

// Called on each tick of the scoring phases. The first call sets the window falling, later ones
// wait until it has landed, and then the four lines are counted up one after another.
void TBonusGame::LogicScore() {
    if (!hasFallenYet) {
        drop.doMenuFalling = hasFallenYet = 1;
        return;
    }
    if (drop.doMenuFalling) return;
    if (TotalAnimation) {
        TotalAnimation->Manage();
        if (TotalAnimation->Finished) TotalAnimation = nullptr;
    }
    // The flag keeps the counting sound from being started again on the next tick.
    if (!countingSound_ && FieldCounter < 3) {
        PrintSoundChannel = PlayWindowSound("statsscreen");
        countingSound_ = 1;
    }
    if (ScoreAdder == 0 && FieldCounter >= 3 && countingSound_) {
        StopChannel(PrintSoundChannel);
        countingSound_ = 0;
        PlayWindowSound("rounddone");
        TotalAnimation = TAnimation::Create(150);
        TotalAnimation->AddPhase(150);
        TotalAnimation->AddPhase(150);
        TotalAnimation->Start();
    }
    const float lineY[] = {300, 340, 380, 437};
    // Still before the step to the next line, so FieldCounter is the line just finished. The star
    // is left out before the first line and for a time bonus of 0.
    if (ScoreAdder == 0 && FieldCounter >= 0 && FieldCounter <= 3 &&
        !(FieldCounter == 1 && TimeScoreAdd == 0)) {
        StarParticleEffect = CopyEffect(EffectStar, ParticleManager);
        StarParticleEffect->SetX(732);
        StarParticleEffect->SetY(lineY[FieldCounter] + drop.Offset() + 5);
        ParticleManager->addeffect(StarParticleEffect);
        PlayWindowSound(FieldCounter == 3 ? "points2" : "points1");
    }
    int* shown[] = {&MoneyScore, &TimeScore, &RoundScore, &TotalScore};
    const int adds[] = {MoneyScoreAdd, TimeScoreAdd, RoundScoreAdd, TotalScoreAdd};
    const int sums[] = {MoneyScoreSum, TimeScoreSum, RoundScoreSum, TotalScoreSum};
    if (ScoreAdder == 0) {
        ++FieldCounter;
        // Holds what is left to count for the new line; an amount of 0 makes the next tick move on
        // to the following line.
        ScoreAdder = FieldCounter >= 0 && FieldCounter <= 3 ? adds[FieldCounter] : 0;
    }
    if (ScoreAdder > 0 && FieldCounter >= 0 && FieldCounter <= 3) {
        const int field = FieldCounter;
        // A line takes roughly 400 ticks or more when large, and one tick a unit when small: 1000
        // goes up by 2 in 500 ticks, 300 by 1 in 300.
        const int step = std::max(1, adds[field] / 400);
        *shown[field] = std::max(0, *shown[field] + step);
        ScoreAdder -= step;
        // Steps need not divide the amount: 999 in steps of 2 would reach 1000, so the value is
        // set back to the exact sum.
        if (*shown[field] >= sums[field]) {
            *shown[field] = sums[field];
            ScoreAdder = 0;
        }
    }
}

void TBonusGame::Close() {
    // Enter or a second click in the fade-out would hand on twice.
    if (HasClosed) return;
    HasClosed = 1;
    ParticleManager->ClearAll();
    TGameProgress* progress = CurrentGameProgress();
    // The stock counts for one round, so it is emptied in the progress as soon as the round is
    // closed.
    if (progress) progress->BonusGameStock.fill(0);
    // Leaving during the count must not lose points, so the lines jump to their sums before the
    // total goes into the progress.
    MoneyScore = MoneyScoreSum;
    TimeScore = TimeScoreSum;
    RoundScore = RoundScoreSum;
    TotalScore = TotalScoreSum;
    if (progress) progress->Score = TotalScore;
    // Past the last line, so LogicScore adds nothing and plays no star while the screen fades out.
    // Clearing countingSound_ below keeps its closing sound away too.
    FieldCounter = 4;
    ScoreAdder = 0;
    StopChannel(PrintSoundChannel);
    countingSound_ = 0;
    // A new trophy sends the player to the trophy room, which is told to go on to the next screen.
    // Without one the campaign is handed back to directly.
    if (gotNewTrophy && TrophyRoomScreen) {
        gotNewTrophy = 0;
        TrophyRoomScreen->ReturnScreen = TTrophyRoomScreen::TrophyRoomReturnNextScreen;
        FadeOutToScreen(TrophyRoomScreen, DefaultFadeLength);
    } else {
        FadeOutToScreen(GameScreenBase, DefaultFadeLength);
        HandBackToCampaign();
    }
    if (MorvaneGame) MorvaneGame->SoundStop();
}

void TBonusGame::ProcessTrophy() {
    TTrophies* trophies = Trophies();
    if (trophies && trophies->checkNewTrophies) {
        gotTrophyBezier = std::make_shared<TBezier>();
        gotTrophyBezier->Init(0, -100, 40, 730, 500, 680, 512, 634, 0.005f, 0, 0, 0);
        // Cleared at once, so one award starts a single flight.
        trophies->checkNewTrophies = 0;
        TrophyParticleEffect = CopyEffect(EffectTrophy, ParticleManager);
        TrophyParticleEffect->SetX(0);
        TrophyParticleEffect->SetY(-100);
        ParticleManager->addeffect(TrophyParticleEffect);
    }
    if (gotTrophyBezier) {
        if (!gotTrophyBezier->IsFinished()) {
            float x = 0, y = 0;
            gotTrophyBezier->Logic(x, y);
        }
        // The test for the counter keeps the hold from being restarted on each tick after the
        // flight: the trophy stays for 1000 ms and fades during the next 500.
        if (gotTrophyBezier->IsFinished() && !gotTrophyCounter) {
            gotTrophyCounter = TAnimation::Create(1000);
            gotTrophyCounter->AddPhase(500);
            gotTrophyCounter->Start();
            if (TrophyParticleEffect) TrophyParticleEffect->softkill();
        }
    }
    if (gotTrophyCounter) {
        gotTrophyCounter->Manage();
        if (gotTrophyCounter->Finished) {
            gotTrophyCounter = nullptr;
            // Draw shows the trophy as long as the path exists, so dropping it ends the display.
            gotTrophyBezier = nullptr;
        }
    }
}

void TBonusGame::LogicParticleEffect() {
    UpdateParticleManager(ParticleManager);
    if (gotTrophyBezier && TrophyParticleEffect) {
        // ProcessTrophy moves the path later in the tick, so the particles follow one tick behind
        // the picture.
        TrophyParticleEffect->SetX(gotTrophyBezier->x);
        TrophyParticleEffect->SetY(gotTrophyBezier->y);
    }
}

// --- TBonusGame: drawing ------------------------------------------------------------------

void TBonusGame::Draw() {
    // Painted from back to front: the closing and opening windows cover the visitors, and
    // particles and the trophy lie above the windows.
    DrawBackground();
    DrawContainers();
    DrawFields();
    DrawPeople();
    DrawRoundOver();
    DrawRoundStart();
    DrawParticleEffect();
    if (gotTrophyBezier) DrawGotTrophy();
}

void TBonusGame::DrawParticleEffect() {
    DrawParticleManager(ParticleManager);
}

void TBonusGame::DrawBackground() {
    plat::SetColor(255, 255, 255);
    const MVImagePtr bottom = Picture(&TImages::backgroundBottom);
    // Both positions depend on the height of the bottom picture: at 100 pixels the background is
    // placed at 334 and the bottom at 718. A missing bottom picture counts as 0 high.
    DrawPicture(Picture(&TImages::background), 512, float(384 - HalfHeight(bottom)));
    DrawPicture(bottom, 512, float(768 - HalfHeight(bottom)));
    DrawPicture(Picture(&TImages::backgroundShop), 512, 384);
    DrawPicture(Picture(&TImages::bonusLine), 496, 182);
    DrawPicture(Picture(&TImages::bonusLine), 496, 545);
    if (Font45) DrawBitmapTextLine(Text("Bonus Game Header"), 512, 65, *Font45, 1, 0, 1);
}

void TBonusGame::DrawContainers() {
    if (Font25) {
        DialogTextColor.ApplyNoAlpha();
        DrawBitmapTextLine(Text("Bonus Game Container Field"), DrawStartX - 18, 565, *Font25, 0, 1);
    }
    struct Shown {
        int shown, count;
        MVImagePtr TImages::*icon;
    };
    const Shown containers[] = {
        {DrawMilk, CountMilk, &TImages::iconMilk},
        {DrawWool, CountWool, &TImages::iconWool},
        {DrawEgg, CountEgg, &TImages::iconEggs},
        {DrawSweater, CountSweater, &TImages::iconSweater},
        {DrawFeather, CountFeather, &TImages::iconFeather},
        {DrawPie, CountPie, &TImages::iconPie},
        {DrawIceCream, CountIceCream, &TImages::iconIceCream},
    };
    float x = DrawStartX;
    for (const Shown& c : containers) {
        // Skipped before x moves on, so hidden items leave no gap in the row.
        if (!c.shown) continue;
        plat::SetColor(255, 255, 255);
        DrawPicture(Picture(c.icon), x, 565);
        if (Font16) {
            DialogTextColor.ApplyNoAlpha();
            DrawBitmapTextLine(std::to_string(c.count), x - 9, 585, *Font16);
        }
        x += BONUS_GAME_CONTAINER_WIDTH;
    }
    plat::SetColor(255, 255, 255);
}

void TBonusGame::DrawFields() {
    if (!Font25) return;
    DialogTextColor.ApplyNoAlpha();
    DrawBitmapTextLine(Text("Bonus Game Countdown Time Field"), CLOCK_X, CLOCK_Y, *Font25, 0, 1);
    // Shows the full length before the start, the running time during the round and the frozen
    // ScoreTime afterwards; the last two turn red below ten seconds.
    int ms = ClockLength;
    bool red = false;
    if (TimeOver) {
        ms = ScoreTime;
        red = ms < 10000;
    } else if (TimeAnimation && TimeAnimation->Active) {
        ms = ClockMsLeft();
        red = ms < 10000;
    }
    if (red)
        plat::SetColor(255, 0, 0);
    else
        DialogTextColor.ApplyNoAlpha();
    DrawBitmapTextLine(FormatTenthsWhole(ms), CLOCK_X + CLOCK_X_OFFSET, CLOCK_Y, *Font25);
    DialogTextColor.ApplyNoAlpha();
    DrawBitmapTextLine(Text("Bonus Game Score Field") + FormatMoney(MoneyScoreAdd), SCORE_X, SCORE_Y,
                       *Font25);
    plat::SetColor(255, 255, 255);
}

void TBonusGame::DrawPeople() {
    for (const TBonusPersonPtr& person : ListPeople)
        person->Draw();
    plat::SetColor(255, 255, 255);
}

void TBonusGame::DrawRoundStart() {
    if (ShowStartMessage) {
        plat::SetColor(255, 255, 255);
        DrawPicture(Picture(&TImages::backgroundPopup), 512, 384);
        if (Font45) DrawBitmapTextLine(Text("Bonus Game Message Header"), 512, 215, *Font45, 1, 0, 1);
        if (Font25) {
            DialogTextColor.ApplyNoAlpha();
            DrawBitmapTextBlock(StartMessage, 275, 285, *Font25);
        }
        plat::SetColor(255, 255, 255);
        if (Menu) Menu->Draw(0, 0);
    }
    if (!StartAnimation) return;
    // Saved and put back at the end, so the banner's fade does not carry over to what is drawn
    // next.
    const float alpha = plat::GetAlpha();
    if (StartAnimation->CurrentPhase == 0) plat::SetAlpha(StartAnimation->GetRatioInv());
    if (StartAnimation->CurrentPhase == 2) plat::SetAlpha(StartAnimation->GetRatio());
    DrawPicture(Picture(&TImages::bonusStartRound), 512, 384);
    plat::SetAlpha(alpha);
}

void TBonusGame::DrawRoundOver() {
    if (!TimeOverAnimation) return;
    const float alpha = plat::GetAlpha();
    const int phase = TimeOverAnimation->CurrentPhase;
    if (phase <= 2) {
        if (phase == 0) plat::SetAlpha(TimeOverAnimation->GetRatioInv());
        if (phase == 2) plat::SetAlpha(TimeOverAnimation->GetRatio());
        DrawPicture(Picture(TimeScoreAdd > 0 ? &TImages::bonusSoldOut : &TImages::bonusTimeOver), 512, 384);
    } else {
        if (phase == 3) {
            plat::SetAlpha(TimeOverAnimation->GetRatioInv());
            // The button takes the same alpha as the window so that they appear together; both
            // values are restored at the end.
            if (Menu) Menu->SetAlpha(TimeOverAnimation->GetRatioInv());
        }
        DrawRoundOverWindow();
    }
    plat::SetAlpha(alpha);
    if (Menu) Menu->SetAlpha(1);
}

void TBonusGame::DrawRoundOverWindow() {
    // The text, the line and the button share this offset, so they fall together with the window.
    const float d = drop.Offset();
    plat::SetColor(255, 255, 255);
    DrawPicture(Picture(&TImages::backgroundPopup), 512, drop.fallMenuY);
    float sx = 1, sy = 1;
    // The current scale is read first, because the narrowed line and the swelling total both have
    // to return to it.
    plat::GetScale(sx, sy);
    plat::SetScale(0.7f, 1);
    DrawPicture(Picture(&TImages::bonusLine), 512, 425 + d);
    plat::SetScale(sx, sy);
    if (Font45) DrawBitmapTextLine(Text("Bonus Game Over Header"), 512, 215 + d, *Font45, 1, 0, 1);
    if (Font25) {
        auto line = [&](const char* key, int value, float y, float scale) {
            DialogTextColor.ApplyNoAlpha();
            DrawBitmapTextLine(Text(key), 296, y + d, *Font25);
            plat::SetColor(0, 0, 255);
            plat::SetScale(scale, scale);
            DrawBitmapTextLine(FormatMoney(value), 730, y + d, *Font25, 0, 1);
            plat::SetScale(sx, sy);
        };
        line("Bonus Game Money Field", MoneyScore, 300, 1);
        line("Bonus Game Time Field", TimeScore, 340, 1);
        line("Bonus Game Round Field", RoundScore, 380, 1);
        // The total waits through phase 0, grows towards 1.2 in phase 1 and shrinks back in phase
        // 2, using the animation started at the end of the count.
        float swell = 1;
        if (TotalAnimation && TotalAnimation->CurrentPhase == 1)
            swell = 1 + 0.2f * TotalAnimation->GetRatioInvSine();
        if (TotalAnimation && TotalAnimation->CurrentPhase == 2)
            swell = 1 + 0.2f * TotalAnimation->GetRatioSine();
        line("Bonus Game Total Field", TotalScore, 437, swell);
    }
    plat::SetColor(255, 255, 255);
    if (Menu) {
        // Moved, not only drawn lower, so the button is clicked where it shows.
        Menu->SetY(500 + d);
        Menu->Draw(0, 0);
    }
}

void TBonusGame::DrawGotTrophy() {
    if (!gotTrophyBezier) return;
    const float alpha = plat::GetAlpha();
    // Phase 0 of the counter is the hold at full strength; the fade belongs to phase 1.
    if (gotTrophyCounter && gotTrophyCounter->CurrentPhase == 1) plat::SetAlpha(gotTrophyCounter->GetRatio());
    plat::SetColor(255, 255, 255);
    DrawPicture(Picture(&TImages::gotTrophy), gotTrophyBezier->x, gotTrophyBezier->y);
    plat::SetAlpha(alpha);
}
