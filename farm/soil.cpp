/*
 * Takes a crop plot through sowing, growth, watering, harvest and withering. AddSpecial starts the
 * sowing animation, and when Logic sees it finish, SetPlant starts the growth timer; from then on
 * LogicNormal weighs growth against the water level. Water and brooms take effect in
 * ReceivedObject, after StartAction has sent them flying. The growth ratio climbs towards 1,
 * whereas the water, dig and broom ratios fall towards 0. previousPlant outlives the crop, which
 * lets GrowPlantFullyUp bring it back.
 */
#include "farm/soil.h"

#include "core/animation_record.h"
#include "core/corrupt_save.h"
#include "core/effect_handler.h"
#include "core/game_progress.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "farm/container.h"
#include "farm/crop_growth.h"
#include "farm/farm_access.h"
#include "farm/farm_map.h"
#include "farm/farm_sound.h"
#include "farm/magic_cloud.h"
#include "farm/player.h"
#include "farm/rodent.h"

namespace {

constexpr int kDrawOffsetY = 16;

// Free mode demands water; elsewhere the progress record decides, and without a record crops grow
// dry.
bool WaterIsNeeded() {
    if (CurrentGameMode() == GameModeFree) return true;
    const TGameProgress* progress = FarmGameProgress();
    return progress && progress->soilNeedWater != 0;
}

MVImagePtr CatalogueImage(MVImagePtr TImages::*field) {
    return GameImages ? GameImages->*field : nullptr;
}

void DrawImage(const MVImagePtr& image, float x, float y) {
    if (image) image->Draw(x, y);
}

// The first image counts as a strip too, so the broom's two extra names make 3 strips for its 31
// frames. Cycle and LeaveActive at 0 let the animation run once and end, which the IsFinished
// checks in Logic rely on.
MVAnimationPtr MakeOnceAnimation(const char* first, int frames, int lengthMs,
                                 std::initializer_list<const char*> more) {
    auto anim = std::make_shared<MVAnimation>();
    anim->Init2({}, frames, lengthMs, FindImage(first), int(more.size()) + 1);
    for (const char* name : more)
        anim->AddAnimationImage(FindImage(name));
    anim->admin.Cycle = 0;
    anim->admin.LeaveActive = 0;
    return anim;
}

void WriteTimerOf(plat::ByteWriter& stream, const MVAnimationPtr& anim) {
    stream.WriteInt(anim ? 1 : 0);
    if (anim) WriteAnimationState(&stream, &anim->admin);
}

// A presence flag of the record: 0 or 1.
bool ReadFlag(plat::ByteReader& stream) {
    const int flag = stream.ReadInt();
    if (flag != 0 && flag != 1) throw TCorruptSaveGame("crop plot: bad presence flag");
    return flag == 1;
}

// 0 means no crop and 6 is the last row of plantImages, so a number that passes can be used as an
// index.
int ReadCrop(plat::ByteReader& stream) {
    const int crop = stream.ReadInt();
    if (crop < 0 || crop > 6) throw TCorruptSaveGame("crop plot: bad crop number");
    return crop;
}

// The timer of a saved animation, put into the animation's own timer.
void ReadTimerInto(plat::ByteReader& stream, MVAnimation& anim) {
    if (std::shared_ptr<TAnimation> timer = ReadAnimationState(stream)) anim.admin = *timer;
}

} // namespace

bool TSoil::IsBeingDug() const {
    return digAnim && digAnim->admin.Active;
}

bool TSoil::IsRipe() const {
    return plant != 0 && growth && !sowAnim && growth->GetRatio() >= 1.0f;
}

// The crop number is set at once, which blocks a second sowing, but its growth starts when the
// sowing animation ends. Dropping the water timer makes LogicNormal build a full one for the new
// crop.
void TSoil::AddSpecial(int crop) {
    if (plant != 0 || IsBeingDug()) return;
    plant = previousPlant = crop;
    MakeSowAnimation();
    waterLevel.reset();
    objState = 0;
}

