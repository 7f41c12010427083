#include "farm/animal.h"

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
