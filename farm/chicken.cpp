/*
 * Runs a coop where corn is delivered on the right and eggs are collected on the left. Logic
 * dispatches on animalState, and while idle the chicken walks to currentWalkGoal, whose arrival
 * picks the next state: bowl to eating, nest to laying, farmer to pecking. A full meal of
 * cornPerEggs portions leads to the nest, and eggs left lying there keep her from eating again.
 * Her position cx, cy is an offset from the coop's sx, sy, while goalX and goalY are absolute, so
 * ComputeGoals must run again whenever the coop has moved or been loaded.
 */
#include "farm/chicken.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/mouse_clicks.h"
#include "core/save_data.h"
#include "core/ui_helpers.h"
#include "farm/click_queue.h"
#include "farm/container.h"
#include "farm/dispenser.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/farm_sound.h"
#include "farm/player.h"
#include "framework/banks.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kCheckEggsLaid = 20;
constexpr int kCheckPecked = 21;

// Takes the trophy event as a member function pointer and does nothing when there is no save data
// or no trophies.
void CountTrophy(void (TTrophies::*event)()) {
    if (CurrentSaveData && CurrentSaveData->trophies) (CurrentSaveData->trophies.get()->*event)();
}
} // namespace

// --- Pointer, clicks and the farmer -------------------------------------------------

int TChicken::IsMouseAboveFinishedSupply() {
    mouseIsAboveFeedingArea = 0;
    mouseIsAboveHarvestingArea = 0;
    const TFarmplay* farm = CurrentFarmplay();
    if (!farm || !GameMouse) return 0;
    const int c = farm->mouseMapX, r = farm->mouseMapY;
    if (c < int(mx) || c >= int(mx) + tileWidth || r < int(my) || r >= int(my) + tileHeight) return 0;
    // The coop's sx divides the two sides: at or right of it is feeding, left of it is harvesting,
    // and that only while eggs lie there.
    if (float(GameMouse->x) >= sx)
        mouseIsAboveFeedingArea = 1;
    else if (finishedSupply != 0)
        mouseIsAboveHarvestingArea = 1;
    return 0;
}

// Sends the farmer to the side that was clicked and records the choice in the item.
// GetAppropriatePlayerAction reads that mark back from the head of the queue.
void TChicken::PerformSpecialOperationOnQueueItem(const std::shared_ptr<MVQueueItem>& item) {
    if (!item) return;
    if (mouseIsAboveFeedingArea) {
        item->sx = deliverX;
        item->sy = deliverY;
        item->wasMouseAboveFinishedSupply = 0;
    } else {
        item->sx = int(harvestX);
        item->sy = int(harvestY);
        item->wasMouseAboveFinishedSupply = 1;
    }
}

int TChicken::GetAppropriatePlayerAction(int /*mode*/) {
    const TPlayer* player = FarmPlayer();
    if (player && player->queue) {
        // A queued click on the nest side is about eggs, so no feeding action is offered for it,
        // even with corn in the container.
        const MVQueueItemPtr first = player->queue->GetFirstItem();
        if (first && first->wasMouseAboveFinishedSupply) return 0;
    }
    const TContainer* container = FarmContainer();
    if (container && container->HasBoxWithContents(boxQueryCorn) && supplyCorn < cornPerEggs)
        return TPlayer::playerStateStartHarvesting;
    return 0;
}

// True only when she is in the stealing state, this coop heads her queue and she stands exactly on
// the queued spot. The queued y is where her feet go, hence the subtraction of collisionModifyY.
bool TChicken::FarmerStealsHere() const {
    const TPlayer* player = FarmPlayer();
    if (!player || player->playerState != TPlayer::playerStateStealingEggs || !player->queue) return false;
    const MVQueueItemPtr first = player->queue->GetFirstItem();
    if (!first || first->objectReference.get() != this) return false;
    return player->sx == float(first->sx) && player->sy == float(first->sy - TPlayer::collisionModifyY);
}

