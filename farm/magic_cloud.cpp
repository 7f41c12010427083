/*
 * Moves a cloud through a repeating cycle of four states and waters the soil below it. LogicNormal
 * waits on wateringCounter, LogicMoveToWatering follows a curve outward, LogicWatering circles
 * once, and LogicMoveToSleep returns and restarts the wait. Throughout, sx and sy stay the fixed
 * resting point while drawX and drawY carry the visible position. A link to the plot underneath is
 * kept on both sides by UpdateDrawPosition, and Save and Load preserve the cycle at whatever point
 * it has reached.
 */
#include "farm/magic_cloud.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "framework/logic_time.h"
#include "platform/graphics.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
double SinDeg(double a) {
    return std::sin(a * kPi / 180.0);
}
double CosDeg(double a) {
    return std::cos(a * kPi / 180.0);
}
} // namespace

// The radius follows from the starting angle: 40.6 / sin(135°) is about 57.4, so the circle begins
// at sx + 40.6, the same x at which the outward curve ends.
TMagicCloud::TMagicCloud() : hypotenuse(float(40.6 / SinDeg(135.0))) {
    alphaCOunter->Init(0);
}

// --- Plot link and animations -------------------------------------------------------

void TMagicCloud::UpdateDrawPosition(float x, float y) {
    drawX = x;
    drawY = y;
    // The old plot is released before the new one is looked up, so no plot goes on naming a cloud
    // that has moved away, even when the new tile has no soil.
    if (auto previous = associatedSoil.lock()) previous->associatedCloud.reset();
    associatedSoil.reset();
    const TFarmMap* map = FarmMap();
    if (!map) return;
    auto plot = std::dynamic_pointer_cast<TSoil>(map->GetObjectAtMapPosition(int(mx), int(my), objTypeSoil));
    if (!plot) return;
    associatedSoil = plot;
    // shared_from_this needs the cloud to be owned by a shared_ptr already, so this cannot be
    // called from the constructor.
    plot->associatedCloud = std::static_pointer_cast<TMagicCloud>(shared_from_this());
}

void TMagicCloud::RestorePreviousPosition() {
    TMapObject::RestorePreviousPosition();
    drawX = sx;
    drawY = sy;
}

void TMagicCloud::SetAnimation(const MVAnimationPtr& animation) {
    currentAnim = animation;
    // Restarted and running: a stopped framework animation draws nothing.
    if (currentAnim) currentAnim->admin.Start();
}

int TMagicCloud::GetCurrentAnimID() const {
    // The null test matters: without it a cloud with no current animation would match an animIdle
    // that was never set.
    if (currentAnim && currentAnim == animIdle) return 1;
    if (currentAnim && currentAnim == animWatering) return 2;
    return 0;
}

// Unlike SetAnimation, this does not start the animation, because Load then copies the saved
// running state over it.
void TMagicCloud::SetAnimFromID(int id) {
    currentAnim = id == 1 ? animIdle : id == 2 ? animWatering : nullptr;
}

// --- Per tick --------------------------------------------------------------------------

void TMagicCloud::WaterPlotAt(int column, int row) {
    const TFarmMap* map = FarmMap();
    if (!map) return;
    auto plot = std::dynamic_pointer_cast<TSoil>(map->GetObjectAtMapPosition(column, row, objTypeSoil));
    // The cloud passes over the same tile for many ticks; skipping a plot that is being watered
    // keeps it from being watered anew on each of them.
    if (!plot || plot->objState == TSoil::objStateBeingWatered) return;
    // The sound is switched off for this one call and on again after it, so rain from the cloud is
    // silent.
    plot->ShouldPlaySound = 0;
    plot->ReceivedObject(103);
    plot->ShouldPlaySound = 1;
}

void TMagicCloud::Logic() {
    CommonLogicCalls();
    if (currentAnim) currentAnim->Logic();
    switch (objState) {
    case cloudStateNormal:
        LogicNormal();
        break;
    case cloudStateWatering:
        LogicWatering();
        break;
    case cloudStateMoveBackToSleep:
        LogicMoveToSleep();
        break;
    case cloudStateMoveToWatering:
        LogicMoveToWatering();
        break;
    default:
        break;
    }
}

