/*
 * Turns one strawberry and one milk can into an ice cream, then melts it if it is left waiting.
 * Each tick the inherited state logic runs first and ProcessMelting second; finishing a product
 * starts a countdown in iceTimer, and taking the product stops one. Logic, drawing and saving
 * share those countdowns, finishedSupply and the warning pair showExclamation and warningPulse.
 * Load reads the fields in exactly the order Save writes them.
 */
#include "farm/ice_cream_maker.h"

#include "core/animation_record.h"
#include "core/image_catalogue.h"
#include "core/save_data.h"
#include "core/trophies.h"
#include "farm/animal.h"
#include "farm/click_queue.h"
#include "farm/container.h"
#include "farm/dispenser.h"
#include "farm/farm_access.h"
#include "farm/farm_sound.h"
#include "farm/plank.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>

namespace {
constexpr int kCheckIceCreamMade = 23;
constexpr int kCheckIceCreamMelted = 24;

// Clamping keeps the index inside the array whatever the supply: 5 picks images[3] and -1 picks
// images[0]. The result refers into the array passed in and may be a null picture, so callers test
// it before drawing.
const MVImagePtr& BySupply(const std::array<MVImagePtr, 4>& images, int supply) {
    return images[size_t(std::clamp(supply, 0, 3))];
}
} // namespace

// Each entry points at this maker's own supply field, so the list must not outlive the maker.
std::vector<TMaker::Ingredient> TIceCreamMaker::Recipe() {
    return {{contents2Strawberry, boxQueryStrawberry, &supplyStrawberry},
            {contents2MilkCan, boxQueryMilkCan, &supplyMilk}};
}

int TIceCreamMaker::Product() const {
    return contents2IceCream;
}

MVImagePtr TIceCreamMaker::ProductPicture() const {
    return GameImages ? GameImages->containerIceCream : nullptr;
}

void TIceCreamMaker::UpdateHarvestPosition() {
    harvestX = sx - 75;
    harvestY = sy - 27;
    finishedSupplyX = sx + 45;
    finishedSupplyY = sy + 40;
    ppy = sy + 40;
    // FSW and FSH hold right and bottom edges, not sizes. With sx = 100 and sy = 100 the box runs
    // from 100, 90 to 190, 180; DrawPlank subtracts to get a width of 190 - 100 - 20 = 70 and a
    // height of 90.
    FSX = int(sx);
    FSY = int(sy - 10);
    FSW = int(sx + 90);
    FSH = int(sy + 80);
}

void TIceCreamMaker::SetSupplyMarkerPosition(const std::shared_ptr<MVQueueItem>& item) {
    if (!item) return;
    item->drawX = plat::Rand(0, 15) + 97;
    item->drawY = plat::Rand(0, 15) + 37;
}

void TIceCreamMaker::Logic() {
    // Its smoke runs only while it produces (in LogicProducing), not every tick.
    CommonLogicCalls();
    LogicOfState();
    ProcessMelting();
}

void TIceCreamMaker::LogicIdle() {
    const int before = makerState;
    TMaker::LogicIdle();
    // The base call decides whether to leave the idle state; comparing the state before and after
    // restarts the smoke once per production run.
    if (before != makerState && animSmoking) animSmoking->admin.Start();
}

void TIceCreamMaker::LogicProducing() {
    // When ProcessPowder returns true the tick ends here, so neither the smoke nor the production
    // countdown is advanced below.
    if (ProcessPowder()) return;
    if (animSmoking) animSmoking->Logic();
    if (!productionCounter) productionCounter = TAnimation::Create(float(GetProduceTime()));
    productionCounter->Manage();
    if (productionCounter->Active && productionCounter->GetRatio() > 0) return;
    makerState = makerStateIdle;
    if (finishedSupply < 1) {
        finishedSupply = 1;
        StartPlankAnimation();
    }
    StartIceTimer();
    PlayFarmSound("objMachineProduced");
    RaiseLevelMessage(kCheckIceCreamMade);
}

int TIceCreamMaker::StartAction(int kind) {
    const int supplyBefore = finishedSupply;
    const int result = TMaker::StartAction(kind);
    // The base class does the taking, so a drop in finishedSupply is the sign of a pickup. Its
    // countdown has to end as well, or ProcessMelting would later melt an ice cream that is
    // already gone.
    if (kind == 1 && finishedSupply < supplyBefore) StopIceTimer();
    return result;
}

// Takes the first slot that is null or no longer active and reuses its timer object if there is
// one. With all three running, nothing is started.
void TIceCreamMaker::StartIceTimer() {
    for (auto& timer : iceTimer) {
        if (timer && timer->Active) continue;
        if (!timer) timer = TAnimation::Create(float(IceCreamMeltTime));
        timer->Reset();
        timer->Start();
        return;
    }
}

void TIceCreamMaker::StopIceTimer() {
    std::shared_ptr<TAnimation>* nearest = nullptr;
    for (auto& timer : iceTimer) {
        if (!timer || !timer->Active || timer->GetRatio() >= 1) continue;
        if (!nearest || timer->GetRatio() < (*nearest)->GetRatio()) nearest = &timer;
    }
    if (nearest) (*nearest)->Stop();
}

