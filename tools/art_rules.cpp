/*
 * Ties picture and button names to the size, painter, emoji, text, colour and variant their art is
 * made with. A lookup walks one of two constant tables from the top, tests each row's pattern with
 * GlobMatch and hands back a reference to the first row that fits; PaintJob calls the paint
 * function of the rule its job carries. Both tables close with a "*" row, so any name gets a rule,
 * and IsFallbackRule tells by address whether it was that closing row. Sizes that depend on an
 * object's walking ring are computed from the farm's object kinds.
 */
#include "tools/art_rules.h"

#include "farm/object_kinds.h"
#include "tools/credits_table.h"

#include <cctype>

namespace art {

namespace {

using namespace paint;

// Map objects stand their ring of walking points inside their footprint, so
// a masked kind's picture height follows from its ring.
constexpr int RingHeight(const char* picture) {
    // Companion pictures pass the main picture's name, not their own: objSheepFence2 and
    // objSheepShears both ask for objSheepFence1, and the objPie supplies ask for objPieMaker.
    // They come out exactly as tall as the picture they go with and follow any change to its ring.
    // Widths are typed in each row, so those have to be kept equal by hand. The lookup's result is
    // dereferenced at once, so the name must be one that FindKindOfPicture knows.
    return farm_kinds::RingPictureHeight(*farm_kinds::FindKindOfPicture(picture));
}
// A mask picture covers the ring at half size round the mask's own centre
// (the object's point moved by the mask offsets), with a pixel to spare.
constexpr int RingMaskSize(const char* mask, bool horizontal) {
    // Here the kind is found by its mask picture, while RingHeight finds it by an object picture,
    // so FindKindOfPicture has to know both names.
    const farm_kinds::TObjectKind& kind = *farm_kinds::FindKindOfPicture(mask);
    // Zero lets the first anchor set the value, since each anchor yields at least 0 / 2 + 2 = 2. A
    // kind without anchors would leave it at zero and give a mask of no size; objBroomMask, which
    // has no ring, has its 18 x 14 typed into its row.
    int half = 0;
    for (const farm_kinds::TAnchor& a : kind.anchors) {
        // The distance is signed and taken from the mask's centre, not from the object's point.
        // With maskx = 10, an anchor at x = -31 gives d = -41 and one at x = 40 gives d = 30.
        const int d = horizontal ? a.x - kind.maskx : a.y - kind.masky;
        // The sign is dropped so that both sides of the centre count alike. Halving rounds down,
        // 41 / 2 = 20, and the added 2 makes up for the lost half pixel and leaves the margin: h
        // is 22 for 41 and 17 for 30. Without it the outermost point would lie on or past the
        // mask's edge.
        const int h = (d < 0 ? -d : d) / 2 + 2;
        half = h > half ? h : half;
    }
    // The larger reach is used on both sides, which keeps the centre in the middle even when the
    // ring is lopsided: reaches of 22 and 17 give 44, not 39.
    return 2 * half;
}
// The name serves twice, as the row's pattern and as the key for both size lookups, so it has to
// be a plain mask picture name without "#" or "*". Width comes from the anchors' x distances and
// height from their y distances. Like the rows written out below, this one fills PaintRule by
// position and leaves the fields after the painter to their defaults, so a change to the order of
// those fields affects the macro as well as the tables.
#define ZF_RING_MASK(name)                                                                                   \
    { name, RingMaskSize(name, true), RingMaskSize(name, false), RingMask }

// Pictures of the image and resource folders and the strips, by name. Sizes
// follow where the game draws them: full-screen scenes 1024 x 768, the farm
// field 1024 x 720 above the 48-pixel tool bar, map objects on their
// footprints of 29 x 27 pixel tiles, windows and HUD pieces at the layouts
// that draw them.
const PaintRule kPictureRules[] = {
    // Loading screen, pointers, image bank.
    {"loadingbar.png", 500, 30, Bar, "", "", 0x5DBB46, 0},
    {"loadingbarempty.png", 500, 30, Bar, "", "", 0x5DBB46, 1},
    {"loadingbarfinal.png", 500, 30, Bar, "", "", 0xF2B632, 2},
    {"pointer", 32, 32, Pointer, "", "", 0xFFFFFF, 0},
    {"pointerMagic", 32, 32, Pointer, "🪄", "", 0xC9A0FF, 1},
    {"paused", 400, 120, BigText, "", "PAUSED", 0xFFD54A, 1},
    {"particle1.png", 32, 32, Particle, "", "", 0xFFFFFF, 0},
    {"particle2.png", 32, 32, Particle, "", "", 0xFFFFFF, 1},
    {"credits.png", credits::kPictureWidth, credits::kPictureHeight, Credits},
    {"slider", 200, 16, Slider, "", "", 0x6B4423, 0},
    {"slider2", 200, 16, Slider, "", "", 0x5DBB46, 1},
    {"marker", 20, 28, Slider, "", "", 0xE8B04A, 2},

    // Start-up pictures: intro, title screen, dialogs.
    {"introLogo1", 600, 300, SignBoard, "🌻", "Zindle Farm", 0xB5793F, 0},
    {"introLogo2", 600, 300, SignBoard, "🐄", "Fresh from the farm", 0x8E5B2F, 1},
    {"titlescreen", 1024, 768, TitleScene},
    {"titlelogo.png", 520, 260, Logo, "🌻", "Zindle Farm", 0xF2B632, 0},
    {"titlelogo2.png", 520, 260, Logo, "✨", "Zindle Farm", 0xFFF4C2, 1},
    {"titlehills", 1024, 768, TitleHills},
    {"titlesky.jpg", 1024, 768, TitleSky},
    {"catcamera", 120, 110, Still, "🐱📷", "", 0, 1},
    {"catclosed", 120, 110, Still, "😸📸", "", 0, 1},
    {"hencamera", 110, 100, Still, "🐔📷", "", 0, 1},
    {"henclosed", 110, 100, Still, "🐔📸", "", 0, 1},
    {"comiccloud1", 400, 200, Clouds, "", "", 0, 1},
    {"comiccloud2", 1024, 300, Clouds, "", "", 0, 0},
    {"dialog", 480, 300, Window, "", "", 0, 0},
    {"dialog2", 480, 300, Window, "", "", 0, 0},

    // Backgrounds and windows.
    {"background", 1024, 720, FarmField},
    {"backgroundbottom", 1024, 48, ToolBar, "", "", 0, 0},
    {"gamemenu", 1024, 48, ToolBar, "", "", 0, 1},
    {"gamemenuedge", 70, 50, WoodPiece, "", "", 0, 0},
    {"backgroundpopup", 600, 520, Window, "", "", 0, 0},
    {"backgroundpopup2", 520, 380, Window, "", "", 0, 0},
    {"backgroundshop", 760, 680, Window, "", "", 0, 1},
    {"backgroundList", 640, 560, Window, "", "", 0, 2},
    {"textbox", 820, 70, Window, "", "", 0, 3},
    {"welcomebox", 240, 60, Window, "", "", 0, 3},
    {"bonusarea", 340, 230, Window, "", "", 0, 4},
    {"backgroundmap", 1024, 768, ChapterMap},
    {"backgroundtrophyroom", 1024, 768, TrophyRoom},
    {"roundend", 600, 300, BigText, "⭐", "Well done!", 0xFFD54A, 2},
    {"banner", 420, 80, Banner, "", "", 0xC0392B},
    {"bonusstart", 600, 160, BigText, "", "Start selling!", 0x7CD34B, 0},
    {"bonustimeover", 600, 160, BigText, "", "Time's up!", 0xFF7043, 0},
    {"bonussoldout", 600, 160, BigText, "", "Sold out!", 0xFFD54A, 0},
    {"bonussign", 70, 56, Tooltip, "", "", 0xFFFFFF, 2},
    {"bonusline", 600, 6, Separator, "", "", 0x8A5A2B},
    {"bonusline2", 400, 4, Separator, "", "", 0x8A5A2B},
    {"bonusballmo", 130, 130, Badge, "", "", 0xFFE082, 1},
    {"bonusball", 130, 130, Badge, "", "", 0xF5E6C8, 0},
    {"msgbox1Selection", 300, 40, Tooltip, "", "", 0xFFE082, 3},

    // HUD plank, clock, tooltips, speech bubbles.
    {"fieldplank", 200, 52, HudCard, "", "", 0, 0},
    {"fieldleft", 24, 52, HudCard, "", "", 0, 1},
    {"fieldright", 24, 52, HudCard, "", "", 0, 2},
    {"fieldnext", 90, 52, HudCard, "", "", 0, 3},
    {"fieldclock", 190, 52, HudCard, "", "", 0, 4},
    {"clockfreemode", 190, 52, HudCard, "📅", "", 0, 5},
    {"fieldplankfree", 60, 52, HudCard, "", "", 0, 6},
    {"fieldcustomerMO", 44, 44, CardStack, "", "", 0xFFE082, 1},
    {"fieldcustomer", 44, 44, CardStack, "", "", 0xF5E6C8, 1},
    {"next#mo", 56, 50, CardStack, "", "", 0xFFE082, 0},
    {"next#", 56, 50, CardStack, "", "", 0xF5E6C8, 0},
    {"customer##b", 40, 40, Face, "", "", 0, 1},
    {"customer##", 36, 36, Face, "", "", 0, 0},
    {"iconNeedWater", 30, 30, Icon, "💧", "", 0, 2},
    {"gottrophy", 120, 120, Badge, "🏆", "", 0xFFD54A, 2},
    {"noMorePowder", 60, 60, Icon, "✨", "", 0, 4},
    {"TooltipUI", 120, 44, Tooltip, "", "", 0xFFF3D6, 0},
    {"TooltipCrops", 200, 44, Tooltip, "", "", 0xFFF3D6, 0},
    {"questEnvMO", 40, 30, Icon, "📩", "", 0, 0},
    {"questEnv", 40, 30, Icon, "✉", "", 0, 0},
    {"check2", 60, 44, Badge, "✔", "DONE", 0xD32F2F, 3},
    {"check", 24, 24, Icon, "✔", "", 0, 0},
    {"clockempty", 30, 30, ClockPiece, "", "", 0xCFC4B0, 0},
    {"clockfull", 30, 30, ClockPiece, "", "", 0xE5533D, 1},
    {"clockoverlay", 36, 36, ClockPiece, "", "", 0x6B4423, 2},
    {"clockarrow", 6, 26, ClockPiece, "", "", 0x2B1A0E, 3},
    {"padlock2", 28, 32, Icon, "🔒", "", 0, 0},
    {"padlock", 28, 32, Icon, "🔒", "", 0, 0},
    {"infinite", 44, 24, Icon, "♾", "", 0, 0},
    {"spellbooktooltip", 260, 130, Tooltip, "", "", 0xFFF3D6, 1},
    {"spellbookspelltip", 260, 130, Tooltip, "", "", 0xEDE0FF, 1},
    {"spellbook", 820, 560, SpellBook},
    {"spellPointsContainer", 190, 56, Meter, "", "", 0x6B4423, 0},
    {"spellPointsMeter", 174, 48, Meter, "", "", 0x9C6BFF, 1},
    {"bubbletopleft", 16, 16, Bubble, "", "", 0, 0},
    {"bubbletopright", 16, 16, Bubble, "", "", 0, 1},
    {"bubblebottomleft", 16, 16, Bubble, "", "", 0, 2},
    {"bubblebottomright", 16, 16, Bubble, "", "", 0, 3},
    {"bubbletop", 6, 10, Bubble, "", "", 0, 4},
    {"bubblebottom", 6, 10, Bubble, "", "", 0, 5},
    {"bubbleleft", 10, 6, Bubble, "", "", 0, 6},
    {"bubbleright", 10, 6, Bubble, "", "", 0, 7},
    {"bubblearrowleft", 24, 30, Bubble, "", "", 0, 8},
    {"bubblearrowright", 24, 30, Bubble, "", "", 0, 9},
    {"arrowup", 40, 50, Arrow, "", "", 0xFFC107, 0},
    {"arrowdown", 40, 50, Arrow, "", "", 0xFFC107, 1},
    {"puddle", 60, 30, Soil, "", "", 0, 2},
    {"cropsMenu", 60, 360, WoodPiece, "", "", 0, 1},
    {"cropsMeasureBox", 12, 50, Meter, "", "", 0x3B2410, 2},
    {"cropsMeasure1", 8, 2, Meter, "", "", 0x5DBB46, 3},
    {"cropsMeasure2", 8, 2, Meter, "", "", 0x8BD86B, 3},

    // Chapter map, comic pages, tips, portraits, trophies.
    {"map#d", 240, 170, MapRegion, "", "", 0, 1},
    {"map#", 240, 170, MapRegion, "", "", 0, 0},
    {"comicover", 170, 120, ComicPage, "", "", 0xFFD54A, 2},
    {"comic##d", 160, 110, ComicPage, "", "", 0, 1},
    {"comic##", 160, 110, ComicPage, "", "", 0, 0},
    {"tips##", 320, 140, TipPicture},
    {"character##h", 100, 100, Portrait, "", "", 0, 1},
    {"character##", 100, 100, Portrait, "", "", 0, 0},
    {"trophy##d", 80, 100, Trophy, "", "", 0, 1},
    {"trophy##", 80, 100, Trophy, "", "", 0, 0},

    // Carried items, within the 66 x 30 container slots (variant: 0 product, 1 box of a
    // crop, 2 big box of a crop, 3 big product, 4 empty box).
    {"containerBoxBigCorn", 60, 30, CarriedItem, "🌽", "", 0, 2},
    {"containerBoxBigFlower", 60, 30, CarriedItem, "🌷", "", 0, 2},
    {"containerBoxBigOrange", 60, 30, CarriedItem, "🍊", "", 0, 2},
    {"containerBoxBigStrawberry", 60, 30, CarriedItem, "🍓", "", 0, 2},
    {"containerBoxBigMelon", 60, 30, CarriedItem, "🍉", "", 0, 2},
    {"containerBoxBigWheat", 60, 30, CarriedItem, "🌾", "", 0, 2},
    {"containerBoxCorn", 60, 30, CarriedItem, "🌽", "", 0, 1},
    {"containerBoxFlower", 60, 30, CarriedItem, "🌷", "", 0, 1},
    {"containerBoxOrange", 60, 30, CarriedItem, "🍊", "", 0, 1},
    {"containerBoxStrawberry", 60, 30, CarriedItem, "🍓", "", 0, 1},
    {"containerBoxMelon", 60, 30, CarriedItem, "🍉", "", 0, 1},
    {"containerBoxWheat", 60, 30, CarriedItem, "🌾", "", 0, 1},
    {"containerBox", 60, 30, CarriedItem, "", "", 0, 4},
    {"containerBigEggs", 60, 30, CarriedItem, "🥚", "", 0, 3},
    {"containerBigIceCream", 60, 30, CarriedItem, "🍦", "", 0, 3},
    {"containerBigMilkCan", 60, 30, CarriedItem, "🥛", "", 0, 3},
    {"containerBigPie", 60, 30, CarriedItem, "🥧", "", 0, 3},
    {"containerBigSweater", 60, 30, CarriedItem, "🧥", "", 0, 3},
    {"containerBigWool", 60, 30, CarriedItem, "🧶", "", 0, 3},
    {"containerBigFeather", 60, 30, CarriedItem, "🪶", "", 0, 3},
    {"containerEggs", 60, 30, CarriedItem, "🥚", "", 0, 0},
    {"containerIceCream", 60, 30, CarriedItem, "🍦", "", 0, 0},
    {"containerMilkCan", 60, 30, CarriedItem, "🥛", "", 0, 0},
    {"containerPie", 60, 30, CarriedItem, "🥧", "", 0, 0},
    {"containerSweater", 60, 30, CarriedItem, "🧥", "", 0, 0},
    {"containerWool", 60, 30, CarriedItem, "🧶", "", 0, 0},
    {"containerBroom", 60, 30, CarriedItem, "🧹", "", 0, 0},
    {"containerBucket", 60, 30, CarriedItem, "🪣", "", 0, 0},
    {"containerPowder", 60, 30, CarriedItem, "✨", "", 0x9C6BFF, 5},
    {"containerFeather", 60, 30, CarriedItem, "🪶", "", 0, 0},

    // Product icons (variant 1: big products) and state icons.
    {"iconBigCorn", 32, 32, Icon, "🌽", "", 0, 1},
    {"iconBigEggs", 32, 32, Icon, "🥚", "", 0, 1},
    {"iconBigFlower", 32, 32, Icon, "🌷", "", 0, 1},
    {"iconBigIceCream", 32, 32, Icon, "🍦", "", 0, 1},
    {"iconBigMilk", 32, 32, Icon, "🥛", "", 0, 1},
    {"iconBigOrange", 32, 32, Icon, "🍊", "", 0, 1},
    {"iconBigPie", 32, 32, Icon, "🥧", "", 0, 1},
    {"iconBigStrawberry", 32, 32, Icon, "🍓", "", 0, 1},
    {"iconBigSweater", 32, 32, Icon, "🧥", "", 0, 1},
    {"iconBigWatermelon", 32, 32, Icon, "🍉", "", 0, 1},
    {"iconBigWheat", 32, 32, Icon, "🌾", "", 0, 1},
    {"iconBigWool", 32, 32, Icon, "🧶", "", 0, 1},
    {"iconBigFeather", 32, 32, Icon, "🪶", "", 0, 1},
    {"iconCorn", 32, 32, Icon, "🌽"},
    {"iconEggs", 32, 32, Icon, "🥚"},
    {"iconFlower", 32, 32, Icon, "🌷"},
    {"iconIceCream", 32, 32, Icon, "🍦"},
    {"iconMilk", 32, 32, Icon, "🥛"},
    {"iconOrange", 32, 32, Icon, "🍊"},
    {"iconPie", 32, 32, Icon, "🥧"},
    {"iconStrawberry", 32, 32, Icon, "🍓"},
    {"iconSweater", 32, 32, Icon, "🧥"},
    {"iconWatermelon", 32, 32, Icon, "🍉"},
    {"iconWheat", 32, 32, Icon, "🌾"},
    {"iconWool", 32, 32, Icon, "🧶"},
    {"iconFeather", 32, 32, Icon, "🪶"},
    {"iconAnimalNeedWater", 30, 30, Icon, "💧", "", 0, 2},
    {"iconCatFood", 36, 36, Icon, "🥛", "", 0, 2},
    {"iconRodent", 40, 30, Icon, "🐀", "", 0, 0},
    {"iconSheepWool", 36, 36, Icon, "🧶", "", 0, 2},
    {"iconMelting", 30, 30, Icon, "⚠", "", 0, 0},
    {"supplysign", 96, 64, WoodPiece, "", "", 0, 2},
    {"heart", 24, 22, Icon, "💖"},
    {"catidle", 58, 48, Still, "🐈", "", 0, 2},

    // Farmer still, queue mark, pointers of the tool modes.
    {"player", 82, 98, Farmer, "", "", 0, 0},
    {"queuemark", 20, 20, Icon, "", "", 0xFFC107, 3},
    {"pointerShovel", 40, 40, Pointer, "⛏", "", 0, 2},
    {"pointerFlower", 40, 40, Pointer, "🌷", "", 0, 2},
    {"pointerOrange", 40, 40, Pointer, "🍊", "", 0, 2},
    {"pointerCorn", 40, 40, Pointer, "🌽", "", 0, 2},
    {"pointerWheat", 40, 40, Pointer, "🌾", "", 0, 2},
    {"pointerStrawberry", 40, 40, Pointer, "🍓", "", 0, 2},
    {"pointerMelon", 40, 40, Pointer, "🍉", "", 0, 2},
    {"pointerMove", 40, 40, Pointer, "✋", "", 0, 2},
    {"pointerRemove", 40, 40, Pointer, "❌", "", 0, 2},

    // Collision masks at half size: the kinds with a walking ring block its
    // inside; the broom stand, which has none, an ellipse.
    ZF_RING_MASK("objBarnMask"),
    ZF_RING_MASK("objCowMask"),
    ZF_RING_MASK("objSheepMask"),
    ZF_RING_MASK("objChickenMask"),
    ZF_RING_MASK("objWellMask"),
    ZF_RING_MASK("objCratesMask"),
    ZF_RING_MASK("objSweaterMask"),
    ZF_RING_MASK("objIceCreamMakerMask"),
    ZF_RING_MASK("objCaldronMask"),
    ZF_RING_MASK("objPowderMask"),
    ZF_RING_MASK("objPieMakerMask"),
    {"objBroomMask", 18, 14, Mask},

    // Cow pen.
    {"objCowIdle", 200, RingHeight("objCowIdle"), Pen, "🐄", "", 0, 0},
    {"objCowDirt", 220, 150, Pen, "", "", 0, 1},
    {"objCowTrough#", 60, 34, PenPart, "🌾", "", 0, 0},
    {"objCowFence2", 200, 80, PenPart, "", "", 0, 1},
    {"objCowPlank1", 56, 44, ProductPlank, "", "", 0, 0},
    {"objCowPlank2", 56, 44, ProductPlank, "🥛", "", 0, 0},
    // Sheep pen.
    {"objSheepIdle1", 122, 114, Still, "🐑", "", 0, 4},
    {"objSheepIdle", 122, 114, Still, "🐑", "", 0, 3},
    {"objSheepPlank2", 50, 40, ProductPlank, "🧶", "", 0, 0},
    {"objSheepFence1", 200, RingHeight("objSheepFence1"), Pen, "", "", 0, 2},
    {"objSheepFence2", 200, RingHeight("objSheepFence1"), PenPart, "", "", 0, 2},
    {"objSheepShears", 200, RingHeight("objSheepFence1"), PenPart, "✂", "", 0, 7},
    // Chicken coop.
    {"objChickenCoop1", 270, RingHeight("objChickenCoop1"), Pen, "", "", 0, 3},
    {"objChickenCoop2", 270, RingHeight("objChickenCoop1"), PenPart, "", "", 0, 3},
    {"objChickenNest1", 50, 30, PenPart, "", "", 0, 4},
    {"objChickenNest4", 50, 30, PenPart, "🥚", "", 0, 5},
    {"objChickenBowl#", 40, 24, PenPart, "🌽", "", 0, 6},
    // Makers and their supply pictures (the numbered ones ending in 1 show
    // the empty place, those ending in 4 the place filled).
    {"objPieMaker", 200, RingHeight("objPieMaker"), Maker, "🥧", "", 0xC0392B, 0},
    {"objPiePlank#", 56, 44, ProductPlank, "🥧", "", 0, 1},
    {"objPieStrawberry#", 200, RingHeight("objPieMaker"), MakerSupply, "🍓", "", 0, 0},
    {"objPieWheat#", 200, RingHeight("objPieMaker"), MakerSupply, "🌾", "", 0, 1},
    {"objPieMilk#", 200, RingHeight("objPieMaker"), MakerSupply, "🥛", "", 0, 2},
    {"objPieEggs#", 200, RingHeight("objPieMaker"), MakerSupply, "🥚", "", 0, 3},
    {"objIceCreamMaker", 170, RingHeight("objIceCreamMaker"), Maker, "🍦", "", 0x4FC3F7, 1},
    {"objIceCreamPlank#", 56, 44, ProductPlank, "🍦", "", 0, 1},
    {"objIceCreamStrawberry#", 170, RingHeight("objIceCreamMaker"), MakerSupply, "🍓", "", 0, 4},
    {"objIceCreamMilk#", 170, RingHeight("objIceCreamMaker"), MakerSupply, "🥛", "", 0, 5},
    {"objSweaterMaker", 170, RingHeight("objSweaterMaker"), Maker, "🧶", "", 0x8E44AD, 2},
    {"objSweaterPlank#", 56, 44, ProductPlank, "🧥", "", 0, 1},
    {"objSweaterWool#", 40, 30, MakerSupply, "🧶", "", 0, 6},
    {"objSweaterFlower#", 40, 30, MakerSupply, "🌷", "", 0, 6},
    // Barn, dispensers, plots and crops.
    {"objBarnGround", 280, 200, BarnPart, "", "", 0, 0},
    {"objBarnDoors", 106, 90, BarnPart, "", "", 0, 1},
    {"objBarn", 260, RingHeight("objBarn"), Barn},
    {"objWell", 116, RingHeight("objWell"), Well},
    {"objCrates", 110, RingHeight("objCrates"), Crates},
    {"objBroom", 54, 70, BroomStand},
    {"objPowder", 70, RingHeight("objPowder"), PowderBag},
    {"objSoilWater", 58, 54, Soil, "", "", 0, 1},
    {"objSoil", 58, 54, Soil, "", "", 0, 0},
    {"objFlower#", 58, 64, Crop, "🌷", "", 0, 0},
    {"objOrange#", 58, 64, Crop, "🍊", "", 0, 1},
    {"objCorn#", 58, 64, Crop, "🌽", "", 0, 2},
    {"objMelon#", 58, 64, Crop, "🍉", "", 0, 3},
    {"objStrawberry#", 58, 64, Crop, "🍓", "", 0, 4},
    {"objWheat#", 58, 64, Crop, "🌾", "", 0, 5},
    {"objPlantWithered", 58, 44, Crop, "🥀", "", 0, 9},

    // Comic scenes: backgrounds, figures (the number is the pose), mouths,
    // props. Figures are tall enough that the mouth offsets of the scenes
    // fall on their faces.
    {"comicbackhills1", 1024, 768, ComicBackground, "", "", 0, 0},
    {"comicbackhouse1", 1024, 768, ComicBackground, "", "", 0, 1},
    {"comiclight1", 400, 600, ComicLight},
    {"comicfadebottom", 1024, 160, FadeBar, "", "", 0, 1},
    {"comicfadetop", 1024, 160, FadeBar, "", "", 0, 0},
    {"comictheend1", 600, 200, BigText, "", "The End", 0xFFD54A, 0},
    {"comic*mouth#", 40, 24, Mouth},
    {"comicplayer#", 320, 520, ComicFigure, "👧", "", 0x5DBB46},
    {"comicfather#", 320, 520, ComicFigure, "👨", "", 0x3F6FB5},
    {"comicmother#", 320, 520, ComicFigure, "👩", "", 0xC0392B},
    {"comicmayor#", 320, 520, ComicFigure, "🧔🎩", "", 0x2C2C54},
    {"comicevil#", 320, 520, ComicFigure, "😈", "", 0x4A235A},
    {"comicwizard#", 320, 520, ComicFigure, "🧙", "", 0x5B2C6F},
    {"comicworker#", 420, 520, ComicFigure, "👷", "", 0xE67E22},
    {"comiccat1", 240, 240, Still, "🐈", "", 0, 0},
    {"comiccat2", 240, 240, Still, "😺", "", 0, 0},
    {"comiccat3", 240, 240, Still, "🙀", "", 0, 0},
    {"comicdynamite1", 160, 160, Still, "🧨", "", 0, 0},
    {"comicdynamite2", 160, 160, Still, "🧨💥", "", 0, 5},

    // Strips: the magic cloud and the rodents.
    {"magicCloudIdle.png", 0, 0, Rain, "☁", "", 0, 0},
    {"magicCloudRain#.png", 0, 0, Rain, "☁", "", 0, 1},
    {"rodentanim*", 0, 0, Creature, "🐀", "", 0, 2},
    // The cat (variant: 0 idle, 1 walk, 2 run, 5 call, 7 preen).
    {"catanimmeow#.png", 0, 0, Creature, "🐈", "♪", 0, 5},
    {"catanimpreen#.png", 0, 0, Creature, "🐈", "", 0, 7},
    {"catanimwalk*", 0, 0, Creature, "🐈", "", 0, 1},
    {"catanimrun*", 0, 0, Creature, "🐈", "", 0, 2},
    // The peacock.
    {"bird.png", 0, 0, Creature, "🦚", "", 0, 0},
    {"objfeather.png", 0, 0, Feather, "🪶", "", 0, 0},
    {"birdanimfeather#.png", 0, 0, Feather, "🪶", "", 0, 1},
    {"birdanimshed#.png", 0, 0, Creature, "🦚🪶", "", 0, 10},
    {"birdanimeat#.png", 0, 0, Creature, "🦚", "", 0, 3},
    {"birdanimwalk*", 0, 0, Creature, "🦚", "", 0, 1},
    // The farmer and her tools.
    {"playeranimwalk*", 0, 0, Farmer, "", "", 0, 1},
    {"playeranimidle#.png", 0, 0, Farmer, "", "", 0, 0},
    {"playeranimsteal#.png", 0, 0, FarmerWork, "🥚", "", 0, 6},
    {"playeranimpeckedbychicken#.png", 0, 0, FarmerWork, "🐓", "", 0, 7},
    {"playeranimstirringcaldron#.png", 0, 0, FarmerWork, "🥄", "", 0, 0},
    {"playeranimsmoke#.png", 0, 0, FarmerWork, "💨", "", 0, 1},
    {"playeranimwand#.png", 0, 0, FarmerWork, "🪄✨", "", 0, 2},
    {"animDigging#.png", 0, 0, FarmerWork, "⛏", "", 0, 3},
    {"animSowing#.png", 0, 0, FarmerWork, "🌱", "", 0, 4},
    {"animBroom#.png", 0, 0, FarmerWork, "🧹🐀", "", 0, 5},
    // Cauldron and animals (variant: 3 eat, 4 shake, 5 call, 8 lay, 9 peck,
    // 11 grow wool, 12 shave, 13 hungry, 14 shake shaved).
    {"objCaldron#.png", 0, 0, Cauldron},
    {"objCowMoo#.png", 0, 0, Creature, "🐄", "MOO", 0, 5},
    {"objCowShake#.png", 0, 0, Creature, "🐄", "", 0, 4},
    {"objCowEating#.png", 0, 0, Creature, "🐄🌾", "", 0, 3},
    {"objSheepIdle.png", 0, 0, Creature, "🐑", "", 0, 0},
    {"objSheepIdle1.png", 0, 0, Creature, "🐑", "", 0, 15},
    {"objSheepEating#.png", 0, 0, Creature, "🐑🌾", "", 0, 3},
    {"objSheepShakingShaved#.png", 0, 0, Creature, "🐑", "", 0, 14},
    {"objSheepHungry#.png", 0, 0, Creature, "🐑", "!", 0, 13},
    {"objSheepShave#.png", 0, 0, Creature, "🐑✂", "", 0, 12},
    {"objSheepGrow#.png", 0, 0, Creature, "🐑", "", 0, 11},
    {"objChickenIdle*", 0, 0, Creature, "🐓", "", 0, 0},
    {"objChickenEating#.png", 0, 0, Creature, "🐓🌽", "", 0, 3},
    {"objChickenHungry*", 0, 0, Creature, "🐓", "!", 0, 13},
    {"objChickenWalk*", 0, 0, Creature, "🐓", "", 0, 1},
    {"objChickenLayingEggs.png", 0, 0, Creature, "🐓🥚", "", 0, 8},
    {"objChickenRun*", 0, 0, Creature, "🐓", "", 0, 2},
    {"objChickenPeckingPlayer#.png", 0, 0, Creature, "🐓", "", 0, 9},
    // Makers at work, barn, well, crates, spells.
    {"objPieSmoke#.png", 0, 0, Smoke, "", "", 0xB0A9A0, 0},
    {"objIceCreamSmoke#.png", 0, 0, Smoke, "❄", "", 0xDDF4FF, 1},
    {"objSweaterKnitting#.png", 0, 0, Knitting, "🧶🧥"},
    {"objBarnAnimDoorsSwing#.png", 0, 0, BarnDoors},
    {"objBarnAnimRooster#.png", 0, 0, Weathervane, "🐓"},
    {"objWellAnimNormal#.png", 0, 0, WellAnim, "", "", 0, 0},
    {"objWellAnimGetWater#.png", 0, 0, WellAnim, "🪣", "", 0, 1},
    {"objCratesAnimShake#.png", 0, 0, Crates, "", "", 0, 1},
    {"animPlantSpell#.png", 0, 0, PlantSpell, "✨🌱"},
    {"animBirdFlying.png", 0, 0, Creature, "🐦", "", 0, 6},
    {"animCartoonFight#.png", 0, 0, Fight, "💥⭐💢"},

    // Anything else: a labelled placeholder, so a new name still gets a file
    // and a test points at the missing rule.
    {"*", 64, 64, Placeholder},
};

// Buttons, by button name. Variant: 0 text, 1 icon, 2 icon and text,
// 3 shop or spell tile, 4 page tab, 5 check box, 6 seed packet. A button's
// position is its top-left corner, so the sizes fit the rows the game lays
// out: the tool bar's buttons 123 and 43 pixels apart above the screen's
// bottom, the seed packets 48 apart, "yes" and "no" round the centre.
const PaintRule kButtonRules[] = {
    {"menu", 112, 32, Button, "", "Menu", 0x8D6E63, 0},
    {"move", 40, 36, Button, "✋", "", 0x42A5F5, 1},
    {"remove", 40, 36, Button, "❌", "", 0xEF5350, 1},
    {"shovel", 40, 36, Button, "⛏", "", 0x8D6E63, 1},
    {"shop", 112, 32, Button, "🛒", "Shop", 0x43A047, 2},
    {"spellbook", 112, 32, Button, "📖", "Spells", 0x7E57C2, 2},
    {"btnFlower", 44, 48, Button, "🌷", "", 0xF48FB1, 6},
    {"btnOrange", 44, 48, Button, "🍊", "", 0xFFB74D, 6},
    {"btnWheat", 44, 48, Button, "🌾", "", 0xFFE082, 6},
    {"btnCorn", 44, 48, Button, "🌽", "", 0xFFF176, 6},
    {"btnStrawberry", 44, 48, Button, "🍓", "", 0xEF9A9A, 6},
    {"btnMelon", 44, 48, Button, "🍉", "", 0xA5D6A7, 6},
    {"btnCropsClose", 58, 56, Button, "✖", "", 0xEF5350, 1},
    {"btnCrops", 58, 56, Button, "🌱", "", 0x43A047, 1},
    {"cancel", 100, 44, Button, "", "Cancel", 0xE53935, 0},
    {"yes", 100, 44, Button, "", "Yes", 0x43A047, 0},
    {"no", 100, 44, Button, "", "No", 0xE53935, 0},
    {"ok", 110, 44, Button, "", "OK", 0x43A047, 0},
    {"ok2", 120, 44, Button, "", "OK", 0x43A047, 0},
    {"start", 160, 50, Button, "", "Start", 0x43A047, 0},
    {"continuesmall", 120, 44, Button, "", "Continue", 0x43A047, 0},
    {"skiptutorial", 160, 36, Button, "", "Skip tutorial", 0x8D6E63, 0},
    {"questX", 16, 16, Button, "✖", "", 0xE53935, 1},
    {"competition", 260, 44, Button, "🏅", "Competition", 0xFB8C00, 2},
    {"resume", 260, 44, Button, "▶", "Resume", 0x43A047, 2},
    {"smalloptions", 260, 44, Button, "⚙", "Options", 0x1E88E5, 2},
    {"trophyroom", 260, 44, Button, "🏆", "Trophy Room", 0xFB8C00, 2},
    {"screenshot", 200, 44, Button, "📷", "Screenshot", 0x1E88E5, 2},
    {"tips", 260, 44, Button, "💡", "Tips", 0x1E88E5, 2},
    {"backtomenu", 260, 44, Button, "🏠", "Main Menu", 0xE53935, 2},
    {"shopclose", 140, 44, Button, "", "Close", 0xE53935, 0},
    {"shopseeds", 200, 44, Button, "🌱", "Seeds", 0x43A047, 4},
    {"shopanimals", 200, 44, Button, "🐄", "Animals", 0x43A047, 4},
    {"shopmakers", 200, 44, Button, "🏭", "Makers", 0x43A047, 4},
    {"shopflowers", 140, 100, Button, "🌷", "", 0xF48FB1, 3},
    {"shoporange", 140, 100, Button, "🍊", "", 0xFFB74D, 3},
    {"shopwheat", 140, 100, Button, "🌾", "", 0xFFE082, 3},
    {"shopcorn", 140, 100, Button, "🌽", "", 0xFFF176, 3},
    {"shopstrawberry", 140, 100, Button, "🍓", "", 0xEF9A9A, 3},
    {"shopwatermelon", 140, 100, Button, "🍉", "", 0xA5D6A7, 3},
    {"shopsheep", 140, 100, Button, "🐑", "", 0xCFD8DC, 3},
    {"shoppeacock", 140, 100, Button, "🦚", "", 0x80CBC4, 3},
    {"shopcow", 140, 100, Button, "🐄", "", 0xD7CCC8, 3},
    {"shopchicken", 140, 100, Button, "🐔", "", 0xFFE0B2, 3},
    {"shopbarn", 140, 100, Button, "🏠", "", 0xEF9A9A, 3},
    {"shopcrates", 140, 100, Button, "📦", "", 0xD7CCC8, 3},
    {"shopwell", 140, 100, Button, "🪣", "", 0x90CAF9, 3},
    {"shoppowder", 140, 100, Button, "✨", "", 0xD1C4E9, 3},
    {"shopbroom", 140, 100, Button, "🧹", "", 0xFFE0B2, 3},
    {"shopsweater", 140, 100, Button, "🧶", "", 0xE1BEE7, 3},
    {"shoppie", 140, 100, Button, "🥧", "", 0xFFCC80, 3},
    {"shopicecream", 140, 100, Button, "🍦", "", 0xB3E5FC, 3},
    {"shopcaldron", 140, 100, Button, "🫕", "", 0xC5E1A5, 3},
    {"spellBtnShoes", 150, 130, Button, "👟", "", 0xB39DDB, 3},
    {"spellBtnWand", 150, 130, Button, "🪄", "", 0xB39DDB, 3},
    {"spellBtnCloud", 150, 130, Button, "🌧", "", 0x90CAF9, 3},
    {"spellBtnPlant", 150, 130, Button, "🌱", "", 0xA5D6A7, 3},
    {"spellBtnFood", 150, 130, Button, "🌾", "", 0xFFE082, 3},
    {"spellBtnStock", 150, 130, Button, "📦", "", 0xD7CCC8, 3},
    {"spellclose", 120, 44, Button, "", "Close", 0xE53935, 0},
    {"play", 240, 56, Button, "", "Play", 0x43A047, 0},
    {"options", 240, 56, Button, "", "Options", 0x1E88E5, 0},
    {"trophyroom2", 240, 56, Button, "", "Trophy Room", 0xFB8C00, 0},
    {"Exit", 240, 56, Button, "", "Exit", 0xE53935, 0},
    {"changeplayer", 200, 44, Button, "", "Change Player", 0x8D6E63, 0},
    {"continuegame", 240, 56, Button, "", "Continue", 0x43A047, 0},
    {"btnrelaxed", 150, 36, Button, "", "Relaxed", 0x66BB6A, 0},
    {"btnnormal", 150, 36, Button, "", "Normal", 0x42A5F5, 0},
    {"btnexpert", 150, 36, Button, "", "Expert", 0xEF5350, 0},
    {"btnfreemode", 150, 36, Button, "", "Free Mode", 0xAB47BC, 0},
    {"btnextra", 150, 36, Button, "", "Extra", 0xFFA726, 0},
    {"Create", 110, 40, Button, "", "Create", 0x43A047, 0},
    {"Delete", 110, 40, Button, "", "Delete", 0xE53935, 0},
    {"backtiny", 120, 44, Button, "", "Back", 0x8D6E63, 0},
    {"highscore", 150, 44, Button, "", "High Scores", 0xFB8C00, 0},
    {"comicstrips", 150, 44, Button, "", "Comics", 0x1E88E5, 0},
    {"credits", 120, 44, Button, "", "Credits", 0x1E88E5, 0},
    {"check", 32, 32, Button, "✔", "", 0x43A047, 5},
    {"clear", 120, 44, Button, "", "Clear", 0xE53935, 0},
    {"scorerelaxed", 150, 40, Button, "", "Relaxed", 0x66BB6A, 4},
    {"scorenormal", 150, 40, Button, "", "Normal", 0x42A5F5, 4},
    {"scoreexpert", 150, 40, Button, "", "Expert", 0xEF5350, 4},
    {"previous", 120, 44, Button, "", "Previous", 0x8D6E63, 0},
    {"next2", 120, 44, Button, "", "Next", 0x43A047, 0},
    {"mainmenu", 150, 44, Button, "", "Main Menu", 0x8D6E63, 0},
    {"next", 120, 44, Button, "", "Next", 0x43A047, 0},
    {"skip", 120, 44, Button, "", "Skip", 0x8D6E63, 0},
    {"*", 120, 44, Button, "", "?", 0x9E9E9E, 0},
};

// Lets names match whatever case they are written in: "btncrops" finds the btnCrops row. It
// follows that two rows whose patterns differ only in case are the same to a lookup, and the lower
// one could not be reached.
char Fold(char c) {
    // tolower is defined only for EOF and for values that fit an unsigned char. Where char is
    // signed, a byte of 0x80 or above, as in UTF-8 text, would arrive as a negative number, hence
    // the inner cast.
    return char(std::tolower(static_cast<unsigned char>(c)));
}

// N is deduced from the table, so one body serves tables of different lengths and still knows
// which row is last; a plain pointer would lose that. The result refers to the table's own row,
// not to a copy, and IsFallbackRule depends on that address.
template <size_t N>
const PaintRule& FindIn(const PaintRule (&rules)[N], std::string_view name) {
    // Row order decides when several patterns fit, so a wider pattern has to stand below the
    // narrower ones it would swallow, and "*" below everything. The ending counts as part of the
    // name: "objSheepIdle" gets the 122 x 114 Still row, while "objSheepIdle.png" passes that row
    // by and reaches the Creature row further down.
    for (const PaintRule& r : rules)
        if (GlobMatch(r.pattern, name)) return r;
    // While the last pattern is "*", the loop has already returned, since "*" fits even an empty
    // name. Returning the same last row here keeps the function defined for every name and agrees
    // with the row IsFallbackRule tests for.
    return rules[N - 1];
}

} // namespace

// Matches the whole text, not a part of it: "*" stands for any run of characters, "#" for exactly
// one digit, and any other character for itself in either case. Each call settles the first
// pattern character and recurses on the rest, so the depth is bounded by the pattern's length.
// There is no escape, so a pattern cannot ask for a literal "*" or "#". For example, "customer##"
// takes "customer07" but neither "customer7" nor "customer123".
bool GlobMatch(std::string_view pattern, std::string_view text) {
    // Ties the match to the end of the text. For "ok" against "ok2" the pattern runs out with "2"
    // left over, so the answer is false; otherwise the "ok" button row, which stands above "ok2",
    // would swallow it and give 110 pixels of width instead of 120. The check also has to come
    // before pattern[0] is read.
    if (pattern.empty()) return text.empty();
    const char p = pattern[0];
    // The star is handled before the test for empty text below, because it may match nothing at
    // all: "rodentanim*" also accepts plain "rodentanim".
    if (p == '*') {
        // Tries the shortest run first and lengthens it until the rest of the pattern fits. For
        // "comic*mouth#" against "comicfathermouth2" the star meets "fathermouth2"; skipping 0 to
        // 5 characters fails, and skipping 6 leaves "mouth2", which fits. The bound is <= because
        // a closing star leaves an empty pattern, which fits only the empty tail at skip ==
        // text.size(), where substr is still valid. With < no pattern ending in "*" would match
        // anything, the closing rows of both tables included.
        for (size_t skip = 0; skip <= text.size(); ++skip)
            if (GlobMatch(pattern.substr(1), text.substr(skip))) return true;
        // Going on from here would compare the star itself with a character of the text. The
        // retries stay cheap because no pattern in the two tables has more than one star; several
        // in one pattern would multiply them.
        return false;
    }
    // From here on the pattern needs a character to use up, and the reads of text[0] below need
    // one to exist. "tips##" against "tips1" ends here: the first "#" takes the 1 and the second
    // finds nothing.
    if (text.empty()) return false;
    if (p == '#') {
        // A longer number needs one "#" per digit: "playeranimidle#.png" fits
        // "playeranimidle3.png", but in "playeranimidle10.png" it takes the 1 and then fails on
        // "." against "0". isdigit needs the unsigned char for the same reason as tolower in Fold.
        return std::isdigit(static_cast<unsigned char>(text[0])) &&
               GlobMatch(pattern.substr(1), text.substr(1));
    }
    // Both sides are folded because the patterns hold capitals themselves, as in "objCowMoo#.png".
    // A mismatch ends only this attempt; inside a star's loop the next skip is tried.
    return Fold(p) == Fold(text[0]) && GlobMatch(pattern.substr(1), text.substr(1));
}

// Expects the name as the table spells it, with its ending where the row has one: "credits.png"
// finds the credits picture, while "credits" alone ends at the 64 x 64 placeholder. An unknown
// name is not reported here; a caller that needs to know passes the result on to IsFallbackRule.
// The reference stays valid for the whole run, as the table is static.
const PaintRule& FindPictureRule(std::string_view name) {
    return FindIn(kPictureRules, name);
}
// Gives the rows in lookup order, without copying them. The patterns may hold "#" or "*", so this
// is not a list of file names, and the last entry is the catch-all.
std::span<const PaintRule> PictureRules() {
    return kPictureRules;
}
// Take the entries by reference when they are to be tested with IsFallbackRule, since a copied
// rule has another address and would not be recognised.
std::span<const PaintRule> ButtonRules() {
    return kButtonRules;
}
// Buttons have their own table because the same name can mean different art: "spellbook" is an 820
// x 560 picture in the other table and a 112 x 32 button marked "Spells" here, and "check" is an
// icon there and a check box here. A name without a row gets the 120 x 44 button marked "?".
const PaintRule& FindButtonRule(std::string_view button) {
    return FindIn(kButtonRules, button);
}

// Compares addresses, not contents, so the rule has to be the very reference a lookup returned or
// an entry of one of the spans. Both tables are tested, so the caller need not say which one the
// rule came from.
bool IsFallbackRule(const PaintRule& rule) {
    // Holds only while "*" is the last row of each table. A row added below it could never be
    // found, and lookups would go on returning the "*" row, now last but one, for which this test
    // answers false; unmatched names would then pass as having a rule. New rows therefore go above
    // it.
    return &rule == &kPictureRules[std::size(kPictureRules) - 1] ||
           &rule == &kButtonRules[std::size(kButtonRules) - 1];
}

} // namespace art
