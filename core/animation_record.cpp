/*
 * Converts a framework phase timer to a plain record and the record to bytes, and back. Saving
 * runs from the live timer through AnimationToRecord into WriteAnimationRecord. Loading runs the
 * other way, and ReadAnimationRecord checks the values before a timer is built from them. The
 * stream holds bare values without names, so the writer and the reader must keep exactly the same
 * field order.
 */
#include "core/animation_record.h"

#include "core/corrupt_save.h"

#include <algorithm>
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
    // The count goes ahead of the lengths so the reader knows how many floats follow. Length must
    // stay within MAX_PHASES, because the reader refuses a larger count.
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
        // Tested before the reserve and the loop: a negative count would turn into a huge size_t,
        // and a damaged large one would ask for needless memory.
        if (phases < 0 || phases > TAnimationRecord::MAX_PHASES)
            throw TCorruptSaveGame("timer record has a bad phase count");
        // A current phase equal to the count is accepted: with 3 phases, 3 means the timer has run
        // past phase 2, its last.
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

TAnimationRecord AnimationToRecord(const TAnimation& animation) {
    TAnimationRecord r;
    r.Active = animation.Active;
    r.Counter = animation.Counter;
    r.CurrentPhase = animation.CurrentPhase;
    r.Cycle = animation.Cycle;
    r.Finished = animation.Finished;
    r.LeaveActive = animation.LeaveActive;
    r.Reverse = animation.Reverse;
    // The count becomes an iterator offset below, so it is forced into range first: 60 copies 50
    // lengths, and -1 copies none.
    const int phases = std::clamp(animation.TotalPhases, 0, TAnimationRecord::MAX_PHASES);
    r.Length.assign(animation.Length.begin(), animation.Length.begin() + phases);
    return r;
}

std::shared_ptr<TAnimation> AnimationFromRecord(const TAnimationRecord& record) {
    auto a = std::make_shared<TAnimation>();
    a->Active = record.Active;
    a->Counter = record.Counter;
    a->Cycle = record.Cycle;
    a->Finished = record.Finished;
    a->LeaveActive = record.LeaveActive;
    a->Reverse = record.Reverse;
    // The shorter of the two lengths wins, so the copy stays inside both arrays. It is set before
    // CurrentPhase, whose clamp depends on it: 3 phases with a saved phase of 3 gives 2, and no
    // phases gives 0.
    a->TotalPhases = int(std::min(record.Length.size(), a->Length.size()));
    for (int i = 0; i < a->TotalPhases; ++i)
        a->Length[size_t(i)] = record.Length[size_t(i)];
    // A timer past its last phase holds its end.
    a->CurrentPhase = std::clamp(record.CurrentPhase, 0, std::max(a->TotalPhases - 1, 0));
    return a;
}

void WriteAnimationState(plat::ByteWriter* stream, const TAnimation* animation) {
    if (!stream) return;
    if (!animation)
        WriteAnimationRecord(*stream, std::nullopt);
    else
        WriteAnimationRecord(*stream, AnimationToRecord(*animation));
}

std::shared_ptr<TAnimation> ReadAnimationState(plat::ByteReader& stream) {
    auto record = ReadAnimationRecord(stream);
    if (!record) return nullptr;
    return AnimationFromRecord(*record);
}
