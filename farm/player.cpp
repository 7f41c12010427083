/*
 * Runs the farmer as a state machine fed by a queue of clicks. When readyForNewAction is set,
 * Logic starts on the front click, and ReachedObject later turns what the target wants into a
 * state, an animation and usually a StartAction call. The front click stays queued while the
 * action runs, because the action methods look up their target through it; finishing means setting
 * readyForNewAction and dropping that click together. The rest covers the pointer modes, which
 * share farmplay's farmState and the pointer picture, and a save record that is complete for just
 * three states.
 */
#include "farm/player.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/game_progress.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "farm/container.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/magic.h"
#include "farm/map_object.h"
#include "farm/player_links.h"
#include "framework/game.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kObjTypeBarn = 1;
constexpr int kObjTypeChicken = 5;
constexpr int kObjTypeCrates = 10;
constexpr int kObjTypeCropPlot = 13;
constexpr int kObjTypeFeather = 18;
constexpr int kPlantsSpell = 2;
constexpr float kMaxSavedCoordinate = 10000;

// An animation over the strips, frames numbered across them in order.
MVAnimationPtr MakeAnimation(const std::vector<std::string>& strips, std::vector<int> frames, int count,
                             int lengthMs, int cycle, int leaveActive) {
    // An empty list stands for frames 0 to count - 1. A caller that passes its own list must pass
    // its length as count.
    if (frames.empty())
        for (int i = 0; i < count; ++i)
            frames.push_back(i);
    auto anim = std::make_shared<MVAnimation>();
    // The first strip is needed here, so strips must not be empty.
    anim->Init2(frames, count, lengthMs, FindImage(strips[0]), int(strips.size()));
    for (size_t i = 1; i < strips.size(); ++i)
        anim->AddAnimationImage(FindImage(strips[i]));
    anim->admin.Cycle = cycle;
    anim->admin.LeaveActive = leaveActive;
    return anim;
}

// Numbering starts at 1: Strips("playeranimwand", 4) gives playeranimwand1.png to
// playeranimwand4.png.
std::vector<std::string> Strips(const std::string& stem, int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i)
        names.push_back(stem + std::to_string(i) + ".png");
    return names;
}

// The offset is set on the image, not on an animation, and names without an image are skipped.
void SetDrawOffset(const std::vector<std::string>& strips, int x, int y) {
    for (const std::string& name : strips)
        if (MVImagePtr image = FindImage(name)) {
            image->modx = x;
            image->mody = y;
        }
}

TAnimationRecord ToRecord(const TAnimation& a) {
    TAnimationRecord r;
    r.Active = a.Active;
    r.Counter = a.Counter;
    r.CurrentPhase = a.CurrentPhase;
    r.Cycle = a.Cycle;
    r.Finished = a.Finished;
    r.LeaveActive = a.LeaveActive;
    r.Reverse = a.Reverse;
    // The clamp keeps the copy inside the Length array whatever TotalPhases holds, and phases
    // beyond that total are left out of the record.
    r.Length.assign(a.Length.begin(), a.Length.begin() + std::clamp(a.TotalPhases, 0, MAX_PHASES));
    return r;
}

// The record must not hold more phases than the Length array has room for. TotalPhases comes from
// the record's size, not from a stored number.
void FromRecord(const TAnimationRecord& r, TAnimation& a) {
    a.Active = r.Active;
    a.Counter = r.Counter;
    a.CurrentPhase = r.CurrentPhase;
    a.Cycle = r.Cycle;
    a.Finished = r.Finished;
    a.LeaveActive = r.LeaveActive;
    a.Reverse = r.Reverse;
    a.TotalPhases = int(r.Length.size());
    // Clearing first keeps old lengths from staying behind when the record has fewer phases than
    // the animation had.
    a.Length.fill(0);
    std::copy(r.Length.begin(), r.Length.end(), a.Length.begin());
    // A current phase just past the last one reads as the last one's end.
    if (a.TotalPhases > 0 && a.CurrentPhase >= a.TotalPhases) a.CurrentPhase = a.TotalPhases - 1;
}

// Save and Load both ask this whether a full record follows the state number. A change here
// changes the save format.
bool SavesPosition(int state) {
    return state == TPlayer::playerStateStirringCaldron || state == TPlayer::playerStateStealingEggs ||
           state == TPlayer::playerStatePeckeByChicken;
}

