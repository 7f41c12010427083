#include "farm/maker.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"

#include <cmath>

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

void TMaker::SaveMaker(plat::ByteWriter& stream) {
    stream.WriteInt(makerState);
    WriteAnimationState(&stream, productionCounter.get());
    WriteAnimationState(&stream, powderCounter.get());
    stream.WriteFloat(finishedSupplyX);
    stream.WriteFloat(finishedSupplyY);
    stream.WriteInt(playedShutdownSound);
}

void TMaker::LoadMaker(plat::ByteReader& stream) {
    const int state = stream.ReadInt();
    auto production = ReadAnimationState(stream);
    auto powder = ReadAnimationState(stream);
    const float fx = stream.ReadFloat(), fy = stream.ReadFloat();
    const int shutdown = stream.ReadInt();
    for (float v : {fx, fy})
        if (!std::isfinite(v) || std::fabs(v) > MaxSavedCoordinate)
            throw TCorruptSaveGame("maker record holds a bad position");
    makerState = state;
    productionCounter = production;
    powderCounter = powder;
    finishedSupplyX = fx;
    finishedSupplyY = fy;
    playedShutdownSound = shutdown;
}