// Kind 1 collects eggs and returns 1 even if nothing could be taken. Any other kind sends corn and
// returns 0.
int TChicken::StartAction(int kind) {
    TContainer* container = FarmContainer();
    if (kind == 1) {
        // Repeated calls are swallowed while the guard counter runs. Logic manages that counter,
        // so it runs out without further calls.
        if (gotEggsCounter && gotEggsCounter->Active) return 1;
        // No peck yet, or no sound driver: there is no channel to stop.
        if (peckSound && Game) Game->Channels.StopGameChannel(peckSound);
        peckSound = nullptr;
        // Moves one supply into the first free slot and then stops. With no free slot the eggs
        // stay on the nest.
        for (int slot = 0; container && slot < TContainer::kSlots && finishedSupply > 0; ++slot) {
            if (!container->IsSpaceFree(slot)) continue;
            container->SetNewObject(slot, float(int(finishedSupplyX)), float(int(finishedSupplyY)), 1,
                                    contentsFinishedSupply, contents2Eggs);
            if (TEffectHandler* effects = LevelEffects(); effects && container->items[size_t(slot)])
                container->items[size_t(slot)]->effect = effects->StartFlyImageTowardsContainer(
                    sx - 86, sy + 12, float(TContainer::SlotX(slot)), float(TContainer::starty),
                    GameImages ? GameImages->containerEggs : nullptr);
            finishedSupply -= 1;
            // The glow calls attention to waiting eggs, so it ends with the last supply.
            if (finishedSupply == 0) plankAnimation.reset();
            CountTrophy(&TTrophies::GotEggs);
            break;
        }
        if (!gotEggsCounter) gotEggsCounter = TAnimation::Create(float(gotEggsGuardMs));
        gotEggsCounter->Start();
        return 1;
    }
    if (!container) return 0;
    int sent = 0;
    // Sends boxes from the last slot backwards until the bowl's corn plus those sent reaches
    // cornPerEggs. If that were 3 with one portion in the bowl, two boxes would go.
    for (int slot = TContainer::kSlots - 1; slot >= 0; --slot) {
        if (sent + supplyCorn >= cornPerEggs) break;
        const TItemPtr& item = container->items[size_t(slot)];
        // Checking itemState skips corn that has a slot but is not resting in the container.
        if (!item || item->contents2 != contents2Corn || item->itemState != itemStateInContainer) continue;
        if (!container->SendItem(slot, int(sx + 75), int(sy + 27), shared_from_this(), 0)) continue;
        item->isFlyingTowardsObject = 1;
        ++sent;
    }
    return 0;
}

// Corn enters the bowl here, on landing, and not when StartAction sends it.
void TChicken::ReceivedObject(int content) {
    if (content != contents2Corn) return;
    FillOneSupply();
    TFarmMap* map = FarmMap();
    // The counter belongs to the map, so several portions landing within 500 ms make one sound
    // instead of a burst.
    if (!map || !map->landOnMakerSoundCounter || !map->landOnMakerSoundCounter->Active) {
        PlayFarmSound("landonmaker");
        if (map) {
            if (!map->landOnMakerSoundCounter) map->landOnMakerSoundCounter = TAnimation::Create(500);
            map->landOnMakerSoundCounter->Start();
        }
    }
    if (!heartAnimation) StartHeartAnimation(int(cx + sx), int(cy + sy - 20));
}

// The cap holds supplyCorn at cornPerEggs, so a portion landing in a full bowl adds nothing.
void TChicken::FillOneSupply() {
    if (supplyCorn < cornPerEggs) ++supplyCorn;
}

// Derives the stand and supply points from the coop's position and must run after each move. With
// sx at 500, harvestX is 373, deliverX is 628 and finishedSupplyX is 440.
void TChicken::UpdateHarvestPosition() {
    harvestX = sx - 127;
    harvestY = sy + 25;
    deliverX = int(sx + 128);
    deliverY = int(sy);
    finishedSupplyX = sx - 60;
    finishedSupplyY = sy;
    // She follows the coop to where her walk to the moved nest side would
    // end, so the chicken still finds her there.
    if (TPlayer* player = FarmPlayer();
        player && (player->playerState == TPlayer::playerStateStealingEggs ||
                   player->playerState == TPlayer::playerStatePeckeByChicken)) {
        const MVQueueItemPtr first = player->queue ? player->queue->GetFirstItem() : nullptr;
        // Only a farmer whose first queued job is this coop is carried along; one busy at another
        // coop stays put.
        if (first && first->objectReference.get() == this) {
            player->sx = float(int(harvestX));
            player->sy = float(int(harvestY) - TPlayer::collisionModifyY);
        }
    }
    // Setting the same goal again recomputes the absolute goal positions for the new place. The
    // other states need no such step, because they return to walking through StartIdleState, which
    // does it too.
    if (animalState == animalStateIdle && currentWalkGoal >= 0) StartIdleState(currentWalkGoal);
}

