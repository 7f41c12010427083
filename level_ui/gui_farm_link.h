#pragma once
// What the tool bar switches on the farmer and the farm play. The live link
// forwards to the running level; a test puts a recording one in its place.
#include <memory>

class TGuiFarmLink {
public:
    virtual ~TGuiFarmLink() = default;
    // The farmer's pointer modes.
    virtual void TurnOffDigMode() = 0;
    virtual void TurnOnDigMode() = 0;
    virtual void TurnOffSowMode() = 0;
    virtual void TurnOnDeleteMode() = 0;
    virtual void TurnOffDeleteMode() = 0;
    virtual void SpellModeTurnOff() = 0;
    virtual void TurnOffSpellPointer() = 0;
    virtual void ToggleSowing(int crop) = 0;
    virtual int DigPointerOn() = 0;
    virtual int SowPointerOn() = 0;
    virtual int DeletePointerOn() = 0;
    // The farm play's modes and windows.
    virtual void AbortMovedObject() = 0;
    virtual void ToggleMoveMode() = 0;
    virtual int IsMovingObjects() = 0;
    virtual void ToggleShop() = 0;
    virtual void TurnOffShop() = 0;
    virtual void SpellbookTurnOn() = 0;
    virtual void SpellbookTurnOff() = 0;
    virtual void DisableAllClouds() = 0;
    // -1 without a running level.
    virtual int FarmState() = 0;
};

// The link to GamePlay's farm play and its farmer.
std::shared_ptr<TGuiFarmLink> LiveFarmLink();
