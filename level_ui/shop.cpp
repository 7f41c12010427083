/*
 * Runs the farm shop: three tabbed pages of seeds, animals and makers, driven by one item table
 * that gives each button its price, unlock level and place. Logic handles tabs and closing, then
 * purchases, tooltip timing and the page-turn animation; Draw paints the result. The two halves
 * share state: drawing finds the button under the mouse, and logic times the tooltip from it.
 * Seeds are charged and filled on the spot with the shop left open, whereas buying an object
 * closes the shop and leaves the player moving the new object.
 */
#include "level_ui/shop.h"

#include "core/game_globals.h"
#include "core/game_progress.h"
#include "core/game_text.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/save_data.h"
#include "core/text_format.h"
#include "core/ui_helpers.h"
#include "core/ui_state.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/level_windows.h"
#include "level_ui/tutorial.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace {

using Page = TFarmShop::Page;
using Unlock = TFarmShop::Unlock;
using S = TFarmShop;

// A purchase fills a crop up to this count rather than adding to it, so topping up from 14 costs
// as much as filling from 0.
constexpr int kSeedsFull = 15;

// Table order is the order of the buttons in their menus and of the tooltips.
constexpr TFarmShop::Item kItems[] = {
    {Page::Seeds, "shopflowers", "Shop Flowers", "ShopTipFlowers", 1, S::PRICE_CROP_FLOWER, Unlock::Always, 0,
     270, 145},
    {Page::Seeds, "shoporange", "Shop Oranges", "ShopTipOrange", 2, S::PRICE_CROP_ORANGES, Unlock::Always, 0,
     420, 145},
    {Page::Seeds, "shopwheat", "Shop Wheat", "ShopTipWheat", 3, S::PRICE_CROP_WHEAT, Unlock::Crops, 3, 570,
     145},
    {Page::Seeds, "shopcorn", "Shop Corn", "ShopTipCorn", 4, S::PRICE_CROP_CORN, Unlock::Crops, 4, 270, 295},
    {Page::Seeds, "shopstrawberry", "Shop Strawberries", "ShopTipStrawberry", 5, S::PRICE_CROP_STRAWBERRY,
     Unlock::Crops, 5, 420, 295},
    {Page::Seeds, "shopwatermelon", "Shop Watermelon", "ShopTipWatermelon", 6, S::PRICE_CROP_WATERMELON,
     Unlock::Crops, 6, 570, 295},
    {Page::Animals, "shopsheep", "Shop Sheep", "ShopTipSheep", 4, S::PRICE_ANIMAL_SHEEP, Unlock::Animals, 1,
     350, 145},
    {Page::Animals, "shoppeacock", "Shop Peacock", "ShopTipPeacock", 2, S::PRICE_ANIMAL_PEACOCK,
     Unlock::Animals, 2, 500, 145},
    {Page::Animals, "shopcow", "Shop Cow", "ShopTipCow", 3, S::PRICE_ANIMAL_COW, Unlock::Animals, 3, 350,
     295},
    {Page::Animals, "shopchicken", "Shop Chicken", "ShopTipChicken", 5, S::PRICE_ANIMAL_CHICKEN,
     Unlock::Animals, 4, 500, 295},
    {Page::Makers, "shopbarn", "Shop Barn", "ShopTipBarn", 1, S::PRICE_MACHINE_BARN, Unlock::Always, 0, 270,
     145},
    {Page::Makers, "shopcrates", "Shop Crates", "ShopTipCrates", 10, S::PRICE_MACHINE_CRATES, Unlock::Always,
     0, 420, 145},
    {Page::Makers, "shopwell", "Shop Well", "ShopTipWell", 9, S::PRICE_MACHINE_WELL, Unlock::Always, 0, 570,
     145},
    {Page::Makers, "shoppowder", "Shop Magic Powder", "ShopTipPowder", 17, S::PRICE_MACHINE_MAGICPOWDER,
     Unlock::Makers, 1, 270, 295},
    {Page::Makers, "shopbroom", "Shop Broom", "ShopTipBroom", 12, S::PRICE_MACHINE_BROOM, Unlock::Makers, 3,
     420, 295},
    {Page::Makers, "shopsweater", "Shop Sweater", "ShopTipSweater", 6, S::PRICE_MACHINE_SWEATER,
     Unlock::Makers, 4, 570, 295},
    {Page::Makers, "shoppie", "Shop Pie", "ShopTipPie", 8, S::PRICE_MACHINE_PIE, Unlock::Makers, 5, 270, 445},
    {Page::Makers, "shopicecream", "Shop Ice Cream", "ShopTipIceCream", 7, S::PRICE_MACHINE_ICECREAM,
     Unlock::Makers, 6, 420, 445},
    {Page::Makers, "shopcaldron", "Shop Cauldron", "ShopTipCaldron", 14, S::PRICE_MACHINE_CAULDRON,
     Unlock::Makers, 7, 570, 445},
};

