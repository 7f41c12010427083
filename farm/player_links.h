#pragma once
// What the farmer and her queue ask of the objects' own kinds and of the
// level interface: the crop plot's rodent and dig, the peacock's thirst, the
// chicken's feeding area, the pointer pictures, the tool bar's buttons and
// the shop. Buttons go to the tool bar and the shop is the game play's; a
// test may set the hooks to watch them instead.
#include <functional>
#include <memory>
#include <string>

class TFarmplay;
class TMapObject;
class TRodent;

struct TFarmerUiHooks {
    // Shows the tool-bar button (by its image name) on or off.
    std::function<void(const std::string& button, int on)> setToolButton;
    std::function<void()> hideShop;
};
TFarmerUiHooks& FarmerUiHooks();

// Ties the farm play's farmer, container and map together (after each of
// them is made or loaded anew).
void LinkFarmer(TFarmplay& farmplay);

// The rodent eating in a crop plot, or none.
std::shared_ptr<TRodent> PlotRodent(TMapObject* plot);
// A crop plot whose dig animation still runs.
bool PlotIsBeingDug(const TMapObject& plot);
// A peacock (or any animal) that waits for water.
bool PeacockNeedsWater(const TMapObject& peacock);
// The pointer lies over the coop's feeding half.
bool ChickenFeedingAreaUnderPointer(const TMapObject& chicken);
// The level interface is taking a screenshot (queue marks stay out of it).
bool ScreenshotBeingTaken();

// The pointer shows the catalogue picture of that name.
void SetPointerPicture(const std::string& name);
// The pointer loads its picture from the image folder ("pointer" is the
// normal one).
void LoadPointer(const std::string& name);
// The name of the picture the pointer shows since the last of the two.
const std::string& CurrentPointerName();
void SetToolButton(const std::string& button, int on);
void HideShop();
// Move mode ends: the farm plays again and the move button shows it.
void LeaveMoveMode(TFarmplay* farmplay);
