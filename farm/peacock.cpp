#include "farm/peacock.h"

#include "farm/farm_play.h"

void TPeacock::Draw() {
    if (image) image->Draw(sx, sy);
    CommonDrawCalls();
}

void TPeacock::Logic() {
    CommonLogicCalls();
}

void TPeacock::UpdateHarvestPosition() {
    ppy = sy + 30;
    mx = float(TFarmplay::ScreenToMapX(int(sx)));
    my = float(TFarmplay::ScreenToMapY(int(sy)));
    harvestX = sx - 20;
    harvestY = sy + 25;
}