// Refuses NaN, infinities and values beyond 10000 in either direction, so a damaged record can't
// place her far outside the farm. Exactly 10000 still passes.
float ReadCoordinate(plat::ByteReader& stream) {
    const float v = stream.ReadFloat();
    if (!std::isfinite(v) || std::fabs(v) > kMaxSavedCoordinate)
        throw TCorruptSaveGame("farmer record has a bad position");
    return v;
}

void DrawOutline(float x, float y, float w, float h) {
    plat::DrawRect(x, y, w, 1);
    plat::DrawRect(x, y + h - 1, w, 1);
    plat::DrawRect(x, y, 1, h);
    plat::DrawRect(x + w - 1, y, 1, h);
}

} // namespace

TPlayer::TPlayer() = default;

// The click queue gets the same map and farm, so changing them here keeps both in step.
void TPlayer::Link(TFarmMap* farmMap, TContainer* slots, TFarmplay* farm) {
    map = farmMap;
    container = slots;
    farmplay = farm;
    queue->map = farmMap;
    queue->farmplay = farm;
}

// Null means either an empty queue or a click without an object. A caller that has to tell them
// apart must look at the queue first, as Logic does.
std::shared_ptr<TMapObject> TPlayer::FirstObject() const {
    MVQueueItemPtr first = queue->GetFirstItem();
    return first ? first->objectReference : nullptr;
}

void TPlayer::DropFirstClick() {
    queue->DeleteFirst();
}

// The index and the target belong to the path they were made for, so the three are reset together.
void TPlayer::ClearWalkPath() {
    walkPath.clear();
    walkPathNext = 0;
    walkPathObj = nullptr;
}

// --- Set-up -------------------------------------------------------------------

void TPlayer::Init() {
    image = FindImage("Player");
    queue->Init();
    mx = 10;
    my = 14;
    // Tile (10, 14) becomes screen position (324, 400): 10 * 29 + 34 and 14 * 27 + 22.
    sx = float(mx * 29 + 34);
    sy = float(my * 27 + 22);

    animWalkDown = MakeAnimation({"playeranimwalkdown1.png"}, {}, 21, 500, 1, 0);
    animWalkDownLeft = MakeAnimation({"playeranimwalkdownleft1.png"}, {}, 21, 500, 1, 0);
    animWalkDownRight = MakeAnimation({"playeranimwalkdownright1.png"}, {}, 21, 500, 1, 0);
    animWalkLeft = MakeAnimation({"playeranimwalkleft1.png"}, {}, 21, 500, 1, 0);
    animWalkRight = MakeAnimation({"playeranimwalkright1.png"}, {}, 21, 500, 1, 0);
    animWalkUpLeft = MakeAnimation({"playeranimwalkupleft1.png"}, {}, 21, 500, 1, 0);
    animWalkUpRight = MakeAnimation({"playeranimwalkupright1.png"}, {}, 21, 500, 1, 0);
    animWalkUp = MakeAnimation({"playeranimwalkup1.png"}, {}, 21, 500, 1, 0);
    // The smoke, idle and egg animations don't cycle, because their handlers wait for Active to go
    // off.
    animSmoke = MakeAnimation(Strips("playeranimsmoke", 4), {}, 41, 1500, 0, 0);
    animIdle = MakeAnimation(Strips("playeranimidle", 3), {}, 61, 3000, 0, 0);
    animIdle2 = MakeAnimation({"playeranimidle1.png"}, {}, 1, 6000, 0, 0);
    const std::vector<std::string> wand = Strips("playeranimwand", 4);
    // Both wand animations play the same 61 frames and differ in length alone, so
    // GetPlayerWandAnimation can choose either one.
    animWandFast = MakeAnimation(wand, {}, 61, 500, 0, 1);
    animWandSlow = MakeAnimation(wand, {}, 61, 1000, 0, 1);
    animStealEggs = MakeAnimation(Strips("playeranimsteal", 3), {}, 66, 1820, 0, 0);
    // Frames 20 to 24 are left out: 0 to 19 gives 20 frames and 25 to 62 gives 38, 58 in total.
    std::vector<int> pecked;
    for (int i = 0; i <= 19; ++i)
        pecked.push_back(i);
    for (int i = 25; i <= 62; ++i)
        pecked.push_back(i);
    animPeckedByChicken = MakeAnimation(
        {"playeranimsteal2.png", "playeranimpeckedbychicken1.png", "playeranimpeckedbychicken2.png"}, pecked,
        int(pecked.size()), 1900, 0, 0);
    const std::vector<std::string> stirring = Strips("playeranimstirringcaldron", 4);
    animStirringCaldron = MakeAnimation(stirring, {}, 40, 1600, 1, 1);
    SetDrawOffset(wand, -8, 11);
    SetDrawOffset(stirring, 7, -29);

    // This comes last because it starts animSmoke and animIdle2, which must exist by now.
    StartEntranceState();
}

