#include "farm/animal.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/image_catalogue.h"
#include "platform/graphics.h"

#include <cmath>

void TAnimal::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TAnimal::Logic() {
    CommonLogicCalls();
}

void TAnimal::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TAnimal::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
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

void TAnimal::LoadAnimal(plat::ByteReader& stream) {
    const int state = stream.ReadInt();
    auto production = ReadAnimationState(stream);
    auto eat = ReadAnimationState(stream);
    const float idle = stream.ReadFloat(), fx = stream.ReadFloat(), fy = stream.ReadFloat();
    const float eaten = stream.ReadFloat();
    auto water = ReadAnimationState(stream);
    for (float v : {idle, fx, fy, eaten})
        if (!std::isfinite(v) || std::fabs(v) > MaxSavedCoordinate)
            throw TCorruptSaveGame("animal record holds a bad number");
    animalState = state;
    productionCounter = production;
    eatCounter = eat;
    idleCounter = idle;
    finishedSupplyX = fx;
    finishedSupplyY = fy;
    currentlyEaten = int(eaten);
    waterCounter = water ? water : std::make_shared<TAnimation>();
}

void TAnimal::StartHeartAnimation(int x, int y) {
    heartAnimation = std::make_shared<TLinePosition>();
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
    if (!timer.Active || timer.CurrentPhase != 0) return;
    const float progress = timer.GetRatioInv();
    const float alpha = plat::GetAlpha();
    if (progress > 0.5f) plat::SetAlpha(1.0f - (progress - 0.5f) * 2.0f);
    GameImages->heart->Draw(heartAnimation->GetCurrentX(0), heartAnimation->GetCurrentY(0));
    plat::SetAlpha(alpha);
}