int TSoil::GetAppropriatePlayerAction(int mode) {
    TContainer* container = FarmContainer();
    // A rodent shuts out the other actions: without a broom in the container the answer is 0, even
    // for a ripe crop.
    if (rodent) return container && container->HasBoxWithContents(boxQueryBroom) ? 13 : 0;
    if (mode == 0) {
        if (!container) return 0;
        // Tested ahead of the harvest, so a water bucket in the container wins over a ripe crop.
        if (container->HasBoxWithContents(boxQueryWaterBucket) && growth) return 10;
        // No harvest while a sowing runs: the growth timer is the last crop's.
        if (IsRipe() && container->GetEmptyBox() != -1) return 7;
        return 0;
    }
    if (mode == 1) return plant == 0 ? 6 : 0;
    return 0;
}

int TSoil::StartAction(int kind) {
    TContainer* container = FarmContainer();
    if (!container) return 0;
    if (kind == 1 || kind == 2) {
        const int wanted = kind == 1 ? contentsWater : contentsBroom;
        for (int slot = 2; slot >= 0; --slot) {
            const std::shared_ptr<TItem>& item = container->items[size_t(slot)];
            if (!item || item->contents != wanted) continue;
            if (kind == 1 && item->itemState != itemStateInContainer) continue;
            container->SendItem(slot, int(sx), int(sy), shared_from_this(), 0);
            item->isFlyingTowardsObject = 1;
            return 1;
        }
        return 0;
    }
    // From here on it is a harvest; ripeness is a precondition, tested in
    // GetAppropriatePlayerAction. The flying picture and the product must be taken before
    // SetPlant, which picks a new picture and clears plant on the last harvest.
    const int slot = container->GetEmptyBox();
    if (slot < 0 || slot > 2 || !TCropGrowth::IsCrop(plant)) return 0;
    const std::shared_ptr<TItem>& item = container->items[size_t(slot)];
    item->itemState = itemStateWaitForIncomingObject;
    TEffectHandler* effects = LevelEffects();
    std::shared_ptr<TEffect> flight =
        effects ? effects->StartFlyImageTowardsContainer(sx, sy, item->sx, item->sy, plantImage) : nullptr;
    effect = flight;
    item->effect = flight;
    item->contents2 = TCropGrowth::productOfCrop[size_t(plant)];
    SetPlant(plant, 2);
    return 1;
}

void TSoil::ReceivedObject(int content) {
    // Water that arrives while a rodent sits on the plot has no effect.
    if (!rodent && content == contentsWater) {
        if (!waterCounter) waterCounter = TAnimation::Create(WateringMs);
        waterCounter->Start();
        // A withered plot takes the bucket and only splashes.
        if (!IsWithered()) {
            // FillWithWater sets objState to 0, so the watered state has to be set after it.
            FillWithWater();
            objState = objStateBeingWatered;
        }
        if (ShouldPlaySound == 1) PlayFarmSound("splash");
    } else if (rodent && content == contentsBroom) {
        if (!broomAnim) MakeBroomAnimation();
    }
    // Muting lasts for one delivery: a 0 set beforehand silences this splash and is then put back
    // to 1.
    ShouldPlaySound = 1;
}

void TSoil::FillWithWater() {
    if (!waterLevel) waterLevel = std::make_shared<TAnimation>();
    waterLevel->Init(float(GetWaterLevelLength(plant)));
    waterLevel->Start();
    objState = 0;
}

void TSoil::SetPlant(int crop, int kind) {
    if (!growth) growth = std::make_shared<TAnimation>();
    plant = previousPlant = crop;
    // Counts up to the growth time and stays there: ratio 1 is ripe.
    growth->Init(float(GetGrowthTime(crop)), 1, 1);
    growth->Start();
    if (kind == 1) {
        life = GetLifeCount(crop);
    } else if (kind == 2) {
        // With 3 lives the first two harvests leave 2 and 1 and the crop regrows; the third leaves
        // 0 and the plot withers. previousPlant still holds the crop number.
        life -= 1;
        if (life < 1) {
            objState = objStateWithered;
            plant = 0;
            RaiseLevelMessage(18);
        }
    }
    SetCorrectPlantImage();
}

int TSoil::GetGrowthTime(int crop) {
    const TGameProgress* progress = FarmGameProgress();
    return TCropGrowth::GrowthTime(crop, CurrentGameMode(), progress ? progress->CurrentChapter : 0,
                                   progress ? progress->CurrentLevel : 0,
                                   progress ? progress->currentMonth : 0);
}

