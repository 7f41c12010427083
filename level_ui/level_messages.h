#pragma once
// One-time hints shown in a level.
class TLevelMessages {
public:
    void Init() {}
};
extern TLevelMessages* LevelMessages;