// The order in which a tick's clicks are looked at, by button name.
constexpr const char* kSeedOrder[] = {"shopflowers", "shoporange",     "shopcorn",
                                      "shopwheat",   "shopstrawberry", "shopwatermelon"};
// These names must also stand in kItems, because LogicItems uses the result of FindItem without a
// null test.
constexpr const char* kAnimalOrder[] = {"shopcow", "shopsheep", "shopchicken", "shoppeacock"};
constexpr const char* kMakerOrder[] = {"shopbarn",     "shopcrates",  "shopwell", "shoppowder", "shopbroom",
                                       "shopicecream", "shopsweater", "shoppie",  "shopcaldron"};

// The index of a name is cast straight to Page, so this order must match the enumerators: seeds,
// animals, makers.
constexpr const char* kPageNames[] = {"shopseeds", "shopanimals", "shopmakers"};

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown name.
const TFarmShop::Item* FindItem(const std::string& button) {
    for (const TFarmShop::Item& item : kItems)
        if (button == item.button) return &item;
    return nullptr;
}

int Mode() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

TFarmplay* Farm() {
    return GamePlay ? GamePlay->farmplay.get() : nullptr;
}

std::string GameString(const char* key) {
    // Without loaded texts the key itself is shown.
    return GameText ? GameText->FindString(key) : std::string(key);
}

// Outside free mode an active tutorial may hold the shop's clicks back.
bool TutorialRefuses() {
    if (Mode() == GameModeFree || !Tutorial || !Tutorial->Active()) return false;
    return Tutorial->CheckMouseClick() == 0;
}

void JustMadeSelection() {
    if (SharedState) SharedState->hasJustMadeSelection = 1;
}

} // namespace

std::span<const TFarmShop::Item> TFarmShop::Items() {
    return kItems;
}

// Finds the first run of items for the page, so a page's rows must stay together in kItems.
// Animals start at index 6 and end before 10, giving a span of 4; a page with no rows gives an
// empty span.
std::span<const TFarmShop::Item> TFarmShop::PageItems(Page page) {
    size_t first = 0;
    while (first < std::size(kItems) && kItems[first].page != page)
        ++first;
    size_t last = first;
    while (last < std::size(kItems) && kItems[last].page == page)
        ++last;
    return std::span<const Item>(kItems).subspan(first, last - first);
}

// Each kind of item is measured against its own progress counter. With availableMakers at 3 the
// powder (1) and the broom (3) are open, but the sweater (4) is not. Without progress only the
// items marked Always are open.
bool TFarmShop::IsUnlocked(const Item& item) {
    const TGameProgress* progress = CurrentGameProgress();
    if (!progress) return item.unlock == Unlock::Always;
    switch (item.unlock) {
    case Unlock::Always:
        return true;
    case Unlock::Crops:
        return progress->availableCrops >= item.unlockAt;
    case Unlock::Animals:
        return progress->availableAnimals >= item.unlockAt;
    case Unlock::Makers:
        return progress->availableMakers >= item.unlockAt;
    }
    return false;
}

