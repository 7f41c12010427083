#pragma once
// A crop plot: a dug patch on which one crop grows at a time.
#include "farm/map_object.h"

#include <array>
#include <memory>

class TMagicCloud;
class TRodent;

constexpr int plantFlower = 1;
constexpr int plantOrange = 2;
constexpr int plantWheat = 3;
constexpr int plantCorn = 4;
constexpr int plantStrawberry = 5;
constexpr int plantWatermelon = 6;

class TSoil : public TMapObject {
public:
    void Draw() override;
    void DrawSpecial() override;
    // Starts a sowing, but not while the plot is still being dug.
    void AddSpecial(int crop) override;
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    void Save(plat::ByteWriter& stream) override;
    void Load(plat::ByteReader& stream) override;
    virtual void SetPlant(int crop, int kind);
    // Whether the dig animation still runs.
    bool IsBeingDug() const;
    virtual int CanBeInfectedByRodent() const;

    int plant = 0;
    MVImagePtr plantImage;
    std::shared_ptr<TAnimation> growth;
    int life = 0;
    std::array<std::array<MVImagePtr, 4>, 7> plantImages{};
    MVAnimationPtr digAnim;
    MVAnimationPtr sowAnim;
    MVAnimationPtr broomAnim;
    int harvestStage = 0;
    int associatedContainer = -1;
    std::shared_ptr<TRodent> rodent;
    std::shared_ptr<TAnimation> waterCounter;
    std::shared_ptr<TAnimation> waterLevel;
    int previousPlant = 0;
    int ShouldPlaySound = 1;
    std::shared_ptr<TMagicCloud> associatedCloud;
    int playedDiggingSound = 1;
};
