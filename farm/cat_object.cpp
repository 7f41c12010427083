#include "farm/cat_object.h"

void TCatObject::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TCatObject::Logic() {
    CommonLogicCalls();
}

void TCatObject::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TCatObject::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}

void TCatObject::SetAnimation(const MVAnimationPtr& animation) {
    currentAnim = animation;
}
