#pragma once
// The image database: every picture the game draws by name. An entry records
// how to load one file (a single picture or a strip of equal frames); it is
// loaded when registered or, when registered lazily, on its first draw, and a
// single picture can be released and loads again on its next draw.
// MVAnimation plays frame numbers taken from one or more strips.
#include "framework/animation.h"
#include "framework/game_image.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MVAnimation;
class MVImage;
using MVImagePtr = std::shared_ptr<MVImage>;
using MVAnimationPtr = std::shared_ptr<MVAnimation>;

constexpr int IMAGE_TYPE_SINGLE = 0;
constexpr int IMAGE_TYPE_STRIP = 1;

class MVImage : public std::enable_shared_from_this<MVImage> {
public:
    // Sets the loaded picture's handle; nothing when not loaded.
    void SetHandle(int x, int y);
    // Loads the picture first when it is not loaded, then draws frame 0 at
    // (x + modx, y + mody) with the current drawing state.
    void Draw(float x, float y);
    // An animation over this entry (slot 0) with room for slots strips. An
    // empty frames list with count > 0 plays 0 .. count - 1; the cycle lasts
    // int(seconds * 1000) ms.
    MVAnimationPtr AddAnimation(const std::vector<int>& frames, int count, float seconds, int slots);
    // Drops the picture; the next Draw loads it again with the same flags and
    // handle.
    void Release() { image.reset(); }
    bool Loaded() const { return image != nullptr; }
    int FrameCount() const { return image && image->image ? image->image->Frames() : 0; }

    TGameImagePtr image;
    std::string filename;
    std::string fileExt; // "." + extension of the last single-picture load
    int flags = -1;
    int tmidhandle = 1;
    int imageType = IMAGE_TYPE_SINGLE;
    int frameWidth = 0, frameHeight = 0;
    int animStart = 0;
    int numAnimFrames = 1;
    int currentFrame = 0;
    std::vector<MVAnimationPtr> animations; // nothing fills it
    int modx = 0, mody = 0;
};

class MVImageDB {
public:
    // Path is the framework's image folder at creation (empty without a game).
    MVImageDB();
    explicit MVImageDB(std::string path) : Path(std::move(path)) {}

    void Init();
    // Every entry drops its picture; single pictures load again at once.
    void ReloadAllImages();
    // A new entry; nothing is loaded and names are not checked for repeats.
    MVImagePtr Add(const std::string& name, int flags, int midHandle, int imageType, int frameWidth,
                   int frameHeight, int numFrames);
    // Loads the entry as a single picture; a missing file is fatal
    // ("Error loading bitmap " + path).
    int Load(MVImage& entry);
    MVImagePtr AddAndLoadFromTImage(plat::ImagePtr picture, const std::string& name, int flags,
                                    int midHandle);
    MVImagePtr AddAndLoad(const std::string& name, int flags, int midHandle);
    // The first entry registered under the name, letter case ignored and the
    // extension compared as written; nullptr when there is none.
    MVImagePtr FindImage(const std::string& name) const;
    MVImagePtr AddAndLoadAnimationFile(const std::string& name, int frameWidth, int frameHeight,
                                       int numFrames, int flags, int midHandle);
    // Loads the entry as a strip; a missing or too small file is fatal
    // ("Error loading anim bitmap " + path).
    int LoadAnimation(MVImage& entry);
    // A new entry of the same name and layout sharing the source's picture.
    MVImagePtr CloneAnimation(const MVImage& entry);
    // Loads the entry, single picture or strip, from pixels already read
    // from its LoadPath; fatal with the loaders' messages when there are none.
    int LoadFromPixels(MVImage& entry, std::optional<plat::Pixmap> pixels);
    // Zeroes the first count values.
    static void SetAnimation(std::vector<int>& values, int count);

    // The file a load reads: Path + the name, ".png" when it has no extension.
    std::string LoadPath(const MVImage& entry, std::string* extension = nullptr) const;

    std::vector<MVImagePtr> images;
    int currNumImages = 0;
    std::string Ext = ".png";
    std::string Path;
};

class MVAnimation {
public:
    // With slots <= 0 nothing happens. Otherwise slot 0 holds first and the
    // timer is one repeating phase of lengthMs, not started.
    void Init2(const std::vector<int>& frames, int numFrames, int lengthMs, MVImagePtr first, int slots);
    // The same over a picture that is not in the database.
    void Init(const std::vector<int>& frames, int numFrames, int lengthMs, TGameImagePtr picture, int slots);
    // Puts the strip into the first empty slot: 1, or 0 when none is free.
    int AddAnimationImage(MVImagePtr entry);
    // One tick of the timer.
    void Logic() { admin.Manage(); }
    // The current frame; nothing while the timer is not running, and nothing
    // for a frame number that no strip holds.
    void Draw(float x, float y);
    int IsFinished() const { return admin.Active ? 0 : 1; }
    // The frame number Draw shows now (-1 when there is none), and the slot
    // and frame within that slot's strip it is found in.
    int CurrentFrameNumber() const;
    bool Locate(int frame, int& slot, int& local) const;

    std::vector<int> frames;
    int numFrames = 0;
    int length = 0; // ms per cycle
    TAnimation admin;
    std::vector<MVImagePtr> images;
    int numImages = 0;
};

// The one database, made by LoadStartupImages.
extern std::shared_ptr<MVImageDB> ImageDB;
// ImageDB->FindImage, or nullptr while there is no database yet (set-up code
// may look pictures up before the start-up load has made it).
MVImagePtr FindImage(const std::string& name);
