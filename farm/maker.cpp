#include "farm/maker.h"

void TMaker::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TMaker::Logic() {
    CommonLogicCalls();
}

void TMaker::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TMaker::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}
