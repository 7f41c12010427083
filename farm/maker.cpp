/*
 * Drives a machine through idle, producing and waiting for powder, one step per Logic call.
 * LogicIdle waits until the product slot is free and the recipe is complete, takes one of each
 * ingredient and starts productionCounter. LogicProducing advances that counter while
 * ProcessPowder reports powder, then sets out one product and returns to idle. When the powder is
 * out, StartAction sends a portion from the container, and LogicWaitingForMagicPowder resumes
 * production once its flight is done. Derived machines describe themselves through Recipe, whose
 * pointers reach the supplies to test and change.
 */
#include "farm/maker.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/mouse_clicks.h"
#include "farm/animal.h"
#include "farm/container.h"
#include "farm/dispenser.h"
#include "farm/farm_access.h"
#include "farm/farm_sound.h"
#include "farm/magic_powder.h"
#include "farm/spread_rule.h"

namespace {
constexpr int kPlayerStateStartHarvesting = 7;
constexpr int kPlayerStateSendPowder = 14;
constexpr int kCheckPowderEmpty = 26;
} // namespace

void TMaker::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TMaker::Logic() {
    CommonLogicCalls();
    if (Recipe().empty()) return; // the cauldron runs its own
    if (MVAnimationPtr working = WorkingAnimation()) working->Logic();
    LogicOfState();
}

void TMaker::LogicOfState() {
    switch (makerState) {
    case makerStateIdle:
        LogicIdle();
        break;
    case makerStateProducing:
        LogicProducing();
        break;
    case makerStateWaitingForMagicPowder:
        LogicWaitingForMagicPowder();
        break;
    default:
        break;
    }
}

// --- Timing ---------------------------------------------------------------------------

int TMaker::GetProduceTime() {
    int v = 0;
    switch (objType) {
    case objTypeSweaterMaker:
        v = sweaterMakerTime;
        break;
    case objTypeIceCreamMaker:
        v = iceCreamMakerTime;
        break;
    case objTypePieMaker:
        v = pieMakerTime;
        break;
    case objTypeCaldron:
        v = caldronTime;
        break;
    default:
        break;
    }
    // The spread is drawn anew on each call, so callers keep the result in a counter. A type
    // without a case passes a base of 0.
    return SpreadRand(v, makerTimeVariance);
}

int TMaker::GetPowderAmount() {
    int v = 0;
    switch (objType) {
    case objTypeSweaterMaker:
        v = PowderAmountSweater;
        break;
    case objTypeIceCreamMaker:
        v = PowderAmountIceCream;
        break;
    case objTypePieMaker:
        v = PowderAmountPie;
        break;
    case objTypeCaldron:
        v = PowderAmountCaldron;
        break;
    default:
        break;
    }
    return SpreadRand(v, powderAmountVariance);
}

int TMaker::GetPowderTime() {
    // Powder lasts for a number of products, so its time is product time times amount: for a pie
    // maker 29000 * 4 = 116000 before the spreads. Both factors are fresh draws, so they need not
    // match the running productionCounter.
    const int produce = GetProduceTime();
    const int amount = GetPowderAmount();
    return SpreadRand(produce * amount, powderTimeVariance);
}

int TMaker::PowderEmpty() const {
    // Active matters: a counter not yet started, or switched off by a delivery, does not count as
    // empty, so no powder is requested for it.
    return powderCounter && powderCounter->Active && powderCounter->GetRatio() <= 0 ? 1 : 0;
}

int TMaker::CheckForMagicPowder() const {
    const TContainer* container = FarmContainer();
    return PowderEmpty() && container && container->HasBoxWithContents(boxQueryMagicPowder) ? 1 : 0;
}

