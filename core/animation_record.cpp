#include "core/animation_record.h"

#include "core/corrupt_save.h"

#include <cmath>

void WriteAnimationRecord(plat::ByteWriter& stream, const std::optional<TAnimationRecord>& animation) {
    if (!animation) {
        stream.WriteInt(0);
        return;
    }
    const TAnimationRecord& a = *animation;
    stream.WriteInt(1);
    stream.WriteInt(a.Active);
    stream.WriteFloat(a.Counter);
    stream.WriteInt(a.CurrentPhase);
    stream.WriteInt(a.Cycle);
    stream.WriteInt(a.Finished);
    stream.WriteInt(a.LeaveActive);
    stream.WriteInt(a.Reverse);
    stream.WriteInt(int32_t(a.Length.size()));
    for (float length : a.Length)
        stream.WriteFloat(length);
}

std::optional<TAnimationRecord> ReadAnimationRecord(plat::ByteReader& stream) {
    try {
        const int flag = stream.ReadInt();
        if (flag == 0) return std::nullopt;
        if (flag != 1) throw TCorruptSaveGame("timer record has a bad presence flag");
        TAnimationRecord a;
        a.Active = stream.ReadInt();
        a.Counter = stream.ReadFloat();
        a.CurrentPhase = stream.ReadInt();
        a.Cycle = stream.ReadInt();
        a.Finished = stream.ReadInt();
        a.LeaveActive = stream.ReadInt();
        a.Reverse = stream.ReadInt();
        const int phases = stream.ReadInt();
        if (phases < 0 || phases > TAnimationRecord::MAX_PHASES)
            throw TCorruptSaveGame("timer record has a bad phase count");
        if (a.CurrentPhase < 0 || a.CurrentPhase > phases)
            throw TCorruptSaveGame("timer record has a bad current phase");
        if (!std::isfinite(a.Counter)) throw TCorruptSaveGame("timer record has a bad counter");
        a.Length.reserve(size_t(phases));
        for (int i = 0; i < phases; ++i) {
            const float length = stream.ReadFloat();
            if (!std::isfinite(length) || length < 0)
                throw TCorruptSaveGame("timer record has a bad phase length");
            a.Length.push_back(length);
        }
        return a;
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("timer record ends early");
    }
}
