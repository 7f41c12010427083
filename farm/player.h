#pragma once
// The farmer. A small form until she is built: her pointer modes, her click
// queue and the calls the farm play makes on her.
#include "farm/click_queue.h"
#include "platform/byte_stream.h"

#include <memory>
#include <string>
#include <vector>

class TPlayer {
public:
    TPlayer() : queue(std::make_shared<MVQueue>()) {}
    virtual ~TPlayer() = default;
    void Init() { queue->Init(); }
    void Logic() {}
    virtual void Draw();
    void SetPositionAsBarn() { calls.push_back("SetPositionAsBarn"); }
    void StartEntranceState() { calls.push_back("StartEntranceState"); }

    void ToggleDigMode();
    void TurnOffDigMode();
    // crop 0 ends sow mode.
    void ToggleSowing(int crop);
    void SpellModeTurnOff();
    void TurnOnDeleteMode();
    void TurnOffDeleteMode();

    void Save(plat::ByteWriter*) {}
    void Load(plat::ByteReader*) {}

    int isShowingDigPointer = 0;
    int isShowingPlantPointer = 0; // the crop number, 0 for none
    int isShowingSpellPointer = 0;
    int isShowingDeletePointer = 0;
    std::shared_ptr<MVQueue> queue;
    float sx = 0, sy = 0;
    int mx = 0, my = 0;            // her tile
    std::vector<TVector> walkPath; // screen points still to walk through

    // What the stand-in was asked, for the tests of its callers.
    std::vector<std::string> calls;
};
