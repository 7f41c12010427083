#pragma once
// One-time hints and start messages shown in a level's hint window. A small
// form until they are built: the checks raised are recorded, and the saved
// section has its full layout.
#include "platform/byte_stream.h"

#include <array>
#include <memory>
#include <vector>

class TMessageWindow {
public:
    // Back to playing (or to the spell book when it is open).
    void Hide();
    int Active = 0;
};

class TLevelMessages {
public:
    static constexpr int NumChecks = 38;

    void Init() {}
    void Logic() {}
    void Draw() {}
    void CheckStartupMessage() { ++startupMessages; }
    // A map object, the shop or the spell book met a hint's condition.
    void StartEvent(int check) { events.push_back(check); }
    // The flag of each check, then whether all have been shown. A null
    // stream writes or reads nothing.
    void Save(plat::ByteWriter* stream) const;
    void Load(plat::ByteReader* stream);

    std::shared_ptr<TMessageWindow> MessageWindow; // made on first use
    int startupMessages = 0;
    std::vector<int> events; // the checks raised, in order
    std::array<int, NumChecks> HasShownIngameMessage{};
    int HasShownAllIngameMessages = 0;
};
extern TLevelMessages* LevelMessages;
