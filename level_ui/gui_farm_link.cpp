/*
 * Forwards the tool bar's requests to whichever farm play and farmer exist at the moment of the
 * call. Each method looks them up again from GamePlay and keeps nothing, so the same link goes on
 * working when a level is replaced. With no target, the switches do nothing and the queries return
 * 0, except FarmState, which returns -1.
 */
#include "level_ui/gui_farm_link.h"

#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"

namespace {

// A borrowed pointer, still owned by GamePlay; use it within the call and do not store it.
TFarmplay* Farm() {
    return GamePlay ? GamePlay->farmplay.get() : nullptr;
}

TPlayer* Farmer() {
    TFarmplay* farm = Farm();
    return farm ? farm->player.get() : nullptr;
}

class TLiveFarmLink : public TGuiFarmLink {
public:
    void TurnOffDigMode() override {
        if (TPlayer* p = Farmer()) p->TurnOffDigMode();
    }
    void TurnOnDigMode() override {
        if (TPlayer* p = Farmer()) p->TurnOnDigMode();
    }
    void TurnOffSowMode() override {
        if (TPlayer* p = Farmer()) p->TurnOffSowMode();
    }
    void TurnOnDeleteMode() override {
        if (TPlayer* p = Farmer()) p->TurnOnDeleteMode();
    }
    void TurnOffDeleteMode() override {
        if (TPlayer* p = Farmer()) p->TurnOffDeleteMode();
    }
    void SpellModeTurnOff() override {
        if (TPlayer* p = Farmer()) p->SpellModeTurnOff();
    }
    void TurnOffSpellPointer() override {
        if (TPlayer* p = Farmer()) p->TurnOffSpellPointer();
    }
    void ToggleSowing(int crop) override {
        if (TPlayer* p = Farmer()) p->ToggleSowing(crop);
    }
    // 0 means either that the pointer is off or that there is no farmer.
    int DigPointerOn() override {
        TPlayer* p = Farmer();
        return p ? p->isShowingDigPointer : 0;
    }
    int SowPointerOn() override {
        TPlayer* p = Farmer();
        return p ? p->isShowingPlantPointer : 0;
    }
    int DeletePointerOn() override {
        TPlayer* p = Farmer();
        return p ? p->isShowingDeletePointer : 0;
    }
    void AbortMovedObject() override {
        if (TFarmplay* f = Farm()) f->AbortMovedObject();
    }
    void ToggleMoveMode() override {
        if (TFarmplay* f = Farm()) f->ToggleMoveMode();
    }
    int IsMovingObjects() override {
        TFarmplay* f = Farm();
        return f ? f->IsMovingObjects() : 0;
    }
    void ToggleShop() override {
        if (TFarmplay* f = Farm()) f->ToggleShop();
    }
    void TurnOffShop() override {
        if (TFarmplay* f = Farm()) f->TurnOffShop();
    }
    void SpellbookTurnOn() override {
        if (TFarmplay* f = Farm()) f->SpellbookTurnOn();
    }
    void SpellbookTurnOff() override {
        if (TFarmplay* f = Farm()) f->SpellbookTurnOff();
    }
    void DisableAllClouds() override {
        TFarmplay* f = Farm();
        // The map is tested separately, since having a farm play does not by itself prove there is
        // a map.
        if (f && f->map) f->map->DisableAllClouds();
    }
    int FarmState() override {
        TFarmplay* f = Farm();
        return f ? f->farmState : -1;
    }
};

} // namespace

// Every caller shares one link, made on the first call; the static copy keeps it alive after
// callers drop theirs.
std::shared_ptr<TGuiFarmLink> LiveFarmLink() {
    static const std::shared_ptr<TGuiFarmLink> link = std::make_shared<TLiveFarmLink>();
    return link;
}