void TPlayer::SetPositionAsBarn() {
    if (!map) return;
    std::shared_ptr<TMapObject> barn = map->GetFirstBarnForCat();
    if (!barn) return;
    mx = int(barn->mx - float(barn->tileWidth / 2));
    my = int(barn->my + float(barn->tileHeight / 2));
    // The screen position comes from the barn's own tile, not from the mx and my just set, which
    // are shifted by half the barn's size.
    sx = TFarmplay::MapToScreenX(int(barn->mx));
    sy = TFarmplay::MapToScreenY(int(barn->my)) + float(barn->tileHeight * 27 - collisionModifyY);
}

float TPlayer::GetPlayerMoveSpeed() const {
    const TGameProgress* progress = CurrentGameProgress();
    return progress && progress->availableMagic != 0 ? playerFastMoveSpeed : playerNormalMoveSpeed;
}

// The wand needs availableMagic of at least 2, while GetPlayerMoveSpeed is content with anything
// but 0. At 1 she walks fast but still waves slowly.
int TPlayer::GetPlayerWandSpeed() const {
    const TGameProgress* progress = CurrentGameProgress();
    return progress && progress->availableMagic >= 2 ? 1 : 0;
}

// The wave handlers call this again to find the animation they wait for, so the answer has to stay
// the same during a wave.
MVAnimationPtr TPlayer::GetPlayerWandAnimation() const {
    return GetPlayerWandSpeed() ? animWandFast : animWandSlow;
}

// Without force an animation that is already current plays on undisturbed; with force it starts
// again from the beginning. A null animation leaves the old one running.
void TPlayer::SetAnimation(const MVAnimationPtr& animation, int force) {
    if (!animation) return;
    if (animation == currentAnim && !force) return;
    currentAnim = animation;
    animation->admin.Reset();
    if (animation == animWandFast) animation->admin.LeaveActive = 1;
    animation->admin.Start();
    timeOfLastAnimationChange = plat::MilliSecs();
}

// --- Per tick ---------------------------------------------------------------------

void TPlayer::Logic() {
    // The animation moves on before the state handlers run, so they notice its end in the same
    // tick.
    if (currentAnim) currentAnim->Logic();
    if (readyForNewAction) {
        if (!queue->items.empty()) {
            // Cleared before the walk starts, or the next tick would start the same click again,
            // since it stays at the front of the queue.
            readyForNewAction = 0;
            if (FirstObject())
                StartRunningToObject();
            else
                StartRunning();
        } else if (playerState != playerStateEntrance) {
            // With no clicks waiting she falls back to idle, but an entrance is left to end by
            // itself in LogicEntrance. An idle animation already playing is not restarted.
            SetState(playerStateIdle);
            if (currentAnim != animIdle && currentAnim != animIdle2) SetAnimation(animIdle2, 0);
        }
    }
    // This looks at the state after the code above may have changed it, so a new state can get its
    // first step in the same tick.
    switch (playerState) {
    case playerStateIdle:
        LogicIdle();
        break;
    case playerStateRunning:
        LogicRunning();
        break;
    case playerStateStealingEggs:
        LogicStealEggs();
        break;
    case playerStatePeckeByChicken:
        LogicPeckedByChicken();
        break;
    case playerStateWaveWand:
        LogicWavingWand();
        break;
    case playerStateWaveWandAtCrates:
        LogicWavingWandAtCrates();
        break;
    case playerStateStirringCaldron:
        LogicStirringCaldron();
        break;
    case playerStateEntrance:
        LogicEntrance();
        break;
    default:
        break;
    }
}