bool TFarmShop::IsAffordable(const Item& item) {
    const TGameProgress* progress = CurrentGameProgress();
    // A score equal to the price is enough.
    return progress && progress->Score >= item.price;
}

// The comparison ignores case, and an unknown page name falls back to seeds.
TFarmShop::Page TFarmShop::CurrentPageKind() const {
    for (int i = 0; i < 3; ++i)
        if (strcasecmp(CurrentPage.c_str(), kPageNames[i]) == 0) return Page(i);
    return Page::Seeds;
}

TMenuPtr TFarmShop::PageMenu(Page page) const {
    switch (page) {
    case Page::Seeds:
        return MenuCrops;
    case Page::Animals:
        return MenuAnimals;
    case Page::Makers:
        return MenuMakers;
    }
    return nullptr;
}

// Builds all menus anew, so it can be called again. The page menus must exist before the item
// loop, which looks them up through PageMenu, and the buttons must exist before ReloadShopButtons
// sets their state.
void TFarmShop::Init() {
    ++inits;
    Menu.reset();
    MenuPages.reset();
    MenuCrops.reset();
    MenuAnimals.reset();
    MenuMakers.reset();
    Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    if (TButtonPtr close = Menu->AddQuick("shopclose", "shopclose")) {
        close->ScaleOnMOMax = 1.15f;
        close->SetPosition(716, 573);
    }
    // The tabs' click sound is not in the bank: they click silently.
    MenuPages = TMenu::Create("buttonMO", "shopturnpage", 0, 0, 10);
    CurrentPage = "shopseeds";
    const float tabX[] = {168, 388, 608};
    for (int i = 0; i < 3; ++i)
        if (TButtonPtr tab = AddSelectableButton(*MenuPages, kPageNames[i], CurrentPage, 1))
            tab->SetPosition(tabX[i], 104);
    UpdateSelectedButtons(*MenuPages, CurrentPage, 1);
    MenuCrops = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    MenuAnimals = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    MenuMakers = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
    for (const Item& item : kItems) {
        TButtonPtr button = PageMenu(item.page)->AddQuick(item.button, item.button);
        if (!button) continue;
        button->SetPosition(float(item.x), float(item.y));
        button->LoadDisabled(std::string(item.button) + "disabled");
    }
    // Slot positions, filled row by row. With three columns slot 4 falls in column 1, row 1; the
    // animal grid has two columns, so slot 3 lies at StartX2 + 2 * NextX in row 1.
    for (int i = 0; i < 10; ++i) {
        changePageBx[size_t(i)] = float(StartX + NextX * (i % 3));
        changePageBy[size_t(i)] = float(StartY + NextY * (i / 3));
        changePageAnimalsBx[size_t(i)] = float(StartX2 + NextX * (1 + i % 2));
        changePageAnimalsBy[size_t(i)] = float(StartY + NextY * (i / 2));
    }
    ReloadShopButtons();
}

void TFarmShop::DisableButton(TButton& button, int flag) {
    button.Disabled = flag;
    button.ClickDisabled = flag ? 0 : 1;
}

// Disables every button first and then enables those both unlocked and affordable, so it must run
// again whenever the score or the unlocks change.
void TFarmShop::ReloadShopButtons() {
    for (const TMenuPtr& menu : {MenuCrops, MenuAnimals, MenuMakers}) {
        if (!menu) continue;
        for (const TButtonPtr& button : menu->buttons)
            DisableButton(*button, 1);
    }
    for (const Item& item : kItems) {
        const TMenuPtr menu = PageMenu(item.page);
        TButtonPtr button = menu ? menu->FindButton(item.button) : nullptr;
        if (button && IsUnlocked(item) && IsAffordable(item)) DisableButton(*button, 0);
    }
}

