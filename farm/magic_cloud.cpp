#include "farm/magic_cloud.h"

void TMagicCloud::Draw() {
    if (image) image->Draw(drawX, drawY);
    CommonDrawCalls();
}

void TMagicCloud::Logic() {
    CommonLogicCalls();
}

void TMagicCloud::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TMagicCloud::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}

void TMagicCloud::RestorePreviousPosition() {
    TMapObject::RestorePreviousPosition();
    drawX = sx;
    drawY = sy;
}

void TMagicCloud::SetAnimation(const MVAnimationPtr& animation) {
    currentAnim = animation;
}

void TMagicCloud::UpdateDrawPosition(float x, float y) {
    drawX = x;
    drawY = y;
}
