#include "farm/broom.h"

void TBroom::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TBroom::Logic() {
    CommonLogicCalls();
}

void TBroom::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TBroom::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}