// Steps a wand animation without the state handlers. Calling it in the same tick as Logic would
// advance the wave twice.
void TPlayer::LogicFinishWandAnim() {
    if (currentAnim && (currentAnim == animWandFast || currentAnim == animWandSlow)) currentAnim->Logic();
}

// Switches between the single still frame and the moving idle whenever the current one ends. After
// some other animation the still frame comes first.
void TPlayer::LogicIdle() {
    if (!currentAnim || currentAnim->admin.Active) return;
    SetAnimation(currentAnim == animIdle2 ? animIdle : animIdle2, 0);
}

void TPlayer::LogicEntrance() {
    // The smoke is not currentAnim, so Logic has not stepped it yet. Without smoke the entrance
    // ends at once.
    if (animSmoke) animSmoke->Logic();
    if (!animSmoke || !animSmoke->admin.Active) SetState(playerStateIdle);
    if (currentAnim && !currentAnim->admin.Active) currentAnim->admin.Start();
    if (!PlayedRevealSound) {
        PlayFarmSound("pemmyreveal");
        PlayedRevealSound = 1;
    }
}

// Until the steal animation ends nothing happens. Then the chicken is told, and the click is
// dropped last.
void TPlayer::LogicStealEggs() {
    if (animStealEggs && animStealEggs->admin.Active) return;
    readyForNewAction = 1;
    // A game loaded mid-steal has no queue: she just stops.
    MVQueueItemPtr first = queue->GetFirstItem();
    if (!first) return;
    // playerState is still stealing eggs during this call, which StartPeckedByChicken requires.
    if (std::shared_ptr<TMapObject> chicken = first->objectReference)
        chicken->StartAction(first->wasMouseAboveFinishedSupply);
    DropFirstClick();
}

void TPlayer::LogicPeckedByChicken() {
    if (animPeckedByChicken && animPeckedByChicken->admin.Active) return;
    readyForNewAction = 1;
    DropFirstClick();
}

// The wand animations are made with LeaveActive set, so the end of a wave is read from Finished
// and not from Active.
void TPlayer::LogicWavingWandAtCrates() {
    MVAnimationPtr wand = GetPlayerWandAnimation();
    if (!wand || !wand->admin.Finished) return;
    readyForNewAction = 1;
    DropFirstClick();
    // A value of -1 is kept, while other counts go back to 0 once the wave is over.
    if (numCratesToGet != -1) numCratesToGet = 0;
}

void TPlayer::LogicWavingWand() {
    MVAnimationPtr wand = GetPlayerWandAnimation();
    if (!wand || !wand->admin.Finished) return;
    // She also waits for the flight that StartWaveWandState stored, so a wave of 500 ms can hold
    // her longer. A null waitForEffect means the wave alone counts.
    if (waitForEffect && !waitForEffect->done) return;
    readyForNewAction = 1;
    DropFirstClick();
}

// --- Actions ------------------------------------------------------------------------

void TPlayer::ReachedObject(const MVQueueItem& item) {
    // This copy keeps the object alive even if a branch below drops the click that refers to it.
    std::shared_ptr<TMapObject> object = item.objectReference;
    if (!object) return;
    int code;
    if (item.wasMouseAboveFinishedSupply) {
        if (object->finishedSupply >= 1) {
            // GetFreeItem returning -1 means no room, so the product stays where it is and the
            // click is dropped. Without a container she goes ahead.
            if (container && container->GetFreeItem() == -1)
                code = playerStateIdle;
            else
                code =
                    object->objType == kObjTypeChicken ? playerStateStealingEggs : playerStateStartHarvesting;
        } else {
            // The pointer was on the plank but no product waits there. The barn is still asked
            // what it wants; for other objects the click ends here.
            code = object->objType == kObjTypeBarn ? object->GetAppropriatePlayerAction(0) : playerStateIdle;
        }
    } else {
        code = object->GetAppropriatePlayerAction(0);
    }

    switch (code) {
    case playerStateIdle:
        // Nothing to do at the target: the click is used up at once and the next tick can take
        // another.
        readyForNewAction = 1;
        SetAnimation(animIdle2, 0);
        DropFirstClick();
        break;
    case playerStateWaitAtCaldron:
        StartWaitingAtCaldron();
        break;
    case playerStateStealingEggs:
        StartStealingEggs();
        break;
    case playerStateStartHarvesting:
        StartReachedObjectState();
        break;
    case playerStateStirringCaldron:
        StartStirringCaldron();
        break;
    case playerStateSendWaterBucket:
        StartSendingWaterBucket();
        break;
    case playerStateShaveSheep:
        SetState(playerStateWaveWand);
        SetAnimation(GetPlayerWandAnimation(), 1);
        break;
    case playerStateSendBroom:
        StartSendingBroom();
        break;
    case playerStateSendPowder:
        StartSendingPowder();
        break;
    default:
        break; // she stays at the target and asks again next tick
    }
}

