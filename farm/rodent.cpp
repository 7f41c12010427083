/*
 * Runs a rodent's raid as a state machine that Logic advances once per call: waiting, running in,
 * eating, then eating elsewhere or leaving. While it eats, plot and rodent point at each other,
 * the plot with a shared pointer and the rodent with a weak one, so no ownership cycle arises and
 * a vanished plot can be noticed. The farm play's list holds the rodent until KillSelf takes it
 * out. Loading takes two steps: Load finds the plot, and AttachAfterLoad makes the plot name the
 * rodent again.
 */
#include "farm/rodent.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/save_data.h"
#include "core/trophies.h"
#include "farm/cat.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "farm/strip_animation.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kCheckRodentArrives = 14;
constexpr int kCheckRodentDestroyWarning = 15;
// The highest tile column and row that Load accepts, both inclusive.
constexpr int kLastColumn = 34, kLastRow = 25;

std::shared_ptr<TAnimation> StartedTimer(int ms) {
    auto t = TAnimation::Create(float(ms));
    t->Start();
    return t;
}

// The finite test is needed besides the range test, because a NaN compares false with everything
// and would pass as in range.
float CheckedFloat(plat::ByteReader& s) {
    const float v = s.ReadFloat();
    if (!std::isfinite(v) || std::fabs(v) > TMapObject::MaxSavedCoordinate)
        throw TCorruptSaveGame("rodent: bad coordinate");
    return v;
}

// One axis of the run: below the target it grows, otherwise it shrinks, and
// it lands on the target once it passes it.
float StepAxis(float v, float target, float step) {
    // Clamping makes the value land exactly on the target: from 10 towards 11 with step 2.3,
    // min(12.3, 11) gives 11. MoveToTarget relies on this when it compares floats with ==.
    if (v < target) return std::min(v + step, target);
    return std::max(v - step, target);
}

} // namespace

void TRodent::Init(int waitMinMs, int waitMaxMs) {
    animRunLeft = MakeStripAnimation({"rodentanimrunleft1.png"}, 9, 500, 1);
    animRunRight = MakeStripAnimation({"rodentanimrunright1.png"}, 9, 500, 1);
    rodentWaitTimeMin = waitMinMs;
    rodentWaitTimeMax = waitMaxMs;
    rodentTimer = StartedTimer(plat::Rand(waitMinMs, waitMaxMs));
    rodentState = rodentStateWaiting;
}

// The state step may end in KillSelf, which takes the rodent off the farm's list, and currentAnim
// is still read afterwards. The caller must therefore hold its own shared pointer during the call.
void TRodent::Logic() {
    switch (rodentState) {
    case rodentStateWaiting:
        LogicWaiting();
        break;
    case rodentStateIdle:
        LogicIdle();
        break;
    case rodentStateRunning:
        LogicRunning();
        break;
    case rodentStateRunOffScreen:
        LogicRunOffScreen();
        break;
    default:
        break;
    }
    if (currentAnim) currentAnim->Logic();
}

// The axes move independently, so a run with unequal distances goes diagonally first and then
// straight. With a LogicDelta of 1, 230 pixels take about 100 ticks.
bool TRodent::MoveToTarget() {
    const float step = rodentRunSpeed * LogicDelta;
    sx = StepAxis(sx, tx, step);
    sy = StepAxis(sy, ty, step);
    return sx == tx && sy == ty;
}

void TRodent::LogicWaiting() {
    if (!rodentTimer) return;
    rodentTimer->Manage();
    if (!rodentTimer->Finished && rodentTimer->Active) return;
    rodentTimer.reset();
    TFarmplay* farm = CurrentFarmplay();
    if (!farm || !farm->map) return;
    const auto candidates = farm->map->GetSoilObjectsForRodent();
    if (candidates.empty()) return;
    const auto plot = candidates[size_t(plat::Rand(0, int(candidates.size()) - 1))];
    targetSoil = plot;
    rodentState = rodentStateRunning;
    SetAnimation(animRunRight);
    // It starts 100 pixels left of the screen at the plot's own height, so the run is horizontal
    // and the right-facing animation fits.
    sx = -100;
    sy = plot->sy;
    tx = plot->sx;
    ty = plot->sy;
    RaiseLevelMessage(kCheckRodentArrives);
}