// Asked only when no eatCounter exists, so the length is drawn per counter and not per portion.
int TChicken::GetEatTime() {
    return plat::Rand(4000, 6000);
}

// --- Per tick -----------------------------------------------------------------------------

void TChicken::Logic() {
    CommonLogicCalls();
    if (currentAnim) currentAnim->Logic();
    if (!gotEggsCounter) gotEggsCounter = TAnimation::Create(float(gotEggsGuardMs));
    gotEggsCounter->Manage();
    switch (animalState) {
    case animalStateIdle:
        LogicIdle();
        break;
    case animalStateEating:
        LogicEating();
        break;
    case animalStateLayingEggs:
        LogicLayingEggs();
        break;
    case animalStatePeckingPlayer:
        LogicPeckingPlayer();
        break;
    default:
        break;
    }
    // Checked after the state's own step, so a theft interrupts whatever she is doing. From the
    // nest she pecks at once, from elsewhere she first gets goalFarmer. The exclusions keep a run
    // or peck already under way from being restarted each tick.
    if (FarmerStealsHere() && animalState != animalStatePeckingPlayer &&
        !(animalState == animalStateIdle && currentWalkGoal == goalFarmer)) {
        if (animalState == animalStateLayingEggs)
            StartPeckingPlayerState();
        else
            StartIdleState(goalFarmer);
    }
    LogicHeartAnimation();
}

// The goals are indexed by walk goal and share one height, so she only walks sideways. With sx at
// 500 the x values are 420, 435, 555, 555 and 420.
void TChicken::ComputeGoals() {
    const int x = int(sx), y = int(sy);
    goalX = {x - 80, x - 65, x + 55, x + 55, x - 80};
    goalY = {y, y, y, y, y};
}

int TChicken::chickenIsAtGoal() {
    if (currentWalkGoal < 0 || currentWalkGoal > goalFarmer) return 0;
    const size_t g = size_t(currentWalkGoal);
    // Arrival means closer than 4, after which she is snapped onto the goal. For a goal at 555,
    // 552 counts and 551 does not. The window is nearly 8 wide, so a shorter step cannot jump
    // across it.
    if (!(std::fabs(cx + sx - float(goalX[g])) < 4.0f)) return 0;
    cx = float(goalX[g]) - sx;
    cy = float(goalY[g]) - sy;
    return 1;
}

// Null entries are skipped, so an animation that is not loaded never matches an empty currentAnim.
bool TChicken::ShowsAnyOf(std::initializer_list<const MVAnimationPtr*> anims) const {
    for (const MVAnimationPtr* a : anims)
        if (*a && currentAnim == *a) return true;
    return false;
}