void TPlayer::StartReachedObjectState() {
    MVQueueItemPtr first = queue->GetFirstItem();
    if (!first || !first->objectReference) return;
    // Crates get their own path because one wave can serve several queued clicks on them.
    if (first->objectReference->objType == kObjTypeCrates)
        StartGettingCrates(*first);
    else
        StartWaveWandState(0, first.get());
}

// A nonzero flag sets the state and animation alone, leaving the action to the caller. With 0 the
// item's object is also told to act, and its flight becomes the one to wait for.
void TPlayer::StartWaveWandState(int flag, const MVQueueItem* item) {
    SetState(playerStateWaveWand);
    if (flag) {
        SetAnimation(GetPlayerWandAnimation(), 0);
        return;
    }
    // Forced, because the wand may still be current with Finished set from the last wave, which
    // would end this one immediately.
    SetAnimation(GetPlayerWandAnimation(), 1);
    if (!item || !item->objectReference) return;
    std::shared_ptr<TMapObject> object = item->objectReference;
    object->StartAction(item->wasMouseAboveFinishedSupply);
    // Read after StartAction so that a flight sent by that call is the one found. She does not
    // wait for a barn's flight.
    waitForEffect = object->objType == kObjTypeBarn ? nullptr : object->effect;
    // An object keeps the last flight sent to it, and one that a level's end
    // dropped on its way is never done: waiting on it would hold her there
    // for good.
    if (waitForEffect && !waitForEffect->done)
        if (TEffectHandler* effects = LevelEffects(); !effects || !effects->Runs(waitForEffect))
            waitForEffect = nullptr;
    // The local reference keeps the feather valid while it is taken off the map.
    if (object->objType == kObjTypeFeather && map) map->RemoveObject(object);
}

// Merges up to three clicks in a row on the same crates into one wave. For crates, crates, crates,
// plot, the second and third clicks are deleted here, the count reaches 3 if each StartAction
// succeeds, and the first click goes when the wave ends.
void TPlayer::StartGettingCrates(const MVQueueItem& item) {
    StartWaveWandState(1, nullptr);
    // Replaces the state just set by StartWaveWandState, so that LogicWavingWandAtCrates ends the
    // wave and resets the count.
    SetState(playerStateWaveWandAtCrates);
    std::shared_ptr<TMapObject> crates = item.objectReference;
    if (!crates) return;
    if (crates->StartAction(0)) numCratesToGet = 1;
    MVQueueItemPtr second = queue->GetItemNo(1);
    if (!second || second->objectReference != crates) return;
    MVQueueItemPtr third = queue->GetItemNo(2);
    if (crates->StartAction(0)) numCratesToGet = 2;
    if (third && third->objectReference == crates) {
        // The third click goes before the second: deleting position 1 first would move it to
        // another position.
        queue->DeleteItemNo(2);
        if (crates->StartAction(0)) numCratesToGet = 3;
    }
    queue->DeleteItemNo(1);
}

// Logic has no handler for this state and the click stays queued, so she waits until other code
// moves her on.
void TPlayer::StartWaitingAtCaldron() {
    SetState(playerStateWaitAtCaldron);
    SetAnimation(GetPlayerWandAnimation(), 1);
    if (std::shared_ptr<TMapObject> cauldron = FirstObject()) cauldron->StartAction(caldronObjects);
}

void TPlayer::StartStealingEggs() {
    SetState(playerStateStealingEggs);
    SetAnimation(animStealEggs, 1);
    PlayFarmSound("geteggs");
}

