/*
 * Supplies what sets the sweater maker apart from TMaker: its ingredients and product, its click
 * area and its drawing. Recipe ties the wool and flower counters to the base class, and the same
 * counters choose the stock pictures, fill in the sign and go into the save record. Whether it is
 * working, out of powder or showing its sign is asked of inherited methods.
 */
#include "farm/sweater_maker.h"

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
// Returns a reference into the given array, so that array must outlive its use. The supply is held
// to 0..3 to stay inside the four pictures.
const MVImagePtr& BySupply(const std::array<MVImagePtr, 4>& images, int supply) {
    return images[size_t(std::clamp(supply, 0, 3))];
}
} // namespace

std::vector<TMaker::Ingredient> TSweaterMaker::Recipe() {
    // The entries point at this maker's own counters, so the list must not be kept longer than the
    // maker.
    return {{contents2Wool, boxQueryWool, &supplyWool}, {contents2Flower, boxQueryFlower, &supplyFlower}};
}

int TSweaterMaker::Product() const {
    return contents2Sweater;
}

MVImagePtr TSweaterMaker::ProductPicture() const {
    return GameImages ? GameImages->containerSweater : nullptr;
}

void TSweaterMaker::UpdateHarvestPosition() {
    harvestX = sx - 70;
    harvestY = sy - 1;
    finishedSupplyX = sx + 45;
    finishedSupplyY = sy + 40;
    ppy = sy + 20;
    FSX = int(sx + 17);
    FSY = int(sy + 10);
    FSW = int(sx + 88);
    FSH = int(sy + 78);
}

void TSweaterMaker::SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& item) {
    if (!item) return;
    item->drawX = plat::Rand(0, 15) + 80;
    item->drawY = plat::Rand(0, 15) + 45;
}

void TSweaterMaker::Draw() {
    CommonDrawCalls();
    const float x = sx + 11, y = sy + 14;
    DrawSupplySign(x, y);
    if (ShowsWorking() && animKnitting)
        animKnitting->Draw(x, y);
    else if (image)
        image->Draw(x, y);
    if (const MVImagePtr& wool = BySupply(imgWool, supplyWool)) wool->Draw(x - 16, y + 28);
    if (const MVImagePtr& flower = BySupply(imgFlower, supplyFlower)) flower->Draw(x + 18, y + 31);
    DrawPlank(x, y);
    if (PowderEmpty() && GameImages && GameImages->noMorePowder) GameImages->noMorePowder->Draw(x, y);
    DrawMaskImage(*this);
}

void TSweaterMaker::DrawPlankCode(float x, float y) {
    if (const MVImagePtr& plank = BySupply(imgPlank, finishedSupply)) plank->Draw(x + 30, y + 10);
}

void TSweaterMaker::DrawPlank(float x, float y) {
    // FSW and FSH are edges, so the size comes from differences: 71 - 10 = 61 wide and 68 high.
    DrawLitPlank(*this, BySupply(imgPlank, finishedSupply), x + 30, y + 10, FSX - 9, FSY - 3, FSW - FSX - 10,
                 FSH - FSY, 1, 255);
}

void TSweaterMaker::DrawSupplySign(float x, float y) {
    if (!SignShows() || !GameImages) return;
    const float s = x - 42, t = y - 22;
    if (GameImages->supplySign) GameImages->supplySign->Draw(s, t);
    // One unit of each ingredient is the full stock, so 1 - supply is the number missing: 1 with
    // none, 0 with one.
    DrawSignEntry(GameImages->iconFlowers, s - 34, t - 10, 1 - supplyFlower, s - 22, t - 24, s - 20, t - 9);
    DrawSignEntry(GameImages->iconWool, s - 5, t - 10, 1 - supplyWool, s + 11, t - 24, s + 12, t - 8);
}

void TSweaterMaker::Save(plat::ByteWriter& stream) {
    TMaker::Save(stream);
    stream.WriteInt(supplyWool);
    stream.WriteInt(supplyFlower);
    WriteAnimationState(&stream, animKnitting ? &animKnitting->admin : nullptr);
}

void TSweaterMaker::Load(plat::ByteReader& stream) {
    TMaker::Load(stream);
    const int wool = saved::IntIn(stream, 0, 1, "supply");
    const int flower = saved::IntIn(stream, 0, 1, "supply");
    // Read even when there is no knitting animation, to keep the stream in step with Save. The
    // supplies are set once the reads are done.
    auto knitting = ReadAnimationState(stream);
    supplyWool = wool;
    supplyFlower = flower;
    if (knitting && animKnitting) animKnitting->admin = *knitting;
}