void TChicken::LogicIdle() {
    // A goal of -1 means none has been chosen yet, and she starts with the right resting place.
    if (currentWalkGoal == -1) StartIdleState(goalRestRight);
    // Worked out afresh each tick; the end of this method sets it again if there is still nothing
    // to eat.
    isHungry = 0;
    // Reaching a resting place sends her to the other one, which gives the pacing between meals.
    if (chickenIsAtGoal()) {
        switch (currentWalkGoal) {
        case goalNest:
            StartLayingEggsState();
            break;
        case goalRestLeft:
            StartIdleState(goalRestRight);
            break;
        case goalRestRight:
            StartIdleState(goalRestLeft);
            break;
        case goalBowl:
            StartEatingState();
            break;
        case goalFarmer:
            StartPeckingPlayerState();
            break;
        default:
            break;
        }
    } else if (currentWalkGoal >= 0 && currentWalkGoal <= goalFarmer) {
        const bool left = float(goalX[size_t(currentWalkGoal)]) < cx + sx;
        // There is only a left-facing run animation, so she runs for the farmer only when the goal
        // lies to her left.
        const bool running = left && currentWalkGoal == goalFarmer;
        const MVAnimationPtr& walk = running ? animRunLeft : left ? animWalkLeft : animWalkRight;
        const MVAnimationPtr& idle = left ? animIdleLeft : animIdleRight;
        const MVAnimationPtr& idle2 = left ? animIdle2Left : animIdle2Right;
        if (running) {
            if (currentAnim != animRunLeft) SetAnimation(animRunLeft);
        } else if (left) {
            // The pause animations count as valid here, so a pause is not cut short. Only a
            // picture facing the other way, or one from another state, is replaced.
            if (!ShowsAnyOf({&animWalkLeft, &animRunLeft, &animIdleLeft, &animIdle2Left}))
                SetAnimation(animWalkLeft);
        } else if (!ShowsAnyOf({&animWalkRight, &animIdleRight, &animIdle2Right})) {
            SetAnimation(animWalkRight);
        }
        // She moves only while the walk animation is shown and active, which keeps her standing
        // still during pauses. LogicDelta scales the step to the elapsed logic time.
        if (walk && currentAnim == walk && walk->admin.Active) {
            const float step = (running ? runSpeed : walkSpeed) * LogicDelta;
            cx += left ? -step : step;
        } else if (currentAnim == walk || !walk) {
            // The walk's steps are over: a pause before the next ones.
            if (!ShowsAnyOf({&idle, &idle2})) {
                // Two of the outcomes are a pause and the third starts the walk again at once.
                switch (plat::Rand(1, 3)) {
                case 1:
                    SetAnimation(idle);
                    break;
                case 2:
                    SetAnimation(idle2);
                    break;
                default:
                    SetAnimation(walk);
                    break;
                }
            }
        } else if (ShowsAnyOf({&idle, &idle2}) && currentAnim && !currentAnim->admin.Active) {
            SetAnimation(walk);
            if (idle) idle->admin.Start();
            if (idle2) idle2->admin.Start();
        }
    }
    // The state is tested again because the arrival above may have changed it. With eggs on the
    // nest she neither heads for the bowl nor counts as hungry, and keeps pacing.
    if (animalState == animalStateIdle &&
        (currentWalkGoal == goalRestLeft || currentWalkGoal == goalRestRight) && finishedSupply == 0) {
        if (supplyCorn > 0)
            StartIdleState(goalBowl);
        else
            isHungry = 1;
    }
}

// An invalid goal leaves state and goal alone, though the positions are still refreshed. The
// animation is not changed here; LogicIdle picks a fitting one on its next run.
void TChicken::StartIdleState(int goal) {
    ComputeGoals();
    if (goal < 0 || goal > goalFarmer) return;
    animalState = animalStateIdle;
    idleCounter = 0;
    currentWalkGoal = goal;
}

void TChicken::StartEatingState() {
    // Eggs may still lie on the nest when she reaches the bowl, and then the meal is put off.
    if (finishedSupply != 0) {
        StartIdleState(goalRestLeft);
        return;
    }
    animalState = animalStateEating;
    SetAnimation(animEating);
    if (!eatCounter) eatCounter = TAnimation::Create(float(GetEatTime()));
    eatCounter->Start();
}

// Each run of the counter eats one portion. currentlyEaten survives when the bowl runs empty, so a
// meal can be spread over several deliveries.
void TChicken::LogicEating() {
    if (!eatCounter) eatCounter = TAnimation::Create(float(GetEatTime()));
    eatCounter->Manage();
    if (eatCounter->Active) return;
    eatCounter->Start();
    if (supplyCorn > 0) --supplyCorn;
    ++currentlyEaten;
    // A full meal is tested first, so the last portion sends her to the nest even if it emptied
    // the bowl.
    if (currentlyEaten >= cornPerEggs)
        StartIdleState(goalNest);
    else if (supplyCorn == 0 || finishedSupply != 0)
        StartIdleState(goalRestLeft);
}

