#include "farm/barn.h"

void TBarn::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TBarn::Logic() {
    CommonLogicCalls();
}

void TBarn::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TBarn::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}

void TBarn::DrawSpecial() {
    if (imageGround) imageGround->Draw(sx, sy);
}
