#include "farm/crates.h"

void TCrates::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TCrates::Logic() {
    CommonLogicCalls();
}

void TCrates::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TCrates::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}
