/*
 * Adds one product's details to the shared TMaker: the ingredients it takes, where its plank and
 * product sit, how it is layered on screen and what goes into its save record. Four supply
 * counters tie these together: Recipe hands out their addresses, Draw and DrawSupplySign turn them
 * into pictures and needs, and Save and Load carry them in one fixed order. The harvest rectangle
 * set by UpdateHarvestPosition also places the plank's frame, so it has to be refreshed after sx
 * or sy changes.
 */
#include "farm/pie_maker.h"

#include "core/animation_record.h"
#include "core/image_catalogue.h"
#include "farm/animal.h"
#include "farm/click_queue.h"
#include "farm/container.h"
#include "farm/dispenser.h"
#include "farm/plank.h"
#include "platform/clock.h"

#include <algorithm>

namespace {
// The index is held within 0 to 3, so a supply of 5 gives the last picture and a negative one the
// first. The result is a reference into the caller's array and may be a null picture.
const MVImagePtr& BySupply(const std::array<MVImagePtr, 4>& images, int supply) {
    return images[size_t(std::clamp(supply, 0, 3))];
}
} // namespace

// The entries point at this object's own counters, so they must not be used after it is gone.
std::vector<TMaker::Ingredient> TPieMaker::Recipe() {
    return {{contents2Strawberry, boxQueryStrawberry, &supplyStrawberry},
            {contents2Wheat, boxQueryWheat, &supplyWheat},
            {contents2MilkCan, boxQueryMilkCan, &supplyMilk},
            {contents2Eggs, boxQueryEggs, &supplyEggs}};
}

int TPieMaker::Product() const {
    return contents2Pie;
}

MVImagePtr TPieMaker::ProductPicture() const {
    return GameImages ? GameImages->containerPie : nullptr;
}

// FSW and FSH are the right and bottom edges, not a width and height. With sx 100 and sy 200 the
// rectangle runs from (118, 197) to (206, 285), and DrawPlank subtracts to get a frame 78 by 78.
void TPieMaker::UpdateHarvestPosition() {
    harvestX = sx - 90;
    harvestY = sy - 15;
    finishedSupplyX = sx + 45;
    finishedSupplyY = sy + 40;
    ppy = sy + 55;
    FSX = int(sx + 18);
    FSY = int(sy - 3);
    FSW = int(sx + 106);
    FSH = int(sy + 85);
}

void TPieMaker::SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& item) {
    if (!item) return;
    item->drawX = plat::Rand(0, 15) + 118;
    item->drawY = plat::Rand(0, 15) + 22;
}

void TPieMaker::Draw() {
    CommonDrawCalls();
    const float x = sx - 7, y = sy - 18;
    // Without a smoke animation a working maker falls back to its still picture.
    if (ShowsWorking() && animSmoke)
        animSmoke->Draw(x + 1, y);
    else if (image)
        image->Draw(x, y);
    // The list runs from back to front, so strawberries lie over milk, milk over eggs and eggs
    // over wheat.
    for (const auto* images : {&imgWheat, &imgEggs, &imgMilk, &imgStrawberry}) {
        const int supply = images == &imgWheat  ? supplyWheat
                           : images == &imgEggs ? supplyEggs
                           : images == &imgMilk ? supplyMilk
                                                : supplyStrawberry;
        if (const MVImagePtr& picture = BySupply(*images, supply)) picture->Draw(x, y);
    }
    DrawPlank(x, y);
    DrawSupplySign(x, y);
    if (PowderEmpty() && GameImages && GameImages->noMorePowder) GameImages->noMorePowder->Draw(x, y);
    DrawMaskImage(*this);
}

void TPieMaker::DrawPlankCode(float x, float y) {
    if (const MVImagePtr& plank = BySupply(imgPlank, finishedSupply)) plank->Draw(x + 64, y + 45);
}

void TPieMaker::DrawPlank(float x, float y) {
    DrawLitPlank(*this, BySupply(imgPlank, finishedSupply), x + 64, y + 45, FSX - 8, FSY - 11, FSW - FSX - 10,
                 FSH - FSY - 10, 1, 128);
}

void TPieMaker::DrawSupplySign(float x, float y) {
    if (!SignShows() || !GameImages) return;
    const float s = x + 15, t = y + 65;
    if (GameImages->supplySign) GameImages->supplySign->Draw(s, t);
    // The need is 1 minus the supply: 0 in stock shows the number 1, while 1 or more gives zero or
    // less and shows the check mark.
    DrawSignEntry(GameImages->iconEggs, s - 34, t - 17, 1 - supplyEggs, s - 22, t - 30, s - 20, t - 17);
    DrawSignEntry(GameImages->iconStrawberries, s - 32, t - 1, 1 - supplyStrawberry, s - 22, t - 14, s - 20,
                  t - 1);
    DrawSignEntry(GameImages->iconMilk, s - 3, t - 19, 1 - supplyMilk, s + 9, t - 30, s + 11, t - 17);
    DrawSignEntry(GameImages->iconWheat, s - 4, t - 1, 1 - supplyWheat, s + 9, t - 14, s + 11, t + 1);
}

void TPieMaker::Save(plat::ByteWriter& stream) {
    TMaker::Save(stream);
    // Load reads the counters back by position, so this order can't change on one side alone.
    for (int supply : {supplyStrawberry, supplyWheat, supplyMilk, supplyEggs})
        stream.WriteInt(supply);
    WriteAnimationState(&stream, animSmoke ? &animSmoke->admin : nullptr);
}

void TPieMaker::Load(plat::ByteReader& stream) {
    TMaker::Load(stream);
    // The counters are read into locals first, so a read that throws leaves the old ones in place,
    // though TMaker's part has been loaded by then.
    int supplies[4];
    for (int& supply : supplies)
        supply = saved::IntIn(stream, 0, 1, "supply");
    auto smoke = ReadAnimationState(stream);
    supplyStrawberry = supplies[0];
    supplyWheat = supplies[1];
    supplyMilk = supplies[2];
    supplyEggs = supplies[3];
    if (smoke && animSmoke) animSmoke->admin = *smoke;
}
