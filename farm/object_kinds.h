#pragma once
// What every kind of map object is made of: class, footprint, pictures,
// collision-mask placement, price and the ring of points the farmer walks
// round it on. Plain data without dependencies, so the data-set tools can
// measure the pictures from the same numbers the game uses.
#include <span>
#include <string_view>

namespace farm_kinds {

constexpr int TileW = 29;
constexpr int TileH = 27;

struct TAnchor {
    int x, y; // offset from the object's screen point
};

struct TObjectKind {
    int type;
    const char* className;
    int tileWidth, tileHeight;
    const char* image;     // image-database name of the main picture
    const char* imageMask; // nullptr: blocks nothing
    int maskx, masky;
    int price;
    std::span<const TAnchor> anchors;
};

inline constexpr TAnchor kBarnRing[] = {{0, -65},   {47, -63},   {81, -53},  {110, -29}, {123, 1},
                                        {121, 33},  {108, 56},   {81, 82},   {49, 96},   {18, 102},
                                        {-17, 102}, {-52, 95},   {-76, 86},  {-106, 63}, {-122, 38},
                                        {-126, 9},  {-114, -26}, {-90, -47}, {-51, -62}};
inline constexpr TAnchor kWellRing[] = {{-56, 12}, {-41, -17}, {-1, -24}, {31, -20}, {51, -3},
                                        {53, 15},  {39, 39},   {11, 48},  {-17, 48}, {-46, 35}};
inline constexpr TAnchor kCratesRing[] = {{-55, 13}, {-37, -12}, {7, -19},  {42, -11}, {56, 13},
                                          {41, 37},  {11, 44},   {-15, 44}, {-45, 33}};
inline constexpr TAnchor kPowderRing[] = {{-4, -33}, {13, -32}, {27, -24}, {34, -5},  {26, 11},
                                          {9, 19},   {-15, 19}, {-30, 11}, {-37, -6}, {-27, -25}};
inline constexpr TAnchor kIceCreamRing[] = {{-5, -25}, {32, -21}, {55, -11},  {77, 6},   {81, 28},
                                            {70, 50},  {42, 66},  {1, 72},    {-37, 68}, {-70, 54},
                                            {-85, 31}, {-75, 0},  {-49, -16}, {-26, -25}};
inline constexpr TAnchor kSweaterRing[] = {{-6, 0},   {26, 0},   {58, 0},   {78, 12}, {82, 38},
                                           {76, 67},  {62, 75},  {36, 75},  {0, 75},  {-41, 75},
                                           {-72, 71}, {-83, 53}, {-83, 25}, {-65, 2}, {-36, 0}};
inline constexpr TAnchor kCaldronRing[] = {{0, -10}, {27, -6},  {37, 2},   {40, 21}, {31, 35},
                                           {2, 39},  {-28, 37}, {-41, 20}, {-30, -4}};
inline constexpr TAnchor kPieRing[] = {{-5, -13}, {32, -13}, {71, -11}, {90, 7},  {96, 33},
                                       {93, 65},  {77, 80},  {45, 88},  {13, 88}, {-31, 88},
                                       {-70, 86}, {-97, 61}, {-99, 36}, {-93, 7}, {-66, -13}};
inline constexpr TAnchor kCowRing[] = {{3, -49},  {49, -41}, {73, -29},  {89, -9},   {92, 8},   {85, 28},
                                       {74, 42},  {50, 54},  {26, 60},   {0, 64},    {-36, 58}, {-66, 46},
                                       {-90, 26}, {-97, 5},  {-84, -21}, {-62, -36}, {-33, -46}};
inline constexpr TAnchor kChickenRing[] = {{0, 2},     {44, 1},    {87, 1},   {116, 6},  {126, 24}, {109, 45},
                                           {79, 46},   {48, 46},   {13, 46},  {-25, 46}, {-52, 46}, {-94, 46},
                                           {-117, 40}, {-125, 25}, {-111, 5}, {-81, 1},  {-45, 1}};
inline constexpr TAnchor kSheepRing[] = {{18, -11}, {53, -5},  {66, 24},  {60, 56},  {40, 75},
                                         {14, 78},  {-17, 73}, {-41, 63}, {-59, 47}, {-68, 28},
                                         {-65, 4},  {-43, -5}, {-16, -10}};
inline constexpr TAnchor kPeacockRing[] = {
    {-1, -50}, {43, -47}, {72, -38}, {97, -22}, {108, 5},   {101, 30},   {80, 49},   {52, 60},
    {10, 65},  {-31, 64}, {-64, 56}, {-88, 45}, {-112, 17}, {-104, -17}, {-80, -34}, {-50, -45}};

// Type 11 names no object and has no entry.
inline constexpr TObjectKind kObjectKinds[] = {
    {1, "TBarn", 9, 7, "objBarn", "objBarnMask", 0, 25, 5000, kBarnRing},
    {2, "TPeacock", 2, 2, "bird.png", "birdMask.png", 0, 0, 2000, kPeacockRing},
    {3, "TCow", 7, 5, "objCowIdle", "objCowMask", 0, -3, 5000, kCowRing},
    {4, "TSheep", 5, 4, "objSheepFence1", "objSheepMask", 0, 52, 1500, kSheepRing},
    {5, "TChicken", 9, 2, "objChickenCoop1", "objChickenMask", 0, 25, 10000, kChickenRing},
    {6, "TSweaterMaker", 6, 3, "objSweaterMaker", "objSweaterMask", 0, 42, 4000, kSweaterRing},
    {7, "TIceCreamMaker", 6, 4, "objIceCreamMaker", "objIceCreamMakerMask", 0, 21, 12000, kIceCreamRing},
    {8, "TPieMaker", 7, 4, "objPieMaker", "objPieMakerMask", 1, 38, 9000, kPieRing},
    {9, "TWell", 4, 3, "objWell", "objWellMask", 0, 13, 1000, kWellRing},
    {10, "TCrates", 4, 3, "objCrates", "objCratesMask", 0, 10, 2500, kCratesRing},
    {12, "TBroom", 2, 2, "objBroom", "objBroomMask", 0, 0, 500, {}},
    {13, "TSoil", 2, 2, "objSoil", nullptr, 0, 0, 0, {}},
    // The cauldron and the cloud draw a copy of their strip's first frame.
    {14, "TCaldron", 3, 3, "objCaldron1.png", "objCaldronMask", -1, 18, 20000, kCaldronRing},
    {15, "TMagicCloud", 2, 2, "magicCloudIdle.png", nullptr, 0, 0, 0, {}},
    {16, "TCatObject", 1, 1, "catidle", nullptr, 0, 0, 0, {}},
    {17, "TMagicPowder", 3, 3, "objPowder", "objPowderMask", 5, -4, 500, kPowderRing},
    {18, "TFeather", 2, 1, "objfeather.png", nullptr, 0, 0, 0, {}},
};

constexpr const TObjectKind* FindObjectKind(int type) {
    for (const TObjectKind& kind : kObjectKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

// The picture height that stands the ring inside the footprint: the image's
// bottom lies on the footprint's bottom edge and its centre is the object's
// point, so the lowest anchor needs height >= 2 * maxY and the highest
// height <= 2 * (footprint height + minY). The middle of that range.
constexpr int RingPictureHeight(const TObjectKind& kind) {
    if (kind.anchors.empty()) return 0;
    int minY = kind.anchors[0].y, maxY = kind.anchors[0].y;
    for (const TAnchor& a : kind.anchors) {
        minY = a.y < minY ? a.y : minY;
        maxY = a.y > maxY ? a.y : maxY;
    }
    const int lo = 2 * maxY, hi = 2 * (TileH * kind.tileHeight + minY);
    return (lo + hi) / 4 * 2; // even, so that half of it is whole
}

// The kind whose picture or mask picture has this name, or nullptr.
constexpr const TObjectKind* FindKindOfPicture(std::string_view name) {
    for (const TObjectKind& kind : kObjectKinds)
        if (name == kind.image || (kind.imageMask && name == kind.imageMask)) return &kind;
    return nullptr;
}

} // namespace farm_kinds
