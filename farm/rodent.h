#pragma once
// A rodent raiding the crops. A small form until the rodents are built: what
// the map and the plots tell it.
class TRodent {
public:
    virtual ~TRodent() = default;
    virtual void Draw() {}
    virtual void Logic() {}
    virtual void KillSelf() { killed = 1; }
    virtual void UpdatedMapLocations() {}

    int killed = 0;
};
