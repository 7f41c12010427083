#pragma once
// The saved state of a framework phase timer that may be absent: a presence
// flag, then the timer's fields and its phase lengths in ticks.
#include "framework/animation.h"
#include "platform/byte_stream.h"

#include <memory>
#include <optional>
#include <vector>

struct TAnimationRecord {
    // The framework timer holds at most this many phases.
    static constexpr int MAX_PHASES = 50;

    int Active = 0;
    float Counter = 0; // ticks
    int CurrentPhase = 0;
    int Cycle = 0;
    int Finished = 0;
    int LeaveActive = 0;
    int Reverse = 0;
    std::vector<float> Length; // per phase, in ticks; TotalPhases is its size

    bool operator==(const TAnimationRecord&) const = default;
};

// Writes flag 0 for an absent timer.
void WriteAnimationRecord(plat::ByteWriter& stream, const std::optional<TAnimationRecord>& animation);
// Throws TCorruptSaveGame for a record that ends early, a flag other than 0
// or 1, a phase count outside 0..MAX_PHASES, a current phase past the phases,
// a counter that is NaN or infinite, or a phase length that is negative, NaN
// or infinite.
std::optional<TAnimationRecord> ReadAnimationRecord(plat::ByteReader& stream);

// The record of a live framework timer and back: the one conversion every
// saved timer goes through.
TAnimationRecord AnimationToRecord(const TAnimation& animation);
std::shared_ptr<TAnimation> AnimationFromRecord(const TAnimationRecord& record);

// The animation-state record of a timer that may be absent (flag 0). A null
// stream writes nothing.
void WriteAnimationState(plat::ByteWriter* stream, const TAnimation* animation);
// Null for flag 0; throws TCorruptSaveGame as ReadAnimationRecord does.
std::shared_ptr<TAnimation> ReadAnimationState(plat::ByteReader& stream);
