/*
 * Looks up catalogue images by field name or product code, and frees those a screen does not need.
 * One macro list produces both the TImages fields and kFields, so the names and members stay in
 * step. The release groups are built from numbered field names, while comic-scene pictures are
 * found through FindImage. ReleaseScreenImages collects the groups for the given screen and then
 * releases the single images among them.
 */
#include "core/image_catalogue.h"

#include <array>
#include <string>

TImages* GameImages = nullptr;

namespace {

// Turns each catalogue name into its text paired with its member pointer, so a new picture needs
// adding only to the header's list.
#define ZF_IMAGE_FIELD_ENTRY(name) TImageField{#name, &TImages::name},
constexpr TImageField kFields[] = {ZF_IMAGE_CATALOGUE_FIELDS(ZF_IMAGE_FIELD_ENTRY)};
#undef ZF_IMAGE_FIELD_ENTRY

using Field = MVImagePtr TImages::*;

// The position is the product code minus 1, and kBigIcons must keep the same order: code 8 gives
// iconMilk and code 108 gives iconBigMilk.
constexpr std::array<Field, 13> kSmallIcons = {
    &TImages::iconFlowers, &TImages::iconOranges, &TImages::iconStrawberries, &TImages::iconWatermelon,
    &TImages::iconWheat,   &TImages::iconCorn,    &TImages::iconFeather,      &TImages::iconMilk,
    &TImages::iconWool,    &TImages::iconEggs,    &TImages::iconPie,          &TImages::iconSweater,
    &TImages::iconIceCream};
constexpr std::array<Field, 13> kBigIcons = {
    &TImages::iconBigFlowers,    &TImages::iconBigOranges, &TImages::iconBigStrawberries,
    &TImages::iconBigWatermelon, &TImages::iconBigWheat,   &TImages::iconBigCorn,
    &TImages::iconBigFeather,    &TImages::iconBigMilk,    &TImages::iconBigWool,
    &TImages::iconBigEggs,       &TImages::iconBigPie,     &TImages::iconBigSweater,
    &TImages::iconBigIceCream};

// The fields whose names run "<prefix><first>" .. "<prefix><last><suffix>".
void AddRun(std::vector<Field>& out, const std::string& prefix, int first, int last,
            const std::string& suffix = "") {
    // A name missing from the catalogue adds a null member pointer, which addFields later skips.
    for (int i = first; i <= last; ++i)
        out.push_back(FindImageCatalogueField(prefix + std::to_string(i) + suffix));
}

std::vector<Field> PortraitsAndTips() {
    std::vector<Field> out;
    AddRun(out, "character", 1, 13);
    AddRun(out, "character", 1, 13, "h");
    // The catalogue has no tips7 or tips36, hence three separate runs.
    AddRun(out, "tips", 1, 6);
    AddRun(out, "tips", 8, 35);
    AddRun(out, "tips", 37, 44);
    return out;
}

std::vector<Field> MapChapters() {
    std::vector<Field> out;
    AddRun(out, "mapChapter", 1, 8);
    AddRun(out, "mapChapter", 1, 8, "d");
    return out;
}

std::vector<Field> TrophyRoomPictures() {
    std::vector<Field> out{&TImages::backgroundTrophyRoom};
    AddRun(out, "comic", 1, 10);
    AddRun(out, "comic", 1, 10, "d");
    out.push_back(&TImages::comicOver);
    return out;
}

// The comic strip screen's scene pictures, found by name; "comicbackhills1"
// stays loaded.
std::vector<std::string> ComicScenePictures() {
    std::vector<std::string> out{"comiclight1"};
    // Numbers start at 1, so run("comicfather", 4) adds "comicfather1" to "comicfather4".
    auto run = [&out](const std::string& prefix, int last) {
        for (int i = 1; i <= last; ++i)
            out.push_back(prefix + std::to_string(i));
    };
    run("comicplayer", 9);
    run("comicplayermouth", 9);
    run("comicfather", 4);
    run("comicfathermouth", 5);
    run("comicmother", 6);
    run("comicmothermouth", 6);
    out.push_back("comicbackhouse1");
    run("comicmayor", 3);
    run("comicmayormouth", 3);
    run("comicevil", 5);
    run("comicevilmouth", 3);
    run("comicwizard", 2);
    run("comicwizardmouth", 3);
    out.push_back("comicworker1");
    run("comicworkermouth", 3);
    run("comiccat", 3);
    run("comicdynamite", 2);
    out.push_back("comictheend1");
    out.push_back("comicfadebottom");
    out.push_back("comicfadetop");
    return out;
}

// The pictures ReleaseScreenImages frees for that screen, in order (nullptr
// for a field or name that holds none).
std::vector<MVImagePtr> ScreenImagesToRelease(TImageScreen screen) {
    std::vector<MVImagePtr> out;
    // Without a catalogue the list stays empty, comic-scene pictures included.
    if (!GameImages) return out;
    auto addFields = [&out](const std::vector<Field>& fields) {
        for (Field f : fields)
            if (f) out.push_back(GameImages->*f);
    };
    // Each test names the screens that keep a group. Game is named in none of them, so it frees
    // every group; Competition keeps the portraits, tips and map background but frees the chapter
    // pictures.
    if (screen != TImageScreen::Competition) addFields(PortraitsAndTips());
    if (screen != TImageScreen::Map && screen != TImageScreen::Competition)
        out.push_back(GameImages->backgroundMap);
    if (screen != TImageScreen::Map) addFields(MapChapters());
    if (screen != TImageScreen::TrophyRoom) addFields(TrophyRoomPictures());
    if (screen != TImageScreen::Title) {
        out.push_back(GameImages->TitleScreen);
        out.push_back(GameImages->titleHills);
        out.push_back(GameImages->introLogo1);
        out.push_back(GameImages->introLogo2);
    }
    if (screen != TImageScreen::ComicStrip)
        for (const std::string& name : ComicScenePictures())
            out.push_back(FindImage(name));
    return out;
}

} // namespace

std::span<const TImageField> ImageCatalogueFields() {
    return kFields;
}

MVImagePtr TImages::*FindImageCatalogueField(std::string_view name) {
    // Linear search; the null result must be tested before it is applied to a TImages object.
    for (const TImageField& f : kFields)
        if (f.name == name) return f.member;
    return nullptr;
}

MVImagePtr GetProductIcon(int code) {
    if (!GameImages) return nullptr;
    // The range checks keep the index within 0-12; codes such as 0, 14 or 100 fall through to
    // nullptr.
    if (code >= 1 && code <= 13) return GameImages->*kSmallIcons[size_t(code - 1)];
    if (code >= 101 && code <= 113) return GameImages->*kBigIcons[size_t(code - 101)];
    return nullptr;
}

void ReleaseScreenImages(TImageScreen screen) {
    // Null entries are possible, so they are tested before the type is read. The catalogue fields
    // themselves are not reset; only the pictures they refer to are released.
    for (const MVImagePtr& entry : ScreenImagesToRelease(screen))
        if (entry && entry->imageType == IMAGE_TYPE_SINGLE) entry->Release();
}
