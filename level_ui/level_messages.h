#pragma once
// One-time hints shown in a level. Until the hint window is built, the checks
// raised are only recorded; the saved section has its full layout.
#include "platform/byte_stream.h"

#include <array>
#include <vector>

class TLevelMessages {
public:
    static constexpr int NumChecks = 38;

    void Init() {}
    // A map object, the shop or the spell book met a hint's condition.
    void StartEvent(int check) { raisedChecks.push_back(check); }
    // The flag of each check, then whether all have been shown.
    void Save(plat::ByteWriter& stream) const;
    void Load(plat::ByteReader& stream);

    std::array<int, NumChecks> HasShownIngameMessage{};
    int HasShownAllIngameMessages = 0;
    std::vector<int> raisedChecks; // in the order raised
};
extern TLevelMessages* LevelMessages;