// Rebuilds showExclamation from zero each tick, so the warning ends once no running timer is below
// half. Out of 40000 ms, the icon is due after 20000 ms and the pulse with its sound after 28000
// ms.
void TIceCreamMaker::ProcessMelting() {
    showExclamation = 0;
    for (auto& timer : iceTimer) {
        if (!timer || !timer->Active) continue;
        timer->Manage();
        if (!timer->Active || timer->GetRatio() <= 0) {
            if (CurrentSaveData && CurrentSaveData->trophies) CurrentSaveData->trophies->IceCreamMelted();
            finishedSupply = std::max(0, finishedSupply - 1);
            if (finishedSupply == 0) plankAnimation.reset();
            // Frees the slot for StartIceTimer and keeps a timer that ended by its ratio alone
            // from melting a second ice cream next tick.
            timer->Active = 0;
            RaiseLevelMessage(kCheckIceCreamMelted);
            continue;
        }
        const float ratio = timer->GetRatio();
        if (ratio < 0.5f) showExclamation = 1;
        // An existing pulse blocks another, so the sound plays once per warning even when several
        // timers are low.
        if (ratio < 0.3f && !warningPulse) {
            warningPulse = TSineCounter::Create(0, 255, 1, 0);
            PlayFarmSound("icewarning");
        }
    }
    if (!showExclamation) warningPulse.reset();
    if (warningPulse) warningPulse->Manage();
}

void TIceCreamMaker::Draw() {
    CommonDrawCalls();
    const float x = sx - 3, y = sy - 4;
    // Order gives the depth: the strawberry lies behind the machine, the milk in front of it.
    if (const MVImagePtr& strawberry = BySupply(imgStrawberry, supplyStrawberry)) strawberry->Draw(x, y);
    if (ShowsWorking() && animSmoking)
        animSmoking->Draw(x, y);
    else if (image)
        image->Draw(x, y);
    if (const MVImagePtr& milk = BySupply(imgMilk, supplyMilk)) milk->Draw(x, y);
    DrawSupplySign(x, y);
    DrawPlank(x, y);
    if (showExclamation && GameImages && GameImages->iconMelting)
        GameImages->iconMelting->Draw(x + 32, y - 26);
    if (warningPulse) {
        if (const MVImagePtr& plank = BySupply(imgPlank, finishedSupply)) {
            const plat::Blend old = plat::GetBlend();
            plat::SetBlend(plat::Blend::Light);
            // Maps the pulse from -1..1 to a red of 0..255, so a ratio of 0 gives 127. Colour and
            // blend mode are put back afterwards, or everything drawn next would be tinted.
            plat::SetColor(int((1 + warningPulse->ratio) / 2 * 255), 0, 0);
            plank->Draw(x + 40, y + 20);
            plat::SetColor(255, 255, 255);
            plat::SetBlend(old);
        }
    }
    // Cleared only after DrawPlank and the icon have read it; ProcessMelting raises it again while
    // a timer is low.
    if (showExclamation) showExclamation = 0;
    if (PowderEmpty() && GameImages && GameImages->noMorePowder) GameImages->noMorePowder->Draw(x, y);
    DrawMaskImage(*this);
}

void TIceCreamMaker::DrawPlankCode(float x, float y) {
    if (const MVImagePtr& plank = BySupply(imgPlank, finishedSupply)) plank->Draw(x + 40, y + 20);
}

void TIceCreamMaker::DrawPlank(float x, float y) {
    // The ordinary glow gives way to the melting warning, so the two effects never light the plank
    // together.
    const bool glow = !showExclamation && !warningPulse;
    DrawLitPlank(*this, BySupply(imgPlank, finishedSupply), x + 40, y + 20, FSX - 5, FSY - 6, FSW - FSX - 20,
                 FSH - FSY, 1, 128, glow);
}

void TIceCreamMaker::DrawSupplySign(float x, float y) {
    if (!SignShows() || !GameImages) return;
    const float s = x + 48, t = y - 9;
    if (GameImages->supplySign) GameImages->supplySign->Draw(s, t);
    // The number shown is what is still missing: 1 with no strawberry loaded, 0 once it is in.
    DrawSignEntry(GameImages->iconStrawberries, s - 35, t - 10, 1 - supplyStrawberry, s - 23, t - 24, s - 20,
                  t - 9);
    DrawSignEntry(GameImages->iconMilk, s - 3, t - 11, 1 - supplyMilk, s + 9, t - 24, s + 10, t - 8);
}

void TIceCreamMaker::Save(plat::ByteWriter& stream) {
    TMaker::Save(stream);
    stream.WriteInt(supplyStrawberry);
    stream.WriteInt(supplyMilk);
    stream.WriteInt(showExclamation);
    for (const auto& timer : iceTimer)
        WriteAnimationState(&stream, timer.get());
    WriteAnimationState(&stream, animSmoking ? &animSmoking->admin : nullptr);
    WriteSineCounterState(stream, warningPulse.get());
}

void TIceCreamMaker::Load(plat::ByteReader& stream) {
    TMaker::Load(stream);
    const int strawberry = saved::IntIn(stream, 0, 1, "supply");
    const int milk = saved::IntIn(stream, 0, 1, "supply");
    const int exclamation = saved::Flag(stream);
    // Read into locals first, so this class's own fields change only after its whole record has
    // been read.
    std::array<std::shared_ptr<TAnimation>, 3> timers;
    for (auto& timer : timers)
        timer = ReadAnimationState(stream);
    auto smoking = ReadAnimationState(stream);
    auto pulse = ReadSineCounterState(stream);
    supplyStrawberry = strawberry;
    supplyMilk = milk;
    showExclamation = exclamation;
    iceTimer = timers;
    // Only the running state is copied; the animation object stays, because it also holds the
    // pictures.
    if (smoking && animSmoking) animSmoking->admin = *smoking;
    warningPulse = pulse;
}
