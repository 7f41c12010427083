#include "farm/well.h"

void TWell::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TWell::Logic() {
    CommonLogicCalls();
}

void TWell::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TWell::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}