void TChicken::StartLayingEggsState() {
    if (finishedSupply != 0) {
        StartIdleState(goalRestRight);
        return;
    }
    // Cleared when laying begins, not when the eggs appear, so the supply sign already asks for
    // the next meal while she sits.
    currentlyEaten = 0;
    animalState = animalStateLayingEggs;
    SetAnimation(animLayingEggs);
    // An existing counter is kept as it is. LogicLayingEggs restarts it whenever it runs out, and
    // Load may have brought one back partly run.
    if (!hatchCounter) {
        hatchCounter = TAnimation::Create(float(hatchTimeMs));
        hatchCounter->Start();
    }
}

void TChicken::LogicLayingEggs() {
    // A save can hold the laying state without a hatch counter, so one is made here if needed.
    if (!hatchCounter) {
        hatchCounter = TAnimation::Create(float(hatchTimeMs));
        hatchCounter->Start();
    }
    hatchCounter->Manage();
    if (hatchCounter->Active) return;
    hatchCounter->Start();
    // Keeps the supply at one at most, which is also the upper limit Load accepts.
    if (finishedSupply == 0) {
        finishedSupply = 1;
        StartPlankAnimation();
    }
    StartIdleState(goalRestRight);
    PlayFarmSound("objChickenFood");
    RaiseLevelMessage(kCheckEggsLaid);
}

void TChicken::StartPeckingPlayerState() {
    // The farmer may have left while the chicken was running to her, and then there is nobody to
    // peck.
    if (!FarmerStealsHere()) {
        StartIdleState(goalRestRight);
        return;
    }
    animalState = animalStatePeckingPlayer;
    SetAnimation(animPeckingPlayer);
    PlayFarmSound("peckedbychicken");
    // Remembers the playing sound so that StartAction can stop it when the eggs are taken. It
    // stays null without a game, a sound bank or the sound itself.
    peckSound = nullptr;
    if (Game && SoundBank)
        if (TGameSoundPtr sound = SoundBank->Find("peckedbychicken"))
            peckSound = Game->Channels.PlayGameSound(sound, nullptr, 1.0f);
    RaiseLevelMessage(kCheckPecked);
}

// The length of the animation is the length of this state. A chicken that had finished her meal
// but not yet begun to lay goes on to the nest; otherwise she returns to resting.
void TChicken::LogicPeckingPlayer() {
    if (!animPeckingPlayer || !animPeckingPlayer->admin.Active) {
        StartIdleState(currentlyEaten >= cornPerEggs ? goalNest : goalRestRight);
        return;
    }
    // The peck lands only in the second half of her animation, and only while the farmer is still
    // stealing here. The farmer's own animation must also be more than a fifth through.
    if (animPeckingPlayer->admin.GetRatio() <= 0.5f || !FarmerStealsHere()) return;
    TPlayer* player = FarmPlayer();
    if (player && player->currentAnim && player->currentAnim->admin.GetRatio() > 0.2f)
        player->StartPeckedByChicken();
}

// Restarts the timer even for the animation already shown, so callers that run each tick check
// first what is on screen.
void TChicken::SetAnimation(const MVAnimationPtr& animation) {
    currentAnim = animation;
    if (currentAnim) currentAnim->admin.Start();
}

// --- Drawing ----------------------------------------------------------------------------