bool TMaker::ProcessPowder() {
    if (!powderCounter) powderCounter = std::make_shared<TAnimation>();
    if (!powderCounter->Active) {
        powderCounter->Init(float(GetPowderTime()), 1, 0, 0, 0);
        powderCounter->Start();
    }
    powderCounter->Manage();
    if (powderCounter->GetRatio() > 0) return false;
    RaiseLevelMessage(kCheckPowderEmpty);
    // LogicProducing comes here on every tick while the powder is out, so the flag limits the
    // sound to one play per outage. A delivery clears it.
    if (!playedShutdownSound) {
        PlayFarmSound("objMachineOutOfPowder");
        playedShutdownSound = 1;
    }
    return true;
}

int TMaker::CheckIfReceivingPowder() {
    TContainer* container = FarmContainer();
    if (!PowderEmpty() || !container || !container->HasBoxWithContents(boxQueryMagicPowder)) return 0;
    // Slots are searched from last to first, and an item in any state but resting in the container
    // is passed over.
    for (int slot = TContainer::kSlots - 1; slot >= 0; --slot) {
        const std::shared_ptr<TItem>& item = container->items[size_t(slot)];
        if (!item || item->contents != contentsMagicPowder || item->itemState != itemStateInContainer)
            continue;
        // The portion is charged to its bag only on landing, so the source is remembered until
        // then. The pointer is weak, and the bag may be gone by that time.
        powderSource_ = item->sourceObj;
        container->SendItem(slot, int(sx), int(sy), shared_from_this(), 0);
        item->isFlyingTowardsObject = 1;
        associatedPowderItem = item;
        powderFlight_ = item->effect;
        makerState = makerStateWaitingForMagicPowder;
        return 1;
    }
    return 0;
}

void TMaker::LogicWaitingForMagicPowder() {
    // Saved while waiting: the bag went back to her slot; wait for another.
    if (!associatedPowderItem) return;
    // Without a flight effect the portion counts as landed at once.
    if (powderFlight_ && !powderFlight_->done) return;
    if (auto bag = std::dynamic_pointer_cast<TMagicPowder>(powderSource_.lock())) bag->DecreasePowderLevel();
    makerState = makerStateProducing;
    associatedPowderItem.reset();
    powderSource_.reset();
    powderFlight_.reset();
    // Switching the counter off makes PowderEmpty false and has ProcessPowder draw a new powder
    // period on the next producing tick. productionCounter is left alone, so the interrupted
    // product carries on instead of starting over.
    if (powderCounter) powderCounter->Active = 0;
    playedShutdownSound = 0;
    PlayFarmSound(WorkingSound());
}

// --- Farmer ---------------------------------------------------------------------------

int TMaker::GetAppropriatePlayerAction(int /*mode*/) {
    // Powder comes before ingredients, in step with StartAction, which tries the powder delivery
    // first whatever the kind.
    if (CheckForMagicPowder()) return kPlayerStateSendPowder;
    const TContainer* container = FarmContainer();
    if (!container) return 0;
    for (const Ingredient& i : Recipe())
        if (*i.supply <= 0 && container->HasBoxWithContents(i.query)) return kPlayerStateStartHarvesting;
    return 0;
}

int TMaker::StartAction(int kind) {
    if (CheckIfReceivingPowder()) return 1;
    if (kind == 1) {
        if (finishedSupply <= 0) return 0;
        const TVector from = ProductFlightStart();
        // A refused hand-over leaves finishedSupply and the plank as they are, so the product can
        // be taken later.
        if (!HandOverProduct(finishedSupplyX, finishedSupplyY, Product(), ProductPicture(), float(from.x),
                             float(from.y)))
            return 0;
        if (--finishedSupply <= 0) plankAnimation.reset();
        return 1;
    }
    // This only requests the missing goods; a supply rises when ReceivedObject is called. The
    // result is 0 even if something was sent.
    for (const Ingredient& i : Recipe())
        if (*i.supply <= 0) SendProductTo(*this, i.product);
    return 0;
}

void TMaker::ReceivedObject(int content) {
    for (const Ingredient& i : Recipe())
        if (i.product == content) {
            FillOneSupply(content);
            PlayLandingSound();
            return;
        }
}

