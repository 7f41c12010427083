#pragma once
// A rodent raiding the crops. A small form until the rodents are built: what
// the map and the plots tell it.
class TRodent {
public:
    static constexpr int rodentStateIdle = 1; // eating in a plot
    virtual ~TRodent() = default;
    virtual void Draw() {}
    virtual void Logic() {}
    virtual void KillSelf() { killed = 1; }
    virtual void UpdatedMapLocations() {}
    // Scared off by the broom.
    virtual void SetRunOffScreenState() { rodentState = rodentStateRunOff; }

    static constexpr int rodentStateRunOff = 3;
    int killed = 0;
    int rodentState = 0;
    float sx = 0, sy = 0;
};