// Links both sides and starts a full meal. The tile stored in mx and my becomes the centre of the
// search for the next plot. The rodent must already be owned by a shared pointer, or
// shared_from_this throws.
void TRodent::StartEating(const std::shared_ptr<TSoil>& plot) {
    plot->rodent = shared_from_this();
    targetSoil = plot;
    mx = int(plot->mx);
    my = int(plot->my);
    sx = plot->sx;
    sy = plot->sy;
    rodentState = rodentStateIdle;
    rodentTimer = StartedTimer(rodentEatPlantTimer);
}

void TRodent::LogicRunning() {
    const auto plot = targetSoil.lock();
    if (!plot) {
        // The plot left the map on the way: nothing to eat, so it leaves.
        SetRunOffScreenState();
        return;
    }
    if (!MoveToTarget()) return;
    // Without an animation Draw paints nothing, so the rodent isn't drawn from here while it eats.
    currentAnim.reset();
    StartEating(plot);
}

void TRodent::LogicIdle() {
    TFarmplay* farm = CurrentFarmplay();
    // While the cat is after this rodent the meal timer stands still, because the method returns
    // before managing it. The rodent flees once the cat is within 50 pixels on both axes; 50
    // across and 51 down is still too far.
    if (farm && farm->cat && farm->cat->rodentTarget.lock().get() == this) {
        if (std::fabs(farm->cat->sx - sx) <= rodentCatRange &&
            std::fabs(farm->cat->sy - sy) <= rodentCatRange) {
            SetRunOffScreenState();
            chasedByPemmy = 0;
        }
        return;
    }
    // The farmer's scaring also holds the meal timer, but here the rodent stays and just notes
    // that it is being chased.
    if (farm && farm->player && farm->player->isScaringRodent.get() == this) {
        chasedByPemmy = 1;
        return;
    }
    if (!rodentTimer) return;
    rodentTimer->Manage();
    // Compares the time left with the warning limit: a meal of 25 seconds warns after about 15,
    // and again in each later tick that gets this far.
    if (CalcMilliSecsFromFrames(int(rodentTimer->Counter)) <= rodentEatPlantWarning)
        RaiseLevelMessage(kCheckRodentDestroyWarning);
    const auto plot = targetSoil.lock();
    const bool over = rodentTimer->Finished || !rodentTimer->Active;
    // A crop that withers under the rodent ends the meal early. If the plot is gone, the timer
    // alone decides.
    if (!over && !(plot && plot->objState == TSoil::objStateWithered)) return;
    rodentTimer.reset();
    // The plot is emptied and lets go of the rodent before the search, so it no longer names this
    // rodent when the next meal starts.
    if (plot) {
        plot->previousPlant = plot->plant;
        plot->plant = 0;
        plot->rodent.reset();
        plot->objState = TSoil::objStateWithered;
    }
    targetSoil.reset();
    if (CurrentSaveData && CurrentSaveData->trophies) CurrentSaveData->trophies->PlantDestroyedByRodent();
    if (const auto next = FindNextPlot())
        StartEating(next);
    else
        KillSelf();
}

