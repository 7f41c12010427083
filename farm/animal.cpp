/*
 * Holds what the farm animals share: drawing, logic, the heart that rises after a feeding and the
 * saved record. Save and Load run the common map-object part first and the animal part second, and
 * both sides must keep the same field order, as the animal part carries no field names. The saved
 * helpers reject bad values by throwing TCorruptSaveGame.
 */
#include "farm/animal.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/image_catalogue.h"
#include "platform/graphics.h"

#include <cmath>

namespace saved {

float Float(plat::ByteReader& stream) {
    const float v = stream.ReadFloat();
    // The finite test is needed separately: NaN compares false with the limit and would slip
    // through.
    if (!std::isfinite(v) || std::fabs(v) > TMapObject::MaxSavedCoordinate)
        throw TCorruptSaveGame("saved number is not finite or out of range");
    return v;
}

int Flag(plat::ByteReader& stream) {
    return IntIn(stream, 0, 1, "flag");
}

int IntIn(plat::ByteReader& stream, int lo, int hi, const char* what) {
    const int v = stream.ReadInt();
    if (v < lo || v > hi) throw TCorruptSaveGame(std::string("saved ") + what + " out of range");
    return v;
}

} // namespace saved

void TAnimal::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TAnimal::Logic() {
    CommonLogicCalls();
}

void TAnimal::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
    SaveAnimal(stream);
}

void TAnimal::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    LoadAnimal(stream);
}

void TAnimal::StartHeartAnimation(int x, int y) {
    heartAnimation = std::make_shared<TLinePosition>();
    // Ends straight above the start: from y 300 the heart rises to 250.
    heartAnimation->Start(float(x), float(y), float(x), float(y - ANIMATION_HEART_FLOAT_OFFSETY),
                          ANIMATION_HEART_FLOAT_LENGTH, ANIMATION_HEART_FLOAT_WAITLENGTH, 0, 0, 0, 0);
}

void TAnimal::LogicHeartAnimation() {
    if (!heartAnimation) return;
    heartAnimation->Manage();
    if (heartAnimation->IsFinished()) heartAnimation.reset();
}

void TAnimal::DrawHeartAnimation() {
    if (!heartAnimation || !heartAnimation->Animation || !GameImages || !GameImages->heart) return;
    const TAnimation& timer = *heartAnimation->Animation;
    // Drawn in phase 0 alone; in later phases the object still exists but shows nothing.
    if (!timer.Active || timer.CurrentPhase != 0) return;
    const float old = plat::GetAlpha();
    const float progress = timer.GetRatioInv();
    // The first half keeps the current alpha, then the heart fades: progress 0.75 gives alpha 0.5
    // and 1 gives 0.
    if (progress > 0.5f) plat::SetAlpha(1.0f - (progress - 0.5f) * 2.0f);
    GameImages->heart->Draw(heartAnimation->GetCurrentX(0), heartAnimation->GetCurrentY(0));
    plat::SetAlpha(old);
}

void TAnimal::SaveAnimal(plat::ByteWriter& stream) {
    stream.WriteInt(animalState);
    WriteAnimationState(&stream, productionCounter.get());
    WriteAnimationState(&stream, eatCounter.get());
    stream.WriteFloat(idleCounter);
    stream.WriteFloat(finishedSupplyX);
    stream.WriteFloat(finishedSupplyY);
    stream.WriteFloat(float(currentlyEaten));
    WriteAnimationState(&stream, waterCounter.get());
}

// Reads and checks the whole part before the first assignment, so a bad record leaves these fields
// as they were.
void TAnimal::LoadAnimal(plat::ByteReader& stream) {
    const int state = stream.ReadInt();
    if (!StateIsValid(state)) throw TCorruptSaveGame("saved animal state out of range");
    auto production = ReadAnimationState(stream);
    auto eat = ReadAnimationState(stream);
    const float idle = saved::Float(stream);
    const float fx = saved::Float(stream), fy = saved::Float(stream);
    const float eaten = stream.ReadFloat();
    // A hen that has eaten her three walks to the nest with all three
    // counted until she lays; a cow or sheep counts back to 0 at its third.
    const bool hen = objType == objTypeChicken;
    if (!std::isfinite(eaten) || eaten < 0 || (hen ? eaten > 3 : eaten >= 3))
        throw TCorruptSaveGame("saved eaten count out of range");
    auto water = ReadAnimationState(stream);
    // finishedSupply is not read here, so it must already hold its loaded value when this runs.
    if (finishedSupply < 0 || finishedSupply > 1) throw TCorruptSaveGame("saved product count out of range");
    animalState = state;
    productionCounter = production;
    eatCounter = eat;
    idleCounter = idle;
    finishedSupplyX = fx;
    finishedSupplyY = fy;
    currentlyEaten = int(eaten);
    // A record without a water timer gets a fresh one, so waterCounter is not null after a load;
    // the other two timers may be.
    waterCounter = water ? water : std::make_shared<TAnimation>();
}