int TSoil::GetLifeCount(int crop) {
    return TCropGrowth::LifeCount(crop);
}

int TSoil::GetWaterLevelLength(int crop) {
    return TCropGrowth::WaterLevelLength(crop);
}

int TSoil::CanBeInfectedByRodent() const {
    return !rodent && plant != 0 && !IsWithered() ? 1 : 0;
}

void TSoil::GrowPlantFullyUp() {
    if (previousPlant == 0 || !growth) return;
    plant = previousPlant;
    // Puts the growth timer into its end state by hand. The picture is chosen after that, because
    // it follows the timer's ratio.
    growth->Counter = 0;
    growth->Finished = 1;
    growth->Active = 1;
    SetCorrectPlantImage();
    objState = 0;
    // The lives are the plain table value here, not a GetLifeCount result as in a new sowing.
    life = TCropGrowth::IsCrop(plant) ? TCropGrowth::lifeCounter[size_t(plant)] : 0;
    if (!waterLevel) waterLevel = std::make_shared<TAnimation>();
    waterLevel->Init(float(GetWaterLevelLength(plant)));
    waterLevel->Start();
    waterLevel->Manage();
    if (TEffectHandler* effects = LevelEffects()) effects->StartPlantGrow(sx, sy);
}

void TSoil::MakeBroomAnimation() {
    broomAnim = MakeOnceAnimation("animBroom1.png", 31, 1200, {"animBroom2.png", "animBroom3.png"});
    broomAnim->admin.Start();
}

void TSoil::MakeSowAnimation() {
    sowAnim = MakeOnceAnimation("animSowing1.png", 61, 2000,
                                {"animSowing2.png", "animSowing3.png", "animSowing4.png"});
    sowAnim->admin.Reset();
    sowAnim->admin.Start();
}

// With a growth time of 10000 ms the picture changes after 3300 and 6600 ms of growth, and the
// ripe one appears at the full 10000.
void TSoil::SetCorrectPlantImage() {
    if (!growth || !TCropGrowth::IsCrop(plant)) return;
    const float r = growth->GetRatio();
    int stage = -1;
    if (r < 0.33f)
        stage = 0;
    else if (r < 0.66f)
        stage = 1;
    else if (r < 0.99f)
        stage = 2;
    else if (r >= 1.0f)
        stage = 3;
    // Between 0.99 and 1 the image stays as it is.
    if (stage >= 0) plantImage = plantImages[size_t(plant)][size_t(stage)];
}

void TSoil::UpdateHarvestPosition() {
    harvestX = sx + 15;
    harvestY = sy + 40;
    // The depth a withered plot keeps in its logic, so a loaded one saves as it was.
    ppy = IsWithered() ? sy - 15 : sy + 15;
    if (rodent) {
        rodent->sx = sx;
        rodent->sy = sy;
    }
    // The link runs both ways, so the old cloud must let go before the new position is looked up,
    // or it would still name this plot. When a cloud is found, shared_from_this needs the plot to
    // be owned by a shared_ptr.
    if (auto old = associatedCloud.lock()) old->associatedSoil.reset();
    associatedCloud.reset();
    if (TFarmMap* map = FarmMap()) {
        auto cloud = std::dynamic_pointer_cast<TMagicCloud>(
            map->GetObjectAtMapPosition(int(mx), int(my), objTypeMagicCloud));
        if (cloud) cloud->associatedSoil = std::static_pointer_cast<TSoil>(shared_from_this());
        associatedCloud = cloud;
    }
}

// --- per tick -------------------------------------------------------------------

