#include "farm/feather.h"

void TFeather::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TFeather::Logic() {
    CommonLogicCalls();
}

void TFeather::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TFeather::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}
