#pragma once
// One-time hints and start messages shown in a level's hint window. A small
// form until they are built.
#include "platform/byte_stream.h"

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
    void Init() {}
    void CheckStartupMessage() { ++startupMessages; }
    void StartEvent(int check) { events.push_back(check); }
    void Save(plat::ByteWriter*) {}
    void Load(plat::ByteReader*) {}

    std::shared_ptr<TMessageWindow> MessageWindow; // made on first use
    int startupMessages = 0;
    std::vector<int> events;
};
extern TLevelMessages* LevelMessages;