// Adds the object to the map at once and makes it the farm's moved object, so the player can place
// it. If it can't be created, the shop stays open and the farm state is unchanged. The score is
// not touched here; callers set buyAnimationSum.
void TFarmShop::BuyProduct(int objectType) {
    TFarmplay* farm = Farm();
    TMapObjectPtr object = farm && farm->map ? farm->map->AddObject(objectType, 0, 0, 0) : nullptr;
    if (!object) {
        std::fprintf(stderr, "NB! Couldn't create bought object\n");
        return;
    }
    farm->movedObject->objectReference = object;
    object->SetPreviousPositions();
    farm->movedObject->doNotDraw = 0;
    farm->map->UpdateMapLayout(1);
    Hide();
    JustMadeSelection();
    // Set after Hide, so this state replaces whatever closing the window leaves behind.
    farm->farmState = TFarmplay::farmStateMovingObjects;
    farm->hasBoughtAnObject = 1;
}

void TFarmShop::BoughtBroom() {
    // 12 is the broom's object type in kItems.
    BuyProduct(12);
    if (TFarmplay* farm = Farm()) farm->buyAnimationSum = PRICE_MACHINE_BROOM;
}

void TFarmShop::PlayBuySound() {
    PlayWindowSound("buy");
}

// Score and unlocks may have changed since the last visit, so the buttons are refreshed before the
// shop appears. CurrentPage is kept, so the shop reopens on the page last used, and changedPage
// makes its cards grow in again.
void TFarmShop::Show() {
    ReloadShopButtons();
    Active = 1;
    OpenLevelWindow(TFarmplay::farmStateShop);
    if (TFarmplay* farm = Farm()) farm->hasBoughtAnObject = 0;
    PlayWindowSound("openwindow");
    changedPage = 1;
}

void TFarmShop::Hide() {
    Active = 0;
    CloseLevelWindow();
}

// --- Logic ---------------------------------------------------------------------

void TFarmShop::Logic() {
    // The order matters: a tab clicked here is already the current page for LogicItems, and
    // LogicChangePage starts its animation in the same tick.
    LogicButtons();
    LogicItems();
    LogicPopup();
    LogicChangePage();
}

void TFarmShop::LogicButtons() {
    if (!Menu || !MenuPages) return;
    Menu->Manage(0, 0);
    MenuPages->Manage(0, 0);
    // The menus have been managed by now, so a refusing tutorial blocks only the response to
    // clicks, including the close button and Escape.
    if (TutorialRefuses()) return;
    for (const char* page : kPageNames)
        if (MenuPages->Clicked(page)) {
            CurrentPage = page;
            UpdateSelectedButtons(*MenuPages, CurrentPage, 1);
            changedPage = 1;
        }
    if (Menu->Clicked("shopclose") || EscapeHit()) Hide();
}

