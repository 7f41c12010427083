#pragma once
// Spell points and the four cast spells: food and stock spiral their goods
// into the target and land 2500 ms after the click; plants and cloud act at
// once. The farm play owns one, kept from level to level.
#include "core/image_db.h"
#include "framework/animation.h"

#include <array>
#include <memory>

class TMapObject;

class TEffectImage {
public:
    float sx = 0, sy = 0;
    MVImagePtr img;
};

class TMagicAdmin {
public:
    static constexpr int spellFood = 1;
    static constexpr int spellPlants = 2;
    static constexpr int spellStock = 3;
    static constexpr int spellCloud = 4;
    static constexpr int magicStateIdle = 0;
    static constexpr int magicStateCasting = 1;
    static constexpr float spellPointsRegenerateAmount = 0.012f;
    static constexpr float spellPointsReqCloud = 0.3f;
    static constexpr float spellPointsReqFood = 0.6f;
    static constexpr float spellPointsReqStock = 0.7f;
    static constexpr float spellPointsReqPlants = 0.5f;
    static constexpr float spellPointsReqPlantsFreeMode = 0.7f;
    static constexpr int castMs = 2500;
    static constexpr int landingMs = 1000;
    static constexpr int kMaxImages = 10;

    void Init();
    int HasEnoughSpellPoints(int spell) const;
    // 0 when nothing was cast and the spell pointer must stay.
    int StartNewSpell();
    void StartNewFoodSpell();
    void StartNewStockSpell();
    void StartNewPlantsSpell();
    // 1 when a cloud was placed.
    int StartNewCloudSpell();
    void Logic();
    void LogicFood();
    void LogicStock();
    void Draw();

    // The spell's cost taken off, never below 0.
    void Pay(float cost);

    int activeSpell = 0; // armed spell 1-4, 0 none
    int magicState = magicStateIdle;
    std::shared_ptr<TAnimation> counter;
    int spellStage = 0; // 1 spiralling in, 2 landing, 0 done
    std::array<TEffectImage, kMaxImages> effectImages{};
    std::shared_ptr<TMapObject> obj; // target of the food or stock spell
    float effectX = 0, effectY = 0;
    int numImages = 5;
    int readyForNewSpell = 1;
    float spellPoints = 0; // 0..1
    // Runs one phase between two regeneration steps; none until the first.
    std::shared_ptr<TAnimation> spellPointsGeneratorCounter;
    MVAnimationPtr animPlantSpell;

private:
    void StartCasting(int images, float offsetX, float offsetY, std::initializer_list<const char*> pictures);
    void Spiral();
    // Whether the target still stands on the farm map.
    bool TargetOnMap() const;
};
