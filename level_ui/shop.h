#pragma once
// The shop: three pages of seeds, animals and makers bought with the level's
// money. Seeds refill their stock at once; everything else is handed to move
// mode and paid for when the player places it.
#include "framework/animation.h"
#include "framework/menu.h"

#include <array>
#include <memory>
#include <span>
#include <string>

class TFarmShop {
public:
    static constexpr int PRICE_CROP_FLOWER = 200;
    static constexpr int PRICE_CROP_ORANGES = 200;
    static constexpr int PRICE_CROP_WHEAT = 400;
    static constexpr int PRICE_CROP_CORN = 700;
    static constexpr int PRICE_CROP_STRAWBERRY = 1000;
    static constexpr int PRICE_CROP_WATERMELON = 1500;
    static constexpr int PRICE_ANIMAL_SHEEP = 1500;
    static constexpr int PRICE_ANIMAL_COW = 5000;
    static constexpr int PRICE_ANIMAL_CHICKEN = 10000;
    static constexpr int PRICE_ANIMAL_PEACOCK = 2000;
    static constexpr int PRICE_MACHINE_BARN = 5000;
    static constexpr int PRICE_MACHINE_WELL = 1000;
    static constexpr int PRICE_MACHINE_CRATES = 2500;
    static constexpr int PRICE_MACHINE_BROOM = 500;
    static constexpr int PRICE_MACHINE_MAGICPOWDER = 500;
    static constexpr int PRICE_MACHINE_SWEATER = 4000;
    static constexpr int PRICE_MACHINE_PIE = 9000;
    static constexpr int PRICE_MACHINE_ICECREAM = 12000;
    static constexpr int PRICE_MACHINE_CAULDRON = 20000;
    static constexpr float ANIMATION_CROP_PRICE_X = 970.0f;
    static constexpr float ANIMATION_CROP_PRICE_Y = 375.0f;
    static constexpr int PEACOCK_MAX = 2;

    enum class Page { Seeds, Animals, Makers };
    enum class Unlock { Always, Crops, Animals, Makers };
    // One row of the shop: its button (also its picture), texts, what it
    // buys (a crop on the seeds page, else a map object type), price, the
    // unlock counter and the value it must reach, and the button's place.
    struct Item {
        Page page;
        const char* button;
        const char* nameKey;
        const char* tipKey;
        int buys;
        int price;
        Unlock unlock;
        int unlockAt;
        int x, y;
    };
    static std::span<const Item> Items();
    static std::span<const Item> PageItems(Page page);

    void Init();
    void DisableButton(TButton& button, int flag);
    void ReloadShopButtons();
    void BuyProduct(int objectType);
    void Draw();
    void DrawPopups();
    void DrawPopupMessage(int x, int y);
    std::string CheckPopupMessage(int unlocked, const TButton& button, const std::string& lockedKey,
                                  const std::string& poorKey, const std::string& tipKey, int affordable);
    void DrawBackground();
    void DrawButtons();
    void DrawItems();
    void DrawCropsText();
    void DrawAnimalsText();
    void DrawMakersText();
    void Hide();
    void Logic();
    void LogicChangePage();
    void LogicPopup();
    void LogicButtons();
    void LogicItems();
    void BoughtBroom();
    void PlayBuySound();
    void Show();

    // Whether the campaign has unlocked the item, and whether the money
    // reaches its price.
    static bool IsUnlocked(const Item& item);
    static bool IsAffordable(const Item& item);
    // The current page, read from CurrentPage without regard to case.
    Page CurrentPageKind() const;
    // An item's pop-in scale now (1 once the pop-in is over).
    float ItemScale(int index) const;
    // The text key of the tooltip of the item under the pointer, "" for
    // none, and the tooltip's alpha now.
    std::string TooltipKey();
    float TooltipAlpha() const;
    // An item's text alpha now.
    float ItemTextAlpha(int index) const;

    int Active = 0;
    std::string CurrentPage;
    int StartX = 270;
    int StartX2 = 200;
    int StartY = 145;
    int NextX = 150;
    int NextY = 150;
    int TextX = 70;
    int TextY = 135;
    int BuyTextY = -31;
    std::array<std::shared_ptr<TAnimation>, 10> changePageTimers{};
    int changedPage = 0;
    int changePageShowAnimation = 0;
    std::array<float, 10> changePageBx{}, changePageBy{};
    std::array<float, 10> changePageAnimalsBx{}, changePageAnimalsBy{};
    int mouseAboveAButton = 0;
    int mouseAbovePreviousButton = 0;
    std::shared_ptr<TAnimation> popupCounter = std::make_shared<TAnimation>();
    TMenuPtr Menu;
    TMenuPtr MenuPages;
    TMenuPtr MenuCrops, MenuAnimals, MenuMakers;
    int inits = 0;

private:
    TMenuPtr PageMenu(Page page) const;
    void DrawPageText(Page page);
};