void TFarmShop::LogicItems() {
    // LogicButtons may have closed the shop earlier in this same tick.
    if (!Active) return;
    const Page page = CurrentPageKind();
    const TMenuPtr menu = PageMenu(page);
    if (!menu) return;
    menu->Manage(0, 0);
    if (TutorialRefuses()) return;
    TFarmplay* farm = Farm();
    TGameProgress* progress = CurrentGameProgress();
    if (!farm || !progress) return;
    if (page == Page::Seeds) {
        for (const char* name : kSeedOrder) {
            const Item& item = *FindItem(name);
            // For seeds, buys is the index into numCrops. A crop that is already full is skipped
            // before any charge is made.
            if (!menu->Clicked(name) || progress->numCrops[size_t(item.buys)] >= kSeedsFull) continue;
            progress->numCrops[size_t(item.buys)] = kSeedsFull;
            if (GameGUI && !GameGUI->showCropsMenu) GameGUI->OpenCropsMenu();
            PlayBuySound();
            progress->Score -= item.price;
            // The lower score may put other items out of reach, so the buttons are worked out
            // again after each sale.
            ReloadShopButtons();
            farm->buyAnimationText = "-" + FormatMoney(item.price);
            // The price label keeps its x and rises by 50 from its starting point.
            farm->buyAnimation = std::make_shared<TLinePosition>();
            farm->buyAnimation->Start(ANIMATION_CROP_PRICE_X, ANIMATION_CROP_PRICE_Y, ANIMATION_CROP_PRICE_X,
                                      ANIMATION_CROP_PRICE_Y - 50, 0, 500, 0, 0, 0, 1);
        }
        // Seeds need no placing, so the shop stays open for further purchases.
        return;
    }
    const std::span<const char* const> order = page == Page::Animals
                                                   ? std::span<const char* const>(kAnimalOrder)
                                                   : std::span<const char* const>(kMakerOrder);
    for (const char* name : order) {
        // Active is tested on each round because a purchase closes the shop; clicks on the
        // remaining items in that tick are then ignored.
        if (!Active || !menu->Clicked(name)) continue;
        const Item& item = *FindItem(name);
        // Type 2 is the peacock. At the limit the shop closes and a message takes its place, with
        // nothing added to the map.
        if (item.buys == 2 && farm->map && farm->map->GetObjectCount(2) >= PEACOCK_MAX) {
            Hide();
            if (LevelMessages)
                LevelMessages->ShowMessageWindow(
                    1, GameImages ? GameImages->tips13 : nullptr,
                    TipsText ? TipsText->FindString("Message NoMorePeacock") : "", 329, 0);
            continue;
        }
        if (item.buys == 12) {
            const int mode = Mode();
            // Expert, free and extra modes buy the broom directly, as does a player who has
            // already seen its message or all of the messages.
            const bool direct =
                mode == GameModeExpert || mode == GameModeFree || mode == GameModeExtra ||
                (LevelMessages &&
                 (LevelMessages->HasShownAllIngameMessages ||
                  LevelMessages->HasShownIngameMessage[size_t(TLevelMessages::CHECK_BROOM_BOUGHTNOW)]));
            if (direct) {
                BoughtBroom();
            } else {
                // For a first broom the shop closes and the farm enters the moving state as after
                // a purchase, but no object is added here; the broom event is started instead.
                Hide();
                JustMadeSelection();
                farm->farmState = TFarmplay::farmStateMovingObjects;
                farm->hasBoughtAnObject = 1;
                if (LevelMessages) LevelMessages->StartEvent(TLevelMessages::CHECK_BROOM_BOUGHTNOW);
            }
            continue;
        }
        BuyProduct(item.buys);
        // Unlike seeds, objects leave Score alone here and only pass their price on to the farm.
        farm->buyAnimationSum = item.price;
    }
}

void TFarmShop::LogicChangePage() {
    // Starts one timer per card, each 50 ms after the one before. Card 3 waits 150 ms and then
    // grows for 150 ms, reaching full size at 300 ms. Timers beyond the page's item count are
    // dropped, so none are left over from a longer page.
    if (changedPage) {
        const size_t count = PageItems(CurrentPageKind()).size();
        for (size_t i = 0; i < changePageTimers.size(); ++i) {
            if (i >= count) {
                changePageTimers[i].reset();
                continue;
            }
            auto timer = TAnimation::Create(float(i) * 50);
            timer->AddPhase(150);
            timer->AddPhase(1000);
            timer->Start();
            changePageTimers[i] = timer;
        }
        changePageShowAnimation = 1;
        changedPage = 0;
    }
    if (!changePageShowAnimation) return;
    int running = 0;
    for (const auto& timer : changePageTimers)
        if (timer) {
            timer->Manage();
            // The animation goes on as long as at least one card's timer is active.
            running |= timer->Active;
        }
    changePageShowAnimation = running;
}