// Ignored unless she is stealing eggs, so a late call can't break off a walk or another action.
void TPlayer::StartPeckedByChicken() {
    if (playerState != playerStateStealingEggs) return;
    SetState(playerStatePeckeByChicken);
    SetAnimation(animPeckedByChicken, 1);
    if (CurrentSaveData && CurrentSaveData->trophies) CurrentSaveData->trophies->WasPecked();
}

void TPlayer::StartStirringCaldron() {
    SetState(playerStateStirringCaldron);
    // This animation cycles, and LogicStirringCaldron or StopStirring has to end the stirring, not
    // the last frame.
    SetAnimation(animStirringCaldron, 1);
}

// The shift is relative, so calling this twice for one stirring would move her by (-10, 30) and
// drop a second click.
void TPlayer::StopStirring() {
    sy += 15;
    sx -= 5;
    readyForNewAction = 1;
    DropFirstClick();
}

void TPlayer::StartSendingWaterBucket() {
    SetAnimation(GetPlayerWandAnimation(), 1);
    SetState(playerStateWaveWand);
    if (std::shared_ptr<TMapObject> object = FirstObject()) object->StartAction(1);
}

void TPlayer::StartSendingBroom() {
    std::shared_ptr<TMapObject> plot = FirstObject();
    // Asked before StartAction, which may change the plot, so the flag describes what she found on
    // arrival. Without a target PlotRodent receives null.
    isScaringRodent = PlotRodent(plot.get());
    SetState(playerStateWaveWand);
    SetAnimation(GetPlayerWandAnimation(), 1);
    if (plot) plot->StartAction(2);
}

void TPlayer::StartSendingPowder() {
    SetState(playerStateWaveWand);
    SetAnimation(GetPlayerWandAnimation(), 1);
    if (std::shared_ptr<TMapObject> object = FirstObject()) object->StartAction(2);
}

// Resets what a previous level could leave behind: clicks, the awaited flight and the sound flag.
// With readyForNewAction set, a click made during the entrance is taken up without waiting for the
// smoke.
void TPlayer::StartEntranceState() {
    if (animSmoke) {
        animSmoke->admin.Cycle = 0;
        animSmoke->admin.LeaveActive = 0;
        animSmoke->admin.Start();
    }
    SetAnimation(animIdle2, 0);
    SetState(playerStateEntrance);
    PlayedRevealSound = 0;
    queue->Clear();
    readyForNewAction = 1;
    // A flight dropped at the end of the last level is never done.
    waitForEffect = nullptr;
}

// --- Drawing ------------------------------------------------------------------------

void TPlayer::Draw() {
    if (isShowingDigPointer && GameMouse) {
        const int px = GameMouse->x, py = GameMouse->y;
        int column = TFarmplay::ScreenToAverageX(px);
        int row = TFarmplay::ScreenToAverageY(py - 7);
        if (row < 26 && row >= 1 && column < 35 && column >= 0) {
            // A plot covers 2 by 2 tiles, 58 by 54 px, so its top left tile stops one short of the
            // field's last column and row. Column 34 becomes 33, giving x 962 and a right edge at
            // 1020.
            row = std::min(row, 24);
            column = std::min(column, 33);
            const float x = float(column * 29 + 5), y = float(row * 27 + 18);
            // CanDigAtLocation works out the tile again from the raw pointer position, so the 7 px
            // shift and the limits 33 and 24 must match there.
            if (CanDigAtLocation(px, py)) {
                plat::SetColor(255, 255, 255);
                plat::SetAlpha(1.0f);
                DrawOutline(x, y, 58, 54);
                plat::SetAlpha(0.66f);
                DrawOutline(x - 1, y - 1, 60, 56);
                plat::SetAlpha(0.25f);
                DrawOutline(x - 2, y - 2, 62, 58);
            } else {
                plat::SetColor(250, 30, 30);
                plat::SetAlpha(0.7f);
                plat::DrawRect(x, y, 58, 54);
            }
            plat::SetAlpha(1.0f);
            plat::SetColor(255, 255, 255);
        }
    }

    if (!currentAnim) return;
    switch (playerState) {
    case playerStateEntrance:
        // She is drawn beneath the smoke, and just while its ratio is under 0.5. The smoke is
        // doubled in size and the scale then set to 1, not to an earlier value.
        if (animSmoke && animSmoke->admin.GetRatio() < 0.5f) currentAnim->Draw(sx, sy);
        if (animSmoke) {
            plat::SetScale(2, 2);
            animSmoke->Draw(sx, sy);
            plat::SetScale(1, 1);
        }
        break;
    case playerStateStirringCaldron:
        currentAnim->Draw(sx - 32, sy + 55);
        break;
    case playerStateWaveWand:
    case playerStateWaveWandAtCrates:
        currentAnim->Draw(sx + 5, sy - 21);
        break;
    default:
        currentAnim->Draw(sx, sy);
        break;
    }
}