void TSoil::Logic() {
    CommonLogicCalls();
    switch (objState) {
    case 0:
        LogicNormal();
        break;
    case objStateBeingWatered:
        LogicBeingWatered();
        break;
    case objStateWithered:
        LogicWithered();
        break;
    default:
        break;
    }
    if (IsBeingDug()) {
        digAnim->Logic();
        // The animation was active on entry to this block, so the mask is drawn once, in the tick
        // the dig ends.
        if (!digAnim->admin.Active) {
            if (TFarmMap* map = FarmMap()) map->DrawCollisionMask(int(sx), int(sy), *this);
        }
        // The ratio falls from 1, so the sound comes after about a quarter of the dig: 1 - 0.74 =
        // 0.26.
        if (playedDiggingSound == 0 && digAnim->admin.GetRatio() < 0.74f) {
            PlayFarmSound("dig");
            playedDiggingSound = 1;
        }
    }
    if (sowAnim) {
        sowAnim->Logic();
        if (sowAnim->IsFinished()) {
            sowAnim.reset();
            SetPlant(plant, 1);
        }
    }
    if (broomAnim) {
        broomAnim->Logic();
        // The rodent flees half-way through the sweep, 600 of 1200 ms in. The idle test leaves out
        // a rodent that is already in another state.
        if (broomAnim->admin.GetRatio() < 0.5f && rodent && rodent->rodentState == TRodent::rodentStateIdle) {
            rodent->SetRunOffScreenState();
            if (TPlayer* player = FarmPlayer()) player->isScaringRodent.reset();
            PlayFarmSound("broom");
        }
        if (broomAnim->IsFinished()) broomAnim.reset();
    }
    ppy = IsWithered() ? sy - 15 : sy + 15;
}

void TSoil::LogicNormal() {
    if (IsBeingDug() || !growth) return;
    if (!waterLevel) {
        waterLevel = std::make_shared<TAnimation>();
        waterLevel->Init(float(GetWaterLevelLength(plant)));
        waterLevel->Start();
    }
    // With a water length of 10000 ms, growth halts after 7000 ms, when the ratio is down to 0.3,
    // and the crop withers at 10000. That leaves 3000 ms to bring water.
    const bool watered = waterLevel->GetRatio() > CHECK_WATER_LEVEL_WARNING;
    const bool needWater = WaterIsNeeded();
    // A rodent stops the growth but not the loss of water below.
    if (!rodent && (watered || !needWater)) growth->Manage();
    SetCorrectPlantImage();
    // A ripe crop no longer loses water.
    if (growth->GetRatio() < 1.0f && plant != 0 && needWater) {
        waterLevel->Manage();
        if (waterLevel->GetRatio() <= 0.0f) {
            objState = objStateWithered;
            plant = 0;
            RaiseLevelMessage(17);
        }
    }
}

// LogicNormal does not run in this state, so the plot neither grows nor dries while the puddle
// fades.
void TSoil::LogicBeingWatered() {
    if (!waterCounter) {
        objState = 0;
        return;
    }
    waterCounter->Manage();
    if (waterCounter->GetRatio() <= 0.0f) {
        waterCounter->Stop();
        if (plant == 0 && previousPlant != 0) SetPlant(previousPlant, 0);
        objState = 0;
    }
}

// --- drawing --------------------------------------------------------------------

void TSoil::DrawSpecial() {
    const float x = sx, y = sy + kDrawOffsetY;
    // The ground shows from half-way through the dig.
    if (!(IsBeingDug() && digAnim->admin.GetRatio() >= 0.5f)) DrawImage(image, x, y);
    // The first growth stage belongs to this ground pass; DrawNormal leaves it out, so it is not
    // painted twice.
    if (TCropGrowth::IsCrop(plant) && plantImage && plantImage == plantImages[size_t(plant)][0])
        DrawImage(plantImage, x, y);
    if (IsWithered()) DrawImage(CatalogueImage(&TImages::plantWithered), x, y + 10);
    if (plant == 0) DrawTutorialGlowSpecial();
}

void TSoil::Draw() {
    DrawNormal();
    DrawTutorialGlow();
}

