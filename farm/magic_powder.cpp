#include "farm/magic_powder.h"

void TMagicPowder::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TMagicPowder::Logic() {
    CommonLogicCalls();
}

void TMagicPowder::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TMagicPowder::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}