void TMaker::FillOneSupply(int product) {
    // A supply already above 0 is left as it is, so duplicate deliveries do not stack.
    for (const Ingredient& i : Recipe())
        if (i.product == product && *i.supply <= 0) *i.supply = 1;
}

void TMaker::FillUpStock(int /*flag*/) {
    for (const Ingredient& i : Recipe())
        if (*i.supply <= 0) *i.supply = 1;
}

int TMaker::IsMouseAboveFinishedSupply() {
    if (!GameMouse) return 0;
    const int x = GameMouse->x, y = GameMouse->y;
    // FSW and FSH are compared as the right and bottom edges, not as sizes. The bounds are
    // exclusive, so the initial all-zero box contains no point.
    return FSX < x && x < FSW && FSY < y && y < FSH ? 1 : 0;
}

bool TMaker::SignShows() {
    if (makerState == makerStateProducing || makerState == makerStateWaitingForMagicPowder) return false;
    for (const Ingredient& i : Recipe())
        if (*i.supply <= 0) return true;
    return false;
}

// --- Production -----------------------------------------------------------------------

void TMaker::LogicIdle() {
    if (finishedSupply >= 1) return;
    const std::vector<Ingredient> recipe = Recipe();
    // The whole recipe is checked before anything is taken, so a missing ingredient does not cost
    // the others.
    for (const Ingredient& i : recipe)
        if (*i.supply <= 0) return;
    // Drawn once: every later product takes as long.
    if (!productionCounter) productionCounter = TAnimation::Create(float(GetProduceTime()));
    productionCounter->Reset();
    productionCounter->Start();
    makerState = makerStateProducing;
    for (const Ingredient& i : recipe)
        *i.supply -= 1;
    PlayFarmSound(WorkingSound());
}

void TMaker::LogicProducing() {
    if (ProcessPowder()) return;
    if (!productionCounter) productionCounter = TAnimation::Create(float(GetProduceTime()));
    productionCounter->Manage();
    if (productionCounter->Active && productionCounter->GetRatio() > 0) return;
    makerState = makerStateIdle;
    if (finishedSupply < 1) {
        finishedSupply = 1;
        StartPlankAnimation();
    }
    PlayFarmSound("objMachineProduced");
}

// --- Saving ---------------------------------------------------------------------------

void TMaker::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    SaveMaker(stream);
}

void TMaker::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    LoadMaker(stream);
}

void TMaker::SaveMaker(plat::ByteWriter& stream) {
    stream.WriteInt(makerState);
    WriteAnimationState(&stream, productionCounter.get());
    WriteAnimationState(&stream, powderCounter.get());
    stream.WriteFloat(finishedSupplyX);
    stream.WriteFloat(finishedSupplyY);
    stream.WriteInt(playedShutdownSound);
}

void TMaker::LoadMaker(plat::ByteReader& stream) {
    const int state = stream.ReadInt();
    const bool cauldron = objType == objTypeCaldron;
    if (!(state == 0 || state == 1 || state == 3 || (cauldron && state == 2)))
        throw TCorruptSaveGame("saved maker state out of range");
    // The count is not read from this record; it must already be in place, so Load calls
    // LoadCommon first.
    if (finishedSupply < 0 || finishedSupply > 1) throw TCorruptSaveGame("saved product count out of range");
    auto production = ReadAnimationState(stream);
    auto powder = ReadAnimationState(stream);
    const float fx = saved::Float(stream), fy = saved::Float(stream);
    const int shutdown = saved::Flag(stream);
    // Fields change only after the reads and checks have passed, so a throw leaves them as they
    // were.
    makerState = state;
    productionCounter = production;
    powderCounter = powder ? powder : std::make_shared<TAnimation>();
    finishedSupplyX = fx;
    finishedSupplyY = fy;
    playedShutdownSound = shutdown;
    // A flight is not saved. A machine loaded in the waiting state stays there until StartAction
    // sends a new portion, which needs the restored powderCounter to read as empty.
    associatedPowderItem.reset();
    powderSource_.reset();
    powderFlight_.reset();
}
