#pragma once
// A crop plot: a dug patch on which one crop grows at a time. It is sown,
// grows while watered and free of rodents, is harvested several times into
// empty boxes and falls barren after its last harvest or when it runs dry.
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
    static constexpr float growthTimeVariance = 0.2f;
    static constexpr float lifeCounterVariance = 0.25f;
    static constexpr float waterLevelLengthVariance = 0.6f;
    // Below this water-level ratio the plot shows the need-water icon and
    // stops growing.
    static constexpr float CHECK_WATER_LEVEL_WARNING = 0.3f;
    static constexpr int objStateBeingWatered = 100;
    static constexpr int objStateWithered = 101;
    static constexpr int WateringMs = 3000;

    void Draw() override;
    void DrawSpecial() override;
    // Starts a sowing, but not while the plot is still being dug.
    void AddSpecial(int crop) override;
    int GetAppropriatePlayerAction(int mode) override;
    void Logic() override;
    int StartAction(int kind) override;
    void UpdateHarvestPosition() override;
    void ReceivedObject(int content) override;
    void Save(plat::ByteWriter& stream) override;
    // Throws TCorruptSaveGame for a record it cannot trust: one that ends
    // early, a crop number outside 0-6 or a presence flag other than 0 or 1.
    void Load(plat::ByteReader& stream) override;

    virtual void DrawNormal();
    virtual void DrawTutorialGlow();
    virtual void DrawTutorialGlowSpecial();
    virtual void LogicWithered() {}
    virtual void LogicNormal();
    virtual void LogicBeingWatered();
    virtual void FillWithWater();
    // kind 1 a new sowing (draws the lives), 2 a harvest (one life less),
    // 0 keeps the lives.
    virtual void SetPlant(int crop, int kind);
    virtual int GetGrowthTime(int crop);
    virtual int GetLifeCount(int crop);
    virtual int GetWaterLevelLength(int crop);
    virtual int CanBeInfectedByRodent() const;
    // The plants spell: the previous crop comes back ripe.
    virtual void GrowPlantFullyUp();
    virtual void MakeBroomAnimation();
    virtual void MakeSowAnimation();
    virtual void SetCorrectPlantImage();

    // Whether the dig animation still runs.
    bool IsBeingDug() const;
    bool IsWithered() const { return objState == objStateWithered; }
    // Ripe and harvestable: a growth timer at its end and no sowing running.
    bool IsRipe() const;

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
    std::weak_ptr<TMagicCloud> associatedCloud; // its cloud names this plot back
    // The cloud key a loaded record named, until the map links it.
    std::string savedCloudKey;
    int playedDiggingSound = 1;
};
