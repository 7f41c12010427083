#pragma once
// The farm map: every object in a table keyed by a four-digit key, placed on
// a grid of 29 x 27 pixel tiles, with a half-resolution collision mask the
// farmer, the cat and the rodents walk round, the depth-sorted draw order,
// the queries of clicks and actors, the objects' logic, the starting layout,
// the object factories, digging, sowing and deleting, and the map's section
// of the saved game.
#include "farm/map_object.h"
#include "platform/byte_stream.h"
#include "platform/pixmap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TBarn;
class TCatObject;
class TEffectHandler;
class TPeacock;
class TSoil;

class TFarmMap {
public:
    virtual ~TFarmMap() = default;

    static constexpr int MaskWidth = 512;
    static constexpr int MaskHeight = 384;
    static constexpr int MarkerObject = 98765;
    static constexpr int MarkerEnd = 54321;
    // Keys are four digits in the saved game.
    static constexpr int KeyLimit = 10000;

    // --- Saving (throw TCorruptSaveGame for a section they cannot trust) ---
    virtual void Save(plat::ByteWriter& stream);
    virtual void Load(plat::ByteReader& stream);
    virtual void LoadObject(plat::ByteReader& stream, int type, const std::string& key);
    // After a load: each cloud and plot linked to the one its record named.
    void LinkCloudsAndPlots();

    // --- The starting layout and the factories ----------------------------
    virtual int Init();
    // The new object, or none for a type without a factory.
    virtual TMapObjectPtr AddObject(int type, float column, float row, int dig);
    virtual TMapObjectPtr AddSoil(float column, float row, int dig);
    virtual TMapObjectPtr AddBarn(float column, float row);
    virtual TMapObjectPtr AddWell(float column, float row);
    virtual TMapObjectPtr AddCrates(float column, float row);
    virtual TMapObjectPtr AddBroom(float column, float row);
    virtual TMapObjectPtr AddMagicPowder(float column, float row);
    virtual TMapObjectPtr AddIceCreamMaker(float column, float row);
    virtual TMapObjectPtr AddSweaterMaker(float column, float row);
    virtual TMapObjectPtr AddCaldron(float column, float row);
    virtual TMapObjectPtr AddPieMaker(float column, float row);
    virtual TMapObjectPtr AddCow(float column, float row);
    virtual TMapObjectPtr AddChicken(float column, float row);
    virtual TMapObjectPtr AddSheep(float column, float row);
    virtual TMapObjectPtr AddPeacock(float column, float row);
    virtual TMapObjectPtr AddMagicCloud(float column, float row);
    virtual TMapObjectPtr AddCat(float column, float row);
    virtual TMapObjectPtr AddFeather(float column, float row);

    // --- Grid, logic, drawing, queries --------------------------------------
    // The image's point for a footprint at column / row: centred across it,
    // its bottom on the footprint's bottom edge.
    virtual float GetScreenPositionX(float column, const TMapObject& object) const;
    virtual float GetScreenPositionY(float row, const TMapObject& object) const;
    virtual void Logic();
    virtual void LogicMove();
    virtual void Draw();
    virtual int CheckAndMarkObjectCrash(const TMapObject& object);
    static int DoesObjectsCrash(const TMapObject& a, const TMapObject& b);
    virtual TMapObjectPtr GetObjectAtScreenPos(int x, int y, int type, int exclude1, int exclude2) const;
    virtual TMapObjectPtr GetObjectAtMapPosition(int column, int row, int type) const;
    virtual std::vector<std::shared_ptr<TSoil>> GetSoilObjectsForRodent() const;
    virtual int GetObjectCount(int type) const;
    virtual std::map<std::string, TMapObjectPtr> GetObjectList(int type) const;
    virtual TMapObjectPtr GetFirstBarnForCat() const;
    virtual std::shared_ptr<TCatObject> GetCatObject() const;
    virtual void UpdateMapLayout(int withMask);
    virtual void RedrawFeatherMasks();
    virtual void DrawCollisionMask(int x, int y, const TMapObject& object);
    static int CompareMapObjectDrawOrder(const TMapObject& a, const TMapObject& b);
    virtual int IsCrash(float x, float y) const;

    // --- Digging, sowing, removing ------------------------------------------
    virtual int AddShovel(int x, int y);
    virtual int SowPlant(int x, int y, int crop);
    virtual int RemoveObject(const TMapObjectPtr& object);
    virtual int RemoveAssiciatedItems(const TMapObjectPtr& object);
    virtual void DisableAllClouds();
    virtual TMapObjectPtr TileContainsMagicCloud(float mx, float my) const;
    virtual int TileHasTwoClouds(float mx, float my) const;
    virtual void RemoveQueueReferences(const std::shared_ptr<MVQueueItem>& item);
    virtual TMapObjectPtr GetObjectToDelete(float x, float y) const;
    virtual int DeleteObjectAtScreenPosition(float x, float y);
    static int GetObjectPrice(int type);
    virtual std::map<std::string, std::shared_ptr<TSoil>> GetSoilsNotEmptyList(float& count) const;

    // --- The feather layer ----------------------------------------------------
    // Whether a written object picture covers screen point (x, y).
    virtual bool FeatherLayerCovers(int x, int y) const;
    // Writes the covered pixels of a frame with its handle at (x, y).
    virtual void WriteFeatherLayer(const MVImage& picture, int x, int y);

    // The key the next object gets.
    std::string NextKey() const;

    std::map<std::string, TMapObjectPtr> mapObjects; // ascending key order
    std::vector<TMapObjectPtr> mapDrawOrder;
    std::vector<TMapObjectPtr> soilAndGroundList;
    int mapCount = 0;
    int mapCountUnique = 0;
    std::string currentObjKey;
    plat::Pixmap collisionMask; // made by the first layout with mask
    plat::Pixmap featherMask;   // not used
    std::shared_ptr<TEffectHandler> barnEffect;
    std::shared_ptr<TBarn> barnEffectBarn;
    std::shared_ptr<TAnimation> landOnMakerSoundCounter;
    std::vector<std::shared_ptr<TPeacock>> peacocks;
    // 1024 x 768, one byte per screen pixel: 1 where an object picture lies.
    std::vector<uint8_t> featherLayer;

private:
    // Steps every factory shares once the kind has set its pictures: height,
    // footprint, screen point, mask offsets, movement, anchor ring.
    void PlaceNew(TMapObject& object, int type, float column, float row);
    // Enters the object under the next key.
    TMapObjectPtr Insert(TMapObjectPtr object);
    // The objects in key order, to walk while the table may change.
    std::vector<TMapObjectPtr> Snapshot() const;
    // Keys past the saved game's four digits: renumber from "0000".
    void RenumberKeys();
};