int TPlayer::CanDigAtLocation(int x, int y) const {
    if (!(x > 5 && x < 1020 && y > 18 && y < 720)) return 0;
    const int column = std::min(TFarmplay::ScreenToAverageX(x), 33);
    const int row = std::min(TFarmplay::ScreenToAverageY(y - 7), 24);
    if (!map) return 1;
    // The four tiles of the plot must be free, though a crop plot that is still being dug does not
    // count as an obstacle. Without a map the field bounds alone decide.
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            std::shared_ptr<TMapObject> object = map->GetObjectAtMapPosition(column + dx, row + dy, -1);
            if (!object) continue;
            if (object->objType == kObjTypeCropPlot && PlotIsBeingDug(*object)) continue;
            return 0;
        }
    return 1;
}

// --- Pointer modes ----------------------------------------------------------------

void TPlayer::TurnOnDeleteMode() {
    if (farmplay) farmplay->farmState = TFarmplay::farmStateDeleteItem;
    isShowingDeletePointer = 1;
    SetPointerPicture("pointerRemove");
    SetToolButton("remove", 1);
}

void TPlayer::TurnOffDeleteMode() {
    // farmState goes back to playing just when delete mode was on, so a call from another mode
    // does not overwrite that mode's state.
    if (isShowingDeletePointer && farmplay) farmplay->farmState = TFarmplay::farmStatePlaying;
    isShowingDeletePointer = 0;
    LoadPointer("pointer");
    SetToolButton("remove", 0);
}

void TPlayer::ToggleDigMode() {
    isShowingDigPointer = isShowingDigPointer ? 0 : 1;
    if (isShowingDigPointer) {
        SetPointerPicture("pointerShovel");
        // Digging and moving objects exclude each other, so move mode ends when the shovel comes
        // on.
        LeaveMoveMode(farmplay);
        HideShop();
    } else {
        LoadPointer("pointer");
    }
    SetToolButton("shovel", isShowingDigPointer);
}

void TPlayer::TurnOnDigMode() {
    isShowingDigPointer = 1;
    SetPointerPicture("pointerShovel");
    LeaveMoveMode(farmplay);
    HideShop();
    SetToolButton("shovel", 1);
}

void TPlayer::TurnOffDigMode() {
    // The plain pointer is loaded just when dig mode was on; otherwise it would replace the
    // picture of another mode.
    if (isShowingDigPointer) LoadPointer("pointer");
    isShowingDigPointer = 0;
    SetToolButton("shovel", 0);
}

void TPlayer::TurnOffSowMode() {
    if (isShowingPlantPointer) LoadPointer("pointer");
    isShowingPlantPointer = 0;
}

void TPlayer::ToggleSowing(int crop) {
    // Choosing the crop already in hand puts it away: 3 and then 3 again gives 0, while 3 and then
    // 4 goes straight to the corn pointer.
    isShowingPlantPointer = isShowingPlantPointer == crop ? 0 : crop;
    if (!isShowingPlantPointer) {
        LoadPointer("pointer");
        return;
    }
    static const char* const kSeedPointers[] = {"pointerFlower", "pointerOrange",     "pointerWheat",
                                                "pointerCorn",   "pointerStrawberry", "pointerMelon"};
    if (crop >= 1 && crop <= 6) SetPointerPicture(kSeedPointers[crop - 1]);
    // The other modes are switched off field by field, because TurnOffDigMode and
    // TurnOffDeleteMode can load the plain pointer and would replace the seed picture just set.
    isShowingDigPointer = 0;
    SetToolButton("shovel", 0);
    if (isShowingDeletePointer && farmplay) farmplay->farmState = TFarmplay::farmStatePlaying;
    isShowingDeletePointer = 0;
    SetToolButton("remove", 0);
    LeaveMoveMode(farmplay);
    HideShop();
}