// Searches square rings of growing size around the last plot, so a nearer ring wins over a farther
// one. Within a ring the order is below, above, left, right.
std::shared_ptr<TSoil> TRodent::FindNextPlot() const {
    const TFarmplay* farm = CurrentFarmplay();
    if (!farm || !farm->map) return nullptr;
    const TFarmMap& map = *farm->map;
    auto plotAt = [&](int column, int row) -> std::shared_ptr<TSoil> {
        const TMapObjectPtr o = map.GetObjectAtMapPosition(column, row, -1);
        if (!o || o->objType != objTypeSoil) return nullptr;
        auto soil = std::dynamic_pointer_cast<TSoil>(o);
        return soil && soil->CanBeInfectedByRodent() ? soil : nullptr;
    };
    // Each side has 2i + 1 tiles with its corners. Around (10, 10), ring 1 first looks at columns
    // 9 to 11 of row 11; if 9 and 11 both fit, 11 is taken. Near an edge the map is also asked
    // about tiles outside it.
    for (int i = 1; i <= rodentSearchRings; ++i) {
        std::shared_ptr<TSoil> hit;
        // The last hit of the first side with any wins.
        for (int side = 0; side < 4 && !hit; ++side)
            for (int k = -i; k <= i; ++k) {
                std::shared_ptr<TSoil> s;
                switch (side) {
                case 0:
                    s = plotAt(mx + k, my + i);
                    break;
                case 1:
                    s = plotAt(mx + k, my - i);
                    break;
                case 2:
                    s = plotAt(mx - i, my + k);
                    break;
                default:
                    s = plotAt(mx + i, my + k);
                    break;
                }
                if (s) hit = s;
            }
        if (hit) return hit;
    }
    return nullptr;
}

void TRodent::SetRunOffScreenState() {
    const auto plot = targetSoil.lock();
    // The plot is released only if it still names this rodent, so another one eating there keeps
    // its link.
    if (plot && plot->rodent.get() == this) plot->rodent.reset();
    rodentState = rodentStateRunOffScreen;
    if (plot) sy = plot->sy;
    ty = sy;
    const TFarmplay* farm = CurrentFarmplay();
    // With the cat to its right it runs left; otherwise, and also without a cat, it runs right.
    // Both goals lie 100 pixels beyond the screen edge, and ty equals sy, so the run stays level.
    if (farm && farm->cat && farm->cat->sx > sx) {
        tx = -100;
        SetAnimation(animRunLeft);
    } else {
        tx = float(ScreenWidth + 100);
        SetAnimation(animRunRight);
    }
    targetSoil.reset();
}

void TRodent::LogicRunOffScreen() {
    if (MoveToTarget()) KillSelf();
}

void TRodent::KillSelf() {
    TFarmplay* farm = CurrentFarmplay();
    if (farm && farm->cat) farm->cat->rodentTarget.reset();
    targetSoil.reset();
    if (farm) {
        // The list may hold the last other reference, so this copy keeps the rodent alive until
        // the removal is done.
        const auto self = shared_from_this();
        farm->rodents.remove(self);
    }
}

void TRodent::SetAnimation(const MVAnimationPtr& animation) {
    currentAnim = animation;
    if (currentAnim) currentAnim->admin.Start();
}

// Needed when plots are moved during the run: the target point was copied at the start and would
// otherwise lead to the old place.
void TRodent::UpdatedMapLocations() {
    if (rodentState != rodentStateRunning) return;
    if (const auto plot = targetSoil.lock())
        if (plot->sx != tx || plot->sy != ty) {
            tx = plot->sx;
            ty = plot->sy;
        }
}

int TRodent::GetRodentIndex() const {
    const TFarmplay* farm = CurrentFarmplay();
    if (!farm) return -1;
    int i = 0;
    for (const auto& r : farm->rodents) {
        if (r.get() == this) return i;
        ++i;
    }
    return -1;
}

void TRodent::Draw() {
    if (currentAnim) currentAnim->Draw(sx, sy);
}

int TRodent::GetCurrentAnimID() const {
    if (currentAnim && currentAnim == animRunLeft) return animIdRunLeft;
    if (currentAnim && currentAnim == animRunRight) return animIdRunRight;
    return animIdNone;
}

