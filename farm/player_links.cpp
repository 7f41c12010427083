/*
 * Answers small questions about farm objects for the farmer and her queue, and passes their
 * requests on to the pointer, tool bar and shop. The questions are answered by dynamic casts, so
 * an object of another kind counts as "no" or "none" and not as an error. The last pointer name
 * asked for is kept in one function-local string that both pointer setters write. Button and shop
 * calls go to a hook first when one is set, and then skip the real interface.
 */
#include "farm/player_links.h"

#include "core/ui_helpers.h"
#include "farm/animal.h"
#include "farm/chicken.h"
#include "farm/container.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "farm/soil.h"
#include "framework/game.h"
#include "framework/image_load.h"
#include "level_ui/game_gui.h"

namespace {
std::string& PointerName() {
    static std::string name = "pointer";
    return name;
}
} // namespace

TFarmerUiHooks& FarmerUiHooks() {
    static TFarmerUiHooks hooks;
    return hooks;
}

// The links are plain pointers that own nothing, so they dangle once the farm play replaces the
// map, container or farmer, until this runs again.
void LinkFarmer(TFarmplay& farmplay) {
    TContainer* container = farmplay.container.get();
    if (container) {
        container->map = farmplay.map.get();
        container->player = farmplay.player.get();
    }
    if (farmplay.player) farmplay.player->Link(farmplay.map.get(), container, &farmplay);
}

std::shared_ptr<TRodent> PlotRodent(TMapObject* plot) {
    auto* soil = dynamic_cast<TSoil*>(plot);
    return soil ? soil->rodent : nullptr;
}

bool PlotIsBeingDug(const TMapObject& plot) {
    const auto* soil = dynamic_cast<const TSoil*>(&plot);
    return soil && soil->IsBeingDug();
}

bool PeacockNeedsWater(const TMapObject& peacock) {
    const auto* animal = dynamic_cast<const TAnimal*>(&peacock);
    return animal && animal->animalState == TAnimal::animalStateNeedWater;
}

bool ChickenFeedingAreaUnderPointer(const TMapObject& chicken) {
    const auto* coop = dynamic_cast<const TChicken*>(&chicken);
    return coop && coop->mouseIsAboveFeedingArea;
}

bool ScreenshotBeingTaken() {
    return GameGUI && GameGUI->takeTheScreenshot;
}

// The name is stored before the early returns, so CurrentPointerName gives the latest request even
// without a game or a catalogue entry. A picture not yet in memory is loaded here on first use.
void SetPointerPicture(const std::string& name) {
    PointerName() = name;
    if (!Game) return;
    MVImagePtr entry = FindImage(name);
    if (!entry) return;
    if (!entry->image && ImageDB) ImageDB->Load(*entry);
    if (entry->image && entry->image->image) Game->Mouse.image = entry->image->image;
}

void LoadPointer(const std::string& name) {
    PointerName() = name;
    if (!Game) return;
    Game->Mouse.image = LoadImageOrFail(Game->ImagePath + name + ".png");
}

const std::string& CurrentPointerName() {
    return PointerName();
}

void SetToolButton(const std::string& button, int on) {
    if (FarmerUiHooks().setToolButton) {
        FarmerUiHooks().setToolButton(button, on);
        return;
    }
    if (!GameGUI || !GameGUI->MainMenu) return;
    if (TButtonPtr b = GameGUI->MainMenu->FindButton(button))
        SetOnOffButtonImages(*GameGUI->MainMenu, *b, on);
}

void HideShop() {
    if (FarmerUiHooks().hideShop) {
        FarmerUiHooks().hideShop();
        return;
    }
    if (GamePlay) GamePlay->FarmShop.Hide();
}

// Does nothing outside move mode, so callers need not check. The state changes first, so the
// button gets the answer that holds after the mode has ended.
void LeaveMoveMode(TFarmplay* farmplay) {
    if (!farmplay || farmplay->farmState != TFarmplay::farmStateMovingObjects) return;
    farmplay->farmState = TFarmplay::farmStatePlaying;
    SetToolButton("move", farmplay->IsMovingObjects());
}