// Works from the button id that the last DrawPopups stored. Leaving the buttons stops the counter,
// and moving to another button restarts it, so each tooltip has its own delay.
void TFarmShop::LogicPopup() {
    if (mouseAboveAButton <= 0) {
        popupCounter->Active = 0;
        mouseAbovePreviousButton = 0;
        return;
    }
    if (!popupCounter->Active || mouseAboveAButton != mouseAbovePreviousButton) {
        popupCounter->Init(300, 1, 0, 0, 0);
        popupCounter->Reset();
        popupCounter->Start();
        mouseAbovePreviousButton = mouseAboveAButton;
    }
    popupCounter->Manage();
}

// --- Drawing ---------------------------------------------------------------------

float TFarmShop::ItemScale(int index) const {
    // Outside the animation, or without a running timer, a card has its full size. Phase 0 is the
    // card's waiting time, when it is hidden; in phase 1 the scale follows the timer's ratio, and
    // later phases hold it at 1.
    if (!changePageShowAnimation || index < 0 || index >= int(changePageTimers.size())) return 1;
    const auto& timer = changePageTimers[size_t(index)];
    if (!timer || !timer->Active) return 1;
    if (timer->CurrentPhase == 0) return 0;
    if (timer->CurrentPhase == 1) return timer->GetRatioInv();
    return 1;
}

float TFarmShop::ItemTextAlpha(int index) const {
    // Text fades in at the rate its card grows, so a scale of 0.5 means half opacity.
    return ItemScale(index);
}

void TFarmShop::Draw() {
    DrawBackground();
    DrawButtons();
    DrawItems();
    DrawPopups();
}

void TFarmShop::DrawBackground() {
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    plat::SetScale(1, 1);
    if (GameImages && GameImages->backgroundShop) GameImages->backgroundShop->Draw(512, 384);
    if (Font45) DrawBitmapTextLine(GameString("Shop Header"), 496, 55, *Font45, 1, 0, 1);
}

void TFarmShop::DrawButtons() {
    if (Menu) Menu->Draw(0, 0);
    if (MenuPages) MenuPages->Draw(0, 0);
}

void TFarmShop::DrawItems() {
    const Page page = CurrentPageKind();
    const TMenuPtr menu = PageMenu(page);
    if (!menu) return;
    if (changePageShowAnimation) {
        // Each card grows about its centre (a button draws about its middle).
        for (size_t i = 0; i < menu->buttons.size(); ++i) {
            TButton& button = *menu->buttons[i];
            const float scale = ItemScale(int(i));
            // A card still waiting for its turn is not drawn at all.
            if (scale <= 0) continue;
            button.ScaleX = button.ScaleY = scale;
            button.Draw(0, 0);
            // The scale is put back so that the animation leaves no trace on the button once the
            // menu draws itself again.
            button.ScaleX = button.ScaleY = 1;
        }
    } else {
        menu->Draw(0, 0);
    }
    DrawPageText(page);
}

void TFarmShop::DrawPageText(Page page) {
    switch (page) {
    case Page::Seeds:
        DrawCropsText();
        break;
    case Page::Animals:
        DrawAnimalsText();
        break;
    case Page::Makers:
        DrawMakersText();
        break;
    }
}

namespace {

void DrawItemTexts(const TFarmShop& shop, TFarmShop::Page page) {
    if (!Font16) return;
    const float oldAlpha = plat::GetAlpha();
    int i = 0;
    for (const TFarmShop::Item& item : TFarmShop::PageItems(page)) {
        // The index advances before any skip, which keeps each text matched to its own card's
        // timer.
        const float alpha = shop.ItemTextAlpha(i++);
        if (alpha <= 0) continue;
        plat::SetAlpha(alpha);
        const float x = float(item.x + shop.TextX), y = float(item.y + shop.TextY);
        plat::SetColor(55, 0, 0);
        DrawBitmapTextLine(GameString(item.nameKey), x, y, *Font16, 1);
        // A locked item shows its name without a price.
        if (TFarmShop::IsUnlocked(item)) {
            plat::SetColor(255, 255, 255);
            DrawBitmapTextLine(FormatMoney(item.price), x, y + float(shop.BuyTextY), *Font16, 1);
        }
    }
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(oldAlpha);
}

} // namespace