void TMagicCloud::LogicNormal() {
    // A loaded record may leave no counter; one of length 0 stands in for it.
    if (!wateringCounter) {
        wateringCounter = TAnimation::Create(0);
        wateringCounter->Start();
    }
    wateringCounter->Manage();
    if (wateringCounter->Active) {
        if (!alphaCOunter) alphaCOunter = std::make_shared<TAnimation>();
        if (!alphaCOunter->Active) {
            // A counter that was never given a length, as the constructor leaves it, gets the fade
            // time before its first start.
            if (alphaCOunter->Length[0] == 0 || alphaCOunter->TotalPhases == 0)
                alphaCOunter->Init(float(FadeMs), 1);
            alphaCOunter->Start();
        }
        alphaCOunter->Manage();
        return;
    }
    objState = cloudStateMoveToWatering;
    SetAnimation(animWatering);
    // The curve is set up empty with its speed, then given its four points relative to the resting
    // place: a is the start, d the end.
    moveCounter.Init(0, 0, 0, 0, 0, 0, 0, 0, MoveSpeed, 1, 0, 0);
    moveCounter.ax = sx, moveCounter.ay = sy + 35;
    moveCounter.bx = sx + 29, moveCounter.by = sy - 16.2f;
    moveCounter.cx = sx + 34.8f, moveCounter.cy = sy - 32.4f;
    moveCounter.dx = sx + 40.6f, moveCounter.dy = sy - 37.8f;
    if (alphaCOunter) alphaCOunter->Active = 0;
    PlayFarmSound("cloud");
}

void TMagicCloud::LogicMoveToWatering() {
    moveCounter.MovePoint(drawX, drawY);
    if (moveCounter.IsFinished()) {
        objState = cloudStateWatering;
        angleCounter = AngleStart;
    }
    // While flying out, the cloud waters its own resting tile, not the tile under its drawn
    // position.
    WaterPlotAt(TFarmplay::ScreenToMapX(int(sx)), TFarmplay::ScreenToMapY(int(sy)));
}

void TMagicCloud::LogicWatering() {
    // The angle runs from 135 to 495, one full turn. On the tick that finds it finished, the
    // return flight is set up and the position below is still computed, which lands near the
    // circle's starting point.
    if (angleCounter < AngleEnd) {
        // The point tested is where the cloud was drawn, before this tick's step.
        const int column = TFarmplay::ScreenToMapX(int(drawX)),
                  row = TFarmplay::ScreenToMapY(int(drawY + 10));
        angleCounter += angleIncrease * LogicDelta;
        WaterPlotAt(column, row);
    } else {
        objState = cloudStateMoveBackToSleep;
        SetAnimation(animWatering);
        moveCounter.Init(0, 0, 0, 0, 0, 0, 0, 0, MoveSpeed, 1, 0, 0);
        moveCounter.ax = sx + 40.6f, moveCounter.ay = sy - 37.8f;
        moveCounter.bx = sx + 29, moveCounter.by = sy - 37.8f;
        moveCounter.cx = sx + 23.2f, moveCounter.cy = sy - 54;
        moveCounter.dx = sx, moveCounter.dy = sy + 35;
    }
    // Sine gives x and cosine gives y. At 135 degrees the cloud is at about sx + 40.6 and sy -
    // 40.6.
    drawX = float(double(sx) + SinDeg(double(angleCounter)) * double(hypotenuse));
    drawY = float(double(sy) + CosDeg(double(angleCounter)) * double(hypotenuse));
}

void TMagicCloud::LogicMoveToSleep() {
    moveCounter.MovePoint(drawX, drawY);
    if (!moveCounter.IsFinished()) return;
    // The curve ends at sy + 35, so taking off movePositionYModify, 35, leaves the cloud at sy,
    // the height RestorePreviousPosition uses as well.
    drawY -= float(movePositionYModify);
    objState = cloudStateNormal;
    if (!wateringCounter) wateringCounter = std::make_shared<TAnimation>();
    wateringCounter->Init(float(TimeBeforeWatering));
    wateringCounter->Start();
    SetAnimation(animIdle);
}

// --- Drawing ---------------------------------------------------------------------------

