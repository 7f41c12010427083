#include "farm/soil.h"

void TSoil::Draw() {
    if (plantImage) plantImage->Draw(sx, sy);
    CommonDrawCalls();
}

void TSoil::Logic() {
    if (digAnim) digAnim->Logic();
    CommonLogicCalls();
}

void TSoil::Save(plat::ByteWriter& stream) {
    SaveCommon(stream);
}

void TSoil::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
}

void TSoil::DrawSpecial() {
    if (IsBeingDug())
        digAnim->Draw(sx, sy);
    else if (image)
        image->Draw(sx, sy);
}

void TSoil::AddSpecial(int crop) {
    if (plant != 0 || IsBeingDug()) return;
    plant = previousPlant = crop;
    objState = 0;
}

int TSoil::GetAppropriatePlayerAction(int mode) {
    return mode == 1 && plant == 0 ? 6 : 0;
}

void TSoil::SetPlant(int crop, int /*kind*/) {
    plant = crop;
    if (crop != 0) previousPlant = crop;
    plantImage = crop >= 1 && crop <= 6 ? plantImages[size_t(crop)][3] : nullptr;
}

bool TSoil::IsBeingDug() const {
    return digAnim && digAnim->admin.Active;
}

int TSoil::CanBeInfectedByRodent() const {
    return plant != 0 ? 1 : 0;
}