void TChicken::Draw() {
    CommonDrawCalls();
    const float X = sx, Y = sy + 12;
    const TFarmplay* farm = CurrentFarmplay();
    const bool highlighted = farm && farm->highlightedObject.get() == this;
    const bool pointerRight = GameMouse && float(GameMouse->x) >= X;
    if (imgCoop1) imgCoop1->Draw(X, Y);
    // There are four bowl images, while Load accepts up to 6 portions, so the index has to be
    // clamped.
    const MVImagePtr& bowl = imgBowl[size_t(std::clamp(supplyCorn, 0, 3))];
    if (bowl) {
        bowl->Draw(X + 75, Y + 15);
        if (highlighted && pointerRight) {
            // Drawing the bowl a second time with light blending brightens it under the pointer.
            // Colour and blend mode must be put back, since later drawing relies on them.
            plat::SetBlend(plat::Blend::Light);
            plat::SetColor(128, 128, 128);
            bowl->Draw(X + 75, Y + 15);
            plat::SetColor(255, 255, 255);
            plat::SetBlend(plat::Blend::Alpha);
        }
    }
    DrawPlank(X, Y);
    if (currentAnim) {
        // The right-facing idle pictures and the laying one need their own offsets to sit in the
        // right place.
        if (currentAnim == animIdleRight || currentAnim == animIdle2Right)
            currentAnim->Draw(X + cx + 5, Y + cy - 3);
        else if (animalState == animalStateLayingEggs)
            currentAnim->Draw(X + cx, Y + cy - 10);
        else
            currentAnim->Draw(X + cx, Y + cy - 5);
    }
    if (imgCoop2) imgCoop2->Draw(X, Y);
    DrawSupplySign(X, Y);
    DrawHeartAnimation();
    DrawMaskImage(*this);
}

void TChicken::DrawPlank(float x, float y) {
    const MVImagePtr& nest = imgNest[size_t(std::clamp(finishedSupply, 0, 3))];
    if (!nest) return;
    nest->Draw(x - 82, y + 5);
    DrawPlankCode(x, y);
}

void TChicken::DrawPlankCode(float x, float y) {
    const MVImagePtr& nest = imgNest[size_t(std::clamp(finishedSupply, 0, 3))];
    const TFarmplay* farm = CurrentFarmplay();
    const bool highlighted = farm && farm->highlightedObject.get() == this;
    // Brightness of the glow, with -1 for none. The pointer takes precedence at a steady 128;
    // otherwise the two phases use opposite ratios, so the light changes one way and then back. A
    // ratio of 0.5 gives 127.
    int g = -1;
    if (highlighted && GameMouse && float(GameMouse->x) < x)
        g = 128;
    else if (plankAnimation && plankAnimation->CurrentPhase == 0)
        g = int(plankAnimation->GetRatioInv() * 255);
    else if (plankAnimation && plankAnimation->CurrentPhase == 1)
        g = int(plankAnimation->GetRatio() * 255);
    if (g < 0 || !nest) return;
    plat::SetBlend(plat::Blend::Light);
    plat::SetColor(g, g, g);
    nest->Draw(x - 82, y + 5);
    plat::SetColor(255, 255, 255);
    plat::SetBlend(plat::Blend::Alpha);
}

void TChicken::DrawSupplySign(float x, float y) {
    // Portions still missing from this meal, counting those eaten and those in the bowl. With one
    // of each, the sign shows cornPerEggs less 2, and at zero it disappears.
    const int wanted = cornPerEggs - currentlyEaten - supplyCorn;
    if (wanted <= 0 || !GameImages) return;
    const float signX = x + 50, signY = y + 10;
    plat::SetScale(0.7f, 0.7f);
    if (GameImages->supplySign) GameImages->supplySign->Draw(signX, signY);
    plat::SetScale(1, 1);
    if (GameImages->iconCorn) GameImages->iconCorn->Draw(signX - 18, signY - 6);
    if (Font16) DrawBitmapTextLine(std::to_string(wanted), signX - 1, signY - 20, *Font16, 1, 0, 1);
}

// --- Saving -------------------------------------------------------------------------------

int TChicken::GetCurrentAnimID() const {
    // The position in this table is the number stored in saves, for example 6 for animEating.
    // SetAnimFromID has to list the same order, and animIdLast may not go past the last index, 11.
    const MVAnimationPtr* table[] = {nullptr,         &animIdleLeft,      &animIdleRight, &animWalkLeft,
                                     &animWalkRight,  &animRunLeft,       &animEating,    &animHungry,
                                     &animLayingEggs, &animPeckingPlayer, &animIdle2Left, &animIdle2Right};
    if (!currentAnim) return 0;
    for (int id = 1; id <= animIdLast; ++id)
        if (*table[id] == currentAnim) return id;
    return 0;
}