void TRodent::SetCurrentAnimBasedOnID(int id) {
    currentAnim = id == animIdRunLeft ? animRunLeft : id == animIdRunRight ? animRunRight : nullptr;
}

// The order of the writes is the record's format, and Load must read it in the same order. The
// animation state follows only for an id above 0, which also guarantees that currentAnim is set.
void TRodent::Save(plat::ByteWriter* stream) {
    if (!stream) return;
    stream->WriteFloat(sx);
    stream->WriteFloat(sy);
    stream->WriteFloat(tx);
    stream->WriteFloat(ty);
    stream->WriteInt(mx);
    stream->WriteInt(my);
    stream->WriteInt(rodentState);
    WriteAnimationState(stream, rodentTimer.get());
    stream->WriteInt(rodentWaitTimeMin);
    stream->WriteInt(rodentWaitTimeMax);
    const int id = GetCurrentAnimID();
    stream->WriteInt(id);
    if (id > 0) WriteAnimationState(stream, &currentAnim->admin);
    const auto plot = targetSoil.lock();
    // Load asks for a key of 4 characters, so a key of another length is saved as no plot.
    if (plot && plot->key.size() == 4) {
        stream->WriteInt(1);
        stream->WriteString(plot->key);
    } else {
        stream->WriteInt(noPlotFlag);
    }
}

void TRodent::Load(plat::ByteReader* stream, const TFarmMap* map) {
    if (!stream) return;
    plat::ByteReader& s = *stream;
    // Init builds the animations that the saved id is turned into below. The timer, wait times and
    // state it sets are replaced by the record's values.
    Init(1000, 2000);
    sx = CheckedFloat(s);
    sy = CheckedFloat(s);
    tx = CheckedFloat(s);
    ty = CheckedFloat(s);
    mx = s.ReadInt();
    my = s.ReadInt();
    // Checks come as the values are read, so a throw leaves the rodent partly changed and it
    // shouldn't be used after that.
    if (mx < 0 || mx > kLastColumn || my < 0 || my > kLastRow)
        throw TCorruptSaveGame("rodent: tile off the map");
    rodentState = s.ReadInt();
    if (rodentState < rodentStateWaiting || rodentState > rodentStateRunOffScreen)
        throw TCorruptSaveGame("rodent: bad state");
    rodentTimer = ReadAnimationState(s);
    rodentWaitTimeMin = s.ReadInt();
    rodentWaitTimeMax = s.ReadInt();
    const int id = s.ReadInt();
    if (id < animIdNone || id > animIdRunRight) throw TCorruptSaveGame("rodent: bad animation id");
    SetCurrentAnimBasedOnID(id);
    if (id > 0) {
        const auto timer = ReadAnimationState(s);
        if (timer && currentAnim) currentAnim->admin = *timer;
    }
    targetSoil.reset();
    chasedByPemmy = 0;
    if (s.ReadInt() != 1) return;
    const std::string key = s.ReadString(4);
    std::shared_ptr<TSoil> plot;
    if (map) {
        const auto it = map->mapObjects.find(key);
        if (it != map->mapObjects.end() && it->second->objType == objTypeSoil)
            plot = std::dynamic_pointer_cast<TSoil>(it->second);
    }
    // A missing plot doesn't make the record corrupt: the rodent loads without a target, and
    // AttachAfterLoad sends it away if it was eating or running.
    if (!plot) {
        std::fprintf(stderr, "ERROR LOADING RODENT.TSoil\n");
        return;
    }
    targetSoil = plot;
}

// Must run after the rodent is held by a shared pointer, since the plot takes a share in it.
void TRodent::AttachAfterLoad() {
    if (const auto plot = targetSoil.lock()) {
        plot->rodent = shared_from_this();
        return;
    }
    // Saved eating or running but the plot is gone: it leaves from where it
    // stands, touching no plot.
    if (rodentState == rodentStateIdle || rodentState == rodentStateRunning) SetRunOffScreenState();
}
