#pragma once
// The image catalogue: one field per frequently drawn picture of the image
// database, filled by the start-up load; and the rules that free the
// pictures a screen does not show.
#include "core/image_db.h"

#include <span>
#include <string_view>
#include <vector>

// Every field of TImages, in catalogue order.
// clang-format off
#define ZF_IMAGE_CATALOGUE_FIELDS(X) \
    X(background) X(backgroundBottom) X(gamemenu) X(backgroundTrophyRoom) X(backgroundPopup) \
    X(backgroundPopup2) X(dialog) X(dialog2) X(backgroundShop) X(backgroundMap) X(roundEnd) X(banner) \
    X(check) X(clockEmpty) X(clockFull) X(clockOverlay) X(clockArrow) X(welcomeBox) X(textBox) \
    X(backgroundList) X(check2) X(arrowUp) X(arrowDown) X(bubbleTopLeft) X(bubbleTopRight) \
    X(bubbleBottomLeft) X(bubbleBottomRight) X(bubbleTop) X(bubbleBottom) X(bubbleLeft) X(bubbleRight) \
    X(bubbleArrowLeft) X(bubbleArrowRight) X(bonusTimeOver) X(bonusSoldOut) X(bonusStartRound) \
    X(bonusSign) X(bonusLine) X(bonusBall) X(bonusBallMO) X(bonusArea) X(mapChapter1) X(mapChapter2) \
    X(mapChapter3) X(mapChapter4) X(mapChapter5) X(mapChapter6) X(mapChapter7) X(mapChapter8) \
    X(mapChapter1d) X(mapChapter2d) X(mapChapter3d) X(mapChapter4d) X(mapChapter5d) X(mapChapter6d) \
    X(mapChapter7d) X(mapChapter8d) X(character1) X(character2) X(character3) X(character4) X(character5) \
    X(character6) X(character7) X(character8) X(character9) X(character10) X(character11) X(character12) \
    X(character13) X(character1h) X(character2h) X(character3h) X(character4h) X(character5h) \
    X(character6h) X(character7h) X(character8h) X(character9h) X(character10h) X(character11h) \
    X(character12h) X(character13h) X(comic1) X(comic2) X(comic3) X(comic4) X(comic5) X(comic6) X(comic7) \
    X(comic8) X(comic9) X(comic10) X(comic1d) X(comic2d) X(comic3d) X(comic4d) X(comic5d) X(comic6d) \
    X(comic7d) X(comic8d) X(comic9d) X(comic10d) X(comicOver) X(tips1) X(tips2) X(tips3) X(tips4) X(tips5) \
    X(tips6) X(tips8) X(tips9) X(tips10) X(tips11) X(tips12) X(tips13) X(tips14) X(tips15) X(tips16) \
    X(tips17) X(tips18) X(tips19) X(tips20) X(tips21) X(tips22) X(tips23) X(tips24) X(tips25) X(tips26) \
    X(tips27) X(tips28) X(tips29) X(tips30) X(tips31) X(tips32) X(tips33) X(tips34) X(tips35) X(tips37) \
    X(tips38) X(tips39) X(tips40) X(tips41) X(tips42) X(tips43) X(tips44) X(iconCorn) X(iconEggs) \
    X(iconFlowers) X(iconIceCream) X(iconMilk) X(iconOranges) X(iconPie) X(iconStrawberries) \
    X(iconSweater) X(iconWatermelon) X(iconWheat) X(iconWool) X(iconBigCorn) X(iconBigEggs) \
    X(iconBigFlowers) X(iconBigIceCream) X(iconBigMilk) X(iconBigOranges) X(iconBigPie) \
    X(iconBigStrawberries) X(iconBigSweater) X(iconBigWatermelon) X(iconBigWheat) X(iconBigWool) \
    X(iconAnimalNeedWater) X(iconRodent) X(iconCatFood) X(iconMelting) X(supplySign) X(heart) X(puddle) \
    X(plantWithered) X(cropsMenu) X(cropsMeasureBox) X(cropsMeasure1) X(cropsMeasure2) X(fieldPlank) \
    X(fieldLeft) X(fieldRight) X(fieldNext) X(fieldClock) X(fieldCustomer) X(fieldCustomerMO) \
    X(fieldPlankFree) X(next2) X(next3) X(next4) X(next2MO) X(next3MO) X(next4MO) X(customer01) \
    X(customer02) X(customer03) X(customer04) X(customer05) X(customer06) X(customer07) X(customer08) \
    X(customer09) X(customer10) X(customer11) X(customer12) X(customer13) X(customer01b) X(customer02b) \
    X(customer03b) X(customer04b) X(customer05b) X(customer06b) X(customer07b) X(customer08b) \
    X(customer09b) X(customer10b) X(customer11b) X(customer12b) X(customer13b) X(spellbook) \
    X(msgbox1Selection) X(introLogo1) X(introLogo2) X(TitleScreen) X(titleLogo) X(titleLogo2) \
    X(titleHills) X(titleSky) X(catCamera) X(catClosed) X(henCamera) X(henClosed) X(gamemenuedge) \
    X(gotTrophy) X(needWater) X(spellPointsContainer) X(spellPointsMeter) X(spellBookTooltip) \
    X(spellBookSpelltip) X(noMorePowder) X(TooltipUI) X(clockFreemode) X(questEnv) X(questEnvMO) \
    X(bonusline2) X(containerEggs) X(containerMilk) X(containerWool) X(containerSweater) X(containerPie) \
    X(containerIceCream) X(containerCrate) X(containerBroom) X(containerPowder) X(containerBucket) \
    X(iconSheepWool) X(TooltipCrops) X(padlock) X(padlock2) X(infinite) X(containerFeather) \
    X(containerBigFeather) X(iconFeather) X(iconBigFeather)
// clang-format on

class TImages {
public:
#define ZF_DECLARE_IMAGE_FIELD(name) MVImagePtr name;
    ZF_IMAGE_CATALOGUE_FIELDS(ZF_DECLARE_IMAGE_FIELD)
#undef ZF_DECLARE_IMAGE_FIELD
};

// The one catalogue, made by the program's main before any picture loads.
extern TImages* GameImages;

// A catalogue field by its name as written in the registration tables.
struct TImageField {
    std::string_view name;
    MVImagePtr TImages::*member;
};
std::span<const TImageField> ImageCatalogueFields();
// nullptr when no field has that name (the name is compared exactly).
MVImagePtr TImages::*FindImageCatalogueField(std::string_view name);

// The catalogue icon of a product code (1-13, big products 101-113);
// nullptr for any other code.
MVImagePtr GetProductIcon(int code);

// The screens whose Load frees the pictures they do not show.
enum class TImageScreen { Game, Title, TrophyRoom, Map, Competition, ComicStrip };
// Releases the catalogue and comic-scene pictures the screen does not use;
// they load again when next drawn. Strips are never released.
void ReleaseScreenImages(TImageScreen screen);