void TMagicCloud::Draw() {
    const TFarmplay* farm = CurrentFarmplay();
    // The cloud counts as held when the object being moved refers to this very instance.
    const bool held = farm && farm->movedObject && farm->movedObject->objectReference.get() == this;
    if (held && farm->movedObject->doNotDraw) return;
    CommonDrawCalls();
    if (!currentAnim) return;
    if (markAsCrashObject) {
        plat::SetColor(250, 30, 30);
        plat::SetAlpha(0.7f);
        currentAnim->Draw(drawX, drawY);
        // The mark lasts for one drawing and has to be set again for the red tint to stay.
        markAsCrashObject = 0;
        plat::SetAlpha(1);
        plat::SetColor(255, 255, 255);
        return;
    }
    if (currentAnim == animWatering) {
        currentAnim->Draw(drawX + 15, drawY);
        return;
    }
    const TPlayer* player = farm ? farm->player.get() : nullptr;
    const bool opaque = held || (player && player->isShowingDeletePointer);
    // Fades to half, not to nothing: an inverse ratio of 0 gives alpha 1, 0.5 gives 0.75 and 1
    // gives 0.5. A held cloud, or one shown under the delete pointer, stays fully visible.
    if (!opaque && alphaCOunter) plat::SetAlpha((2.0f - alphaCOunter->GetRatioInv()) / 2.0f);
    currentAnim->Draw(drawX, drawY);
    plat::SetAlpha(1);
}

// --- Saving ----------------------------------------------------------------------------

void TMagicCloud::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    moveCounter.Save(stream);
    WriteAnimationState(&stream, wateringCounter.get());
    WriteAnimationState(&stream, alphaCOunter.get());
    stream.WriteFloat(angleCounter);
    stream.WriteFloat(drawX);
    stream.WriteFloat(drawY);
    stream.WriteFloat(hypotenuse);
    const int id = GetCurrentAnimID();
    stream.WriteInt(id);
    // Written only for a known animation; Load relies on the id to tell whether this block
    // follows.
    if (id > 0) WriteAnimationState(&stream, &currentAnim->admin);
    const auto plot = associatedSoil.lock();
    stream.WriteInt(plot ? 1 : 0);
    if (plot) {
        std::string key = plot->key;
        // The key is stored as exactly four bytes with no length before it, which is what Load
        // reads back.
        key.resize(4, '0');
        stream.WriteBytes(reinterpret_cast<const uint8_t*>(key.data()), 4);
    }
}

void TMagicCloud::Load(plat::ByteReader& stream) {
    try {
        LoadCommon(stream);
        if (objState < cloudStateNormal || objState > cloudStateMoveToWatering)
            throw TCorruptSaveGame("cloud state out of range");
        // From here values go into locals, and members are assigned only after all checks pass.
        // LoadCommon above has already changed the shared part by then.
        TBezier curve;
        curve.Load(stream);
        auto watering = ReadAnimationState(stream);
        auto alpha = ReadAnimationState(stream);
        const float angle = stream.ReadFloat(), dx = stream.ReadFloat(), dy = stream.ReadFloat();
        const float hyp = stream.ReadFloat();
        // These numbers feed directly into drawing and tile lookups. The finite test is needed
        // besides the range test, because NaN compares false with any limit.
        for (float v : {angle, dx, dy, hyp})
            if (!std::isfinite(v) || std::fabs(v) > MaxSavedCoordinate)
                throw TCorruptSaveGame("cloud record holds a number that is not usable");
        const int id = stream.ReadInt();
        if (id < 0 || id > 2) throw TCorruptSaveGame("cloud animation number out of range");
        std::shared_ptr<TAnimation> timer = id > 0 ? ReadAnimationState(stream) : nullptr;
        const int flag = stream.ReadInt();
        if (flag != 0 && flag != 1) throw TCorruptSaveGame("cloud plot flag is neither 0 nor 1");
        std::string key;
        if (flag) {
            uint8_t raw[4];
            stream.ReadBytes(raw, 4);
            key.assign(reinterpret_cast<const char*>(raw), 4);
        }
        moveCounter = curve;
        wateringCounter = watering;
        alphaCOunter = alpha;
        angleCounter = angle;
        drawX = dx;
        drawY = dy;
        hypotenuse = hyp;
        SetAnimFromID(id);
        if (currentAnim && timer) currentAnim->admin = *timer;
        associatedSoil.reset();
        // Kept even when the lookup below finds nothing, since the plot may not be on the map yet.
        // Only this side of the link is restored here.
        savedSoilKey = key;
        if (flag)
            if (const TFarmMap* map = FarmMap()) {
                const auto it = map->mapObjects.find(key);
                if (it != map->mapObjects.end())
                    associatedSoil = std::dynamic_pointer_cast<TSoil>(it->second);
            }
    } catch (const plat::StreamError&) {
        // A record that is cut short is reported as the same exception as a bad value, so callers
        // handle one kind of failure.
        throw TCorruptSaveGame("cloud record ends early");
    }
}