// Returns 1 once the spell is chosen or started, and 0 without changing anything when there is no
// magic or there are too few points.
int TPlayer::SpellModeTurnOn(int spell) {
    TMagicAdmin* magic = farmplay ? farmplay->magic.get() : nullptr;
    if (!magic || !magic->HasEnoughSpellPoints(spell)) return 0;
    magic->activeSpell = spell;
    // This spell needs no target, so it starts at once and the pointer stays as it is.
    if (spell == kPlantsSpell) {
        magic->StartNewSpell();
        return 1;
    }
    isShowingSpellPointer = 1;
    LoadPointer("pointerMagic");
    if (farmplay && farmplay->farmState == TFarmplay::farmStateMovingObjects) {
        // The object being carried is dealt with before move mode is left.
        farmplay->AbortMovedObject();
        LeaveMoveMode(farmplay);
    }
    return 1;
}

void TPlayer::SpellModeTurnOff() {
    TurnOffSpellPointer();
    TMagicAdmin* magic = farmplay ? farmplay->magic.get() : nullptr;
    // While the magic is not ready for a new spell, activeSpell keeps its number for the one in
    // progress.
    if (magic && magic->readyForNewSpell) magic->activeSpell = 0;
}

void TPlayer::TurnOffSpellPointer() {
    isShowingSpellPointer = 0;
    LoadPointer("pointer");
    if (Game) {
        Game->Mouse.ParticleList.clear();
        Game->Mouse.ParticleFunc = nullptr;
    }
}

// --- Saving ---------------------------------------------------------------------------

void TPlayer::Save(plat::ByteWriter& stream) {
    // Saving changes the farmer too: the crate count is lost.
    numCratesToGet = 0;
    stream.WriteInt(playerState);
    // For other states the record is the state number alone, so a walk or a wave is not resumed
    // after loading.
    if (!SavesPosition(playerState)) return;
    stream.WriteFloat(sx);
    stream.WriteFloat(sy);
    stream.WriteInt(mx);
    stream.WriteInt(my);
    stream.WriteInt(readyForNewAction);
    stream.WriteInt(caldronObjects);
    stream.WriteInt(forceAngleMod);
    std::optional<TAnimationRecord> record;
    if (currentAnim) record = ToRecord(currentAnim->admin);
    WriteAnimationRecord(stream, record);
}

void TPlayer::Load(plat::ByteReader& stream) {
    numCratesToGet = 0;
    int state = 0;
    float x = 0, y = 0;
    int column = 0, row = 0, ready = 0, pair = 0, angleMod = 0;
    std::optional<TAnimationRecord> record;
    // The record is read into locals before the farmer's position or state is touched, so a bad
    // one throws and leaves those as they were.
    try {
        state = stream.ReadInt();
        // The state just read is dropped here, and she keeps the one she had before loading.
        if (!SavesPosition(state)) return;
        x = ReadCoordinate(stream);
        y = ReadCoordinate(stream);
        column = stream.ReadInt();
        row = stream.ReadInt();
        ready = stream.ReadInt();
        pair = stream.ReadInt();
        angleMod = stream.ReadInt();
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("farmer record ends early");
    }
    record = ReadAnimationRecord(stream);

    // From here on nothing more is read, so the members change together.
    SetState(state);
    sx = x;
    sy = y;
    mx = column;
    my = row;
    readyForNewAction = ready;
    caldronObjects = pair;
    forceAngleMod = angleMod;
    // The last choice can rely on the pecked state, because SavesPosition let just three states
    // through.
    MVAnimationPtr anim = state == playerStateStirringCaldron ? animStirringCaldron
                          : state == playerStateStealingEggs  ? animStealEggs
                                                              : animPeckedByChicken;
    if (!anim) return;
    // Set directly, because SetAnimation would reset and restart the animation instead of leaving
    // it at the saved point that FromRecord puts in.
    currentAnim = anim;
    if (record) FromRecord(*record, anim->admin);
}
