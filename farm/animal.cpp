#include "farm/animal.h"

#include "core/image_catalogue.h"
#include "platform/graphics.h"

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

void TAnimal::StartHeartAnimation(int x, int y) {
    heartAnimation = std::make_shared<TLinePosition>();
    // It rises 50 pixels in the first second and is gone six seconds later.
    heartAnimation->Start(float(x), float(y), float(x), float(y - 50), 1000, 6000, 0, 0, 0, 0);
}

void TAnimal::LogicHeartAnimation() {
    if (!heartAnimation) return;
    heartAnimation->Manage();
    if (heartAnimation->IsFinished()) heartAnimation.reset();
}

void TAnimal::DrawHeartAnimation() {
    if (!heartAnimation || !heartAnimation->Animation || heartAnimation->Animation->CurrentPhase != 0) return;
    if (!GameImages || !GameImages->heart) return;
    const float before = plat::GetAlpha();
    const float p = heartAnimation->Animation->GetRatioInv();
    if (p > 0.5f) plat::SetAlpha(1.0f - (p - 0.5f) * 2.0f);
    GameImages->heart->Draw(heartAnimation->GetCurrentX(0), heartAnimation->GetCurrentY(0));
    plat::SetAlpha(before);
}