void TFarmShop::DrawCropsText() {
    DrawItemTexts(*this, Page::Seeds);
}

void TFarmShop::DrawAnimalsText() {
    DrawItemTexts(*this, Page::Animals);
}

void TFarmShop::DrawMakersText() {
    DrawItemTexts(*this, Page::Makers);
}

void TFarmShop::DrawPopups() {
    // Cleared on every draw, so LogicPopup sees 0 as soon as the mouse is off all the buttons.
    mouseAboveAButton = 0;
    const TMenuPtr menu = PageMenu(CurrentPageKind());
    if (!menu) return;
    for (const TButtonPtr& button : menu->buttons) {
        if (!MouseOverObject(button.get())) continue;
        // The id comes from the position: a button at 270, 145 gives 270145. Ids stay distinct
        // while y is below 1000, and positive, as LogicPopup's test requires.
        const int id = int(button->x * 1000 + button->y);
        mouseAboveAButton = id;
        const float alpha = TooltipAlpha();
        if (alpha <= 0) continue;
        plat::SetAlpha(alpha);
        plat::SetScale(1, 1);
        plat::SetColor(255, 255, 255);
        if (GameImages && GameImages->spellBookTooltip)
            GameImages->spellBookTooltip->Draw(button->x - 40, button->y - 10);
        DrawPopupMessage(int(button->x + 20), int(button->y));
        plat::SetAlpha(1);
    }
}

std::string TFarmShop::CheckPopupMessage(int unlocked, const TButton& /*button*/,
                                         const std::string& lockedKey, const std::string& poorKey,
                                         const std::string& tipKey, int affordable) {
    // Locked is tested first, so an item both locked and too dear reports the lock.
    if (!unlocked) return lockedKey;
    if (!affordable) return poorKey;
    return tipKey;
}

// Repeats the hover test over the table, because the text key comes from the item and not from its
// button.
std::string TFarmShop::TooltipKey() {
    const TMenuPtr menu = PageMenu(CurrentPageKind());
    if (!menu) return "";
    for (const Item& item : PageItems(CurrentPageKind())) {
        TButtonPtr button = menu->FindButton(item.button);
        if (!button || !MouseOverObject(button.get())) continue;
        return CheckPopupMessage(IsUnlocked(item), *button, "ShopTipLocked", "ShopTipNotEnoughMoney",
                                 item.tipKey, IsAffordable(item));
    }
    return "";
}

float TFarmShop::TooltipAlpha() const {
    // On the first frame over a new button the two ids still differ, which hides the tooltip until
    // LogicPopup has restarted the counter.
    if (!mouseAboveAButton || mouseAboveAButton != mouseAbovePreviousButton) return 0;
    const float r = popupCounter->GetRatioInv();
    // Nothing shows until the ratio passes 0.7; the rest is stretched to a fade from 0 to 1, so
    // 0.85 gives about 0.5.
    return r > 0.7f ? std::min(1.0f, (r - 0.7f) / 0.3f) : 0.0f;
}

void TFarmShop::DrawPopupMessage(int x, int y) {
    const std::string key = TooltipKey();
    if (key.empty() || !Font20) return;
    plat::SetColor(55, 0, 0);
    // DrawPopups passes the button's x plus 20, so taking off 60 lines the text up with the
    // tooltip image at x minus 40.
    DrawBitmapTextBlock(GameString(key.c_str()), float(x - 60), float(y - 37), *Font20, 0, 0, 1);
    plat::SetColor(255, 255, 255);
}