void TChicken::SetAnimFromID(int id) {
    const MVAnimationPtr* table[] = {nullptr,         &animIdleLeft,      &animIdleRight, &animWalkLeft,
                                     &animWalkRight,  &animRunLeft,       &animEating,    &animHungry,
                                     &animLayingEggs, &animPeckingPlayer, &animIdle2Left, &animIdle2Right};
    // The timer is left untouched so that Load can put the saved one in its place.
    currentAnim = id >= 1 && id <= animIdLast ? *table[id] : nullptr;
}

// The order of fields is the save format and must match Load exactly. An id of 0 is followed by no
// animation timer.
void TChicken::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    SaveAnimal(stream);
    stream.WriteFloat(cx);
    stream.WriteFloat(cy);
    stream.WriteInt(supplyCorn);
    stream.WriteInt(deliverX);
    stream.WriteInt(deliverY);
    stream.WriteInt(currentWalkGoal);
    stream.WriteInt(isHungry);
    WriteAnimationState(&stream, hatchCounter.get());
    const int id = GetCurrentAnimID();
    stream.WriteInt(id);
    if (id > 0) WriteAnimationState(&stream, &currentAnim->admin);
}

// A state other than 0, 1, 101, 102, a walk goal outside -1..4, corn outside
// 0..6, eggs outside 0..1, an animation number outside the table or a number
// that is not finite or beyond MaxSavedCoordinate are a corrupt save.
void TChicken::Load(plat::ByteReader& stream) {
    try {
        LoadCommon(stream);
        LoadAnimal(stream);
        // The values read here wait in locals until the checks are through, so a bad one never
        // reaches its member.
        const float ncx = stream.ReadFloat(), ncy = stream.ReadFloat();
        const int corn = stream.ReadInt(), dx = stream.ReadInt(), dy = stream.ReadInt();
        const int goal = stream.ReadInt(), hungry = stream.ReadInt();
        std::shared_ptr<TAnimation> hatch = ReadAnimationState(stream);
        const int id = stream.ReadInt();
        // Must be checked before going on, because the id decides whether a timer follows in the
        // stream.
        if (id < 0 || id > animIdLast) throw TCorruptSaveGame("chicken animation number out of range");
        std::shared_ptr<TAnimation> timer = id > 0 ? ReadAnimationState(stream) : nullptr;
        // The state and the eggs are not read in this method, so they are checked as the two calls
        // above left them.
        if (animalState != animalStateIdle && animalState != animalStateEating &&
            animalState != animalStateLayingEggs && animalState != animalStatePeckingPlayer)
            throw TCorruptSaveGame("chicken state out of range");
        if (goal < -1 || goal > goalFarmer) throw TCorruptSaveGame("chicken walk goal out of range");
        if (corn < 0 || corn > 6) throw TCorruptSaveGame("chicken corn out of range");
        if (finishedSupply < 0 || finishedSupply > 1) throw TCorruptSaveGame("chicken eggs out of range");
        for (float v : {ncx, ncy})
            if (!std::isfinite(v) || std::fabs(v) > MaxSavedCoordinate)
                throw TCorruptSaveGame("chicken offset is not a usable number");
        if (std::abs(dx) > int(MaxSavedCoordinate) || std::abs(dy) > int(MaxSavedCoordinate))
            throw TCorruptSaveGame("chicken feeding point out of range");
        cx = ncx;
        cy = ncy;
        supplyCorn = corn;
        deliverX = dx;
        deliverY = dy;
        currentWalkGoal = goal;
        isHungry = hungry;
        hatchCounter = hatch;
        SetAnimFromID(id);
        // Comes after SetAnimFromID, which chooses the animation that receives the timer. It then
        // goes on from the saved point.
        if (currentAnim && timer) currentAnim->admin = *timer;
        // The glow is not part of this record, so it is started anew for eggs already waiting.
        if (finishedSupply > 0 && !plankAnimation) StartPlankAnimation();
        ComputeGoals();
    } catch (const plat::StreamError&) {
        // Turns a stream that runs out into the same error as a bad value, so the caller has one
        // kind of failure to handle.
        throw TCorruptSaveGame("chicken record ends early");
    }
}
