/*
 * Brings the start-up pictures and sounds into the image database, the catalogue and the banks.
 * LoadStartupImages has to run first, since it creates the ImageDB that the later picture loading
 * uses. StartDecodingPictures lists paths in registration-table order and LoadAllImages takes the
 * decoded results in that order, so the two must agree on which entries have a picture. The
 * drawing functions then show catalogue pictures as backdrops.
 */
#include "core/asset_loading.h"

#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/image_registry.h"
#include "core/loading_screen.h"
#include "core/pak_media.h"
#include "core/sound_registry.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "framework/image_load.h"
#include "framework/picture_decode_queue.h"

int StartupDecodeWorkers = -1;

namespace {

// Does nothing without a loading screen, so the loaders can also run with no bar to move.
void MoveBar() {
    if (GameLoadingScreen) GameLoadingScreen->MoveBar();
}

// The catalogue field named in a registration table. An unknown name is a
// mistake in the tables, reported as loudly as a missing file.
void FillField(std::string_view field, const MVImagePtr& entry) {
    // An empty field name is normal and means the entry has no catalogue member. Names are looked
    // up only when there is a catalogue to fill.
    if (field.empty() || !GameImages) return;
    auto member = FindImageCatalogueField(field);
    if (!member) FatalError("Unknown image catalogue field " + std::string(field));
    // The lookup yields a pointer to member, so a table of names can fill the catalogue without a
    // branch for each field.
    GameImages->*member = entry;
}

// A null entry is passed over, so a backdrop can be drawn before all its pictures are registered.
void Draw(const MVImagePtr& image, float x, float y) {
    if (image) image->Draw(x, y);
}

} // namespace

plat::ImagePtr GetArchiveImageOrFail(const std::string& name, int flags) {
    // With no archive open the picture counts as missing and ends in the same fatal error.
    plat::ImagePtr picture = PakFiles ? GetImage(*PakFiles, name, flags) : nullptr;
    if (!picture) FatalError("Error loading bitmap " + name);
    return picture;
}

void AddImageToBank(plat::ImagePtr picture, const std::string& name, int midHandle, TImageBank* bank) {
    if (!bank) bank = ImageBank;
    if (!bank) return;
    const std::string key = StringToUpper(name);
    bank->Insert(key, TGameImage::CreateFromImage(std::move(picture), key, midHandle));
}

void LoadStartupImages() {
    ImageDB = std::make_shared<MVImageDB>();
    ImageDB->Init();
    for (const StartupImage& s : StartupImages()) {
        const std::string name(s.name);
        const int midHandle = s.centred ? 1 : 0;
        // Pictures in the Resources folder are decoded from the archive and handed over; for the
        // others the database finds and loads the file itself.
        MVImagePtr entry =
            s.folder == ImageFolder::Resources
                ? ImageDB->AddAndLoadFromTImage(GetArchiveImageOrFail(name, -1), name, -1, midHandle)
                : ImageDB->AddAndLoad(name, -1, midHandle);
        FillField(s.field, entry);
    }
    Game->Mouse.image = LoadImageOrFail(Game->ImagePath + "pointer.png");
    ImageBank->Load("paused", "", -1, 1);
    AddImageToBank(GetArchiveImageOrFail("particle1.png", -1), "particle1", 1);
    AddImageToBank(GetArchiveImageOrFail("particle2.png", -1), "particle2", 1);
    // Comes after the "paused" load above, because it looks that entry up in the bank.
    Game->SpritePausedCreate(ImageBank->Find("paused"));
}

void LoadAllSounds() {
    for (const TSoundFileEntry& s : AllSounds()) {
        SoundBank->Load(std::string(s.file), 1.0f, 1.0f, "", s.loop ? 1 : 0);
        if (s.moveBarAfter) MoveBar();
    }
}

std::unique_ptr<TPictureDecodeQueue> StartDecodingPictures() {
    if (StartupDecodeWorkers == 0 || !ImageDB) return nullptr;
    std::vector<std::string> paths;
    // A scratch entry that only carries a filename into LoadPath, so the paths match the ones the
    // database works out for itself. It is not added to the database here.
    MVImage probe;
    for (const ImageRegistration& r : ImageRegistrations()) {
        // LoadAllImages takes no result for a Registered entry, so none may be queued. For the
        // order Loaded, Registered, Strip there are two paths and two calls to Next; an extra path
        // would shift later pictures onto the wrong entries.
        if (r.kind == ImageRegistrationKind::Registered) continue;
        probe.filename = std::string(r.name);
        paths.push_back(ImageDB->LoadPath(probe));
    }
    // A setting of 0 has already returned above, so the 0 passed here comes from -1 and asks for
    // one worker per core.
    return std::make_unique<TPictureDecodeQueue>(std::move(paths), std::max(StartupDecodeWorkers, 0));
}

void LoadAllImages(TPictureDecodeQueue* decoded) {
    for (const ImageRegistration& r : ImageRegistrations()) {
        const std::string name(r.name);
        MVImagePtr entry;
        switch (r.kind) {
        case ImageRegistrationKind::Registered:
            entry = ImageDB->Add(name, -1, 1, IMAGE_TYPE_SINGLE, 0, 0, 1);
            break;
        case ImageRegistrationKind::Loaded:
            if (!decoded) {
                entry = ImageDB->AddAndLoad(name, -1, 1);
                break;
            }
            // With a queue, the single step of AddAndLoad is split: the entry is registered first,
            // then filled with pixels already decoded.
            entry = ImageDB->Add(name, -1, 1, IMAGE_TYPE_SINGLE, 0, 0, 1);
            // Next must be called exactly once for each Loaded or Strip entry, in table order, to
            // stay in step with the queued paths.
            ImageDB->LoadFromPixels(*entry, decoded->Next().second);
            break;
        case ImageRegistrationKind::Strip:
            if (!decoded) {
                entry =
                    ImageDB->AddAndLoadAnimationFile(name, r.frameWidth, r.frameHeight, r.frameCount, -1, -1);
                break;
            }
            entry = ImageDB->Add(name, -1, -1, IMAGE_TYPE_STRIP, r.frameWidth, r.frameHeight, r.frameCount);
            ImageDB->LoadFromPixels(*entry, decoded->Next().second);
            break;
        }
        FillField(r.field, entry);
        if (r.movesLoadingBar) MoveBar();
    }
    // This picture comes from the archive and goes into the image bank, so it is in neither the
    // table nor the decode queue.
    AddImageToBank(GetArchiveImageOrFail("credits.png", -1), "credits", 1);
    MoveBar();
}

void DrawLoadingScreenPictures() {
    if (!GameImages) return;
    Draw(GameImages->titleSky, 0, 0);
    Draw(GameImages->titleHills, 0, 0);
    Draw(FindImage("comiccloud2"), 0, 0);
}

void DrawTitleBackdrop() {
    if (!GameImages) return;
    Draw(GameImages->titleSky, 0, 0);
    Draw(GameImages->titleHills, 0, 0);
    Draw(FindImage("comiccloud2"), 0, 0);
    Draw(GameImages->titleLogo, 255, 0);
    Draw(GameImages->titleLogo2, 255, 0);
    Draw(GameImages->TitleScreen, 512, 384);
}