void TSoil::DrawNormal() {
    CommonDrawCalls();
    const float x = sx, y = sy + kDrawOffsetY;
    if (IsBeingDug()) {
        digAnim->Draw(x + 60, y - 55);
    } else if (sowAnim && sowAnim->admin.Active) {
        sowAnim->Draw(x + 30, y);
    } else {
        if (objState == objStateBeingWatered && waterCounter) {
            const float alpha = plat::GetAlpha();
            // The puddle fades with its timer: 1500 of 3000 ms left gives an alpha of 0.5. Alpha
            // is shared drawing state, so the old value is put back for the images that follow.
            plat::SetAlpha(waterCounter->GetRatio());
            DrawImage(CatalogueImage(&TImages::puddle), x, y + 12);
            plat::SetAlpha(alpha);
        }
        if (plant != 0) {
            const bool stageZero = TCropGrowth::IsCrop(plant) && plantImage == plantImages[size_t(plant)][0];
            if (!stageZero) DrawImage(plantImage, x, y);
            if (waterLevel && waterLevel->GetRatio() < CHECK_WATER_LEVEL_WARNING) {
                DrawImage(CatalogueImage(&TImages::needWater), x, y - 10);
                RaiseLevelMessage(16);
            }
        }
    }
    if (rodent && rodent->rodentState == TRodent::rodentStateIdle)
        DrawImage(CatalogueImage(&TImages::iconRodent), x, y);
    if (broomAnim) broomAnim->Draw(x + 80, y - 50);
}

void TSoil::DrawTutorialGlow() {
    if (CurrentGameMode() == GameModeFree || !IsTutorialGlowObject(this)) return;
    // Repaints through DrawNormal, because Draw would call this method again without end.
    DrawGlowing([this] { DrawNormal(); });
}

void TSoil::DrawTutorialGlowSpecial() {
    if (CurrentGameMode() == GameModeFree || !IsTutorialGlowObject(this)) return;
    DrawGlowing([this] {
        if (!IsBeingDug()) DrawImage(image, sx, sy);
    });
}

// --- saving ---------------------------------------------------------------------

void TSoil::Save(plat::ByteWriter& stream) {
    // The order of these writes is the record format, and Load must follow it field by field. The
    // cloud is stored by its key, since a pointer means nothing in a later run.
    SaveCommon(stream);
    stream.WriteInt(plant);
    WriteAnimationState(&stream, growth.get());
    stream.WriteInt(harvestStage);
    stream.WriteInt(associatedContainer);
    WriteAnimationState(&stream, waterCounter.get());
    WriteAnimationState(&stream, waterLevel.get());
    stream.WriteInt(previousPlant);
    stream.WriteInt(life);
    WriteTimerOf(stream, digAnim);
    WriteTimerOf(stream, sowAnim);
    WriteTimerOf(stream, broomAnim);
    const auto cloud = associatedCloud.lock();
    stream.WriteInt(cloud ? 1 : 0);
    if (cloud) stream.WriteString(cloud->key);
}

void TSoil::Load(plat::ByteReader& stream) {
    LoadCommon(stream);
    plant = ReadCrop(stream);
    growth = ReadAnimationState(stream);
    harvestStage = stream.ReadInt();
    associatedContainer = stream.ReadInt();
    waterCounter = ReadAnimationState(stream);
    waterLevel = ReadAnimationState(stream);
    previousPlant = ReadCrop(stream);
    life = stream.ReadInt();
    // Unlike the sowing and broom animations, the dig animation is not built here. If the plot has
    // none, its timer is still read so that the fields after it line up.
    if (ReadFlag(stream)) {
        if (digAnim)
            ReadTimerInto(stream, *digAnim);
        else
            ReadAnimationState(stream);
    }
    sowAnim.reset();
    if (ReadFlag(stream)) {
        MakeSowAnimation();
        ReadTimerInto(stream, *sowAnim);
    }
    broomAnim.reset();
    if (ReadFlag(stream)) {
        MakeBroomAnimation();
        ReadTimerInto(stream, *broomAnim);
    }
    // The picture is not saved; it is worked out from plant and growth, which must be loaded by
    // now.
    SetCorrectPlantImage();
    associatedCloud.reset();
    savedCloudKey.clear();
    if (ReadFlag(stream)) {
        const std::string cloudKey = stream.ReadString(4);
        savedCloudKey = cloudKey;
        if (TFarmMap* map = FarmMap()) {
            // If the map does not hold the cloud at this point, the link stays empty and
            // savedCloudKey keeps the key.
            auto it = map->mapObjects.find(cloudKey);
            if (it != map->mapObjects.end())
                associatedCloud = std::dynamic_pointer_cast<TMagicCloud>(it->second);
        }
    }
    // Counts the sound as played, so a dig resumed from a save stays quiet.
    playedDiggingSound = 1;
}
