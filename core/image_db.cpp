/*
 * Keeps a list of picture entries that are looked up by name, and plays numbered frames out of
 * them. Registering appends an entry with its load settings; the loaders read those settings back
 * to fill entry.image, so an entry can lose its picture and be loaded again. Both Draw methods
 * load on demand through the global ImageDB. An animation holds shared entries in slots: its timer
 * picks a position in the frame list, and the frame number found there is searched for across the
 * slots' strips.
 */
#include "core/image_db.h"

#include "framework/game.h"
#include "platform/files.h"

#include <cmath>

std::shared_ptr<MVImageDB> ImageDB;

namespace {

// Only A to Z are folded; other bytes, accented letters included, must match exactly. Sizes are
// compared first, so b[i] stays in range.
bool SameNameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A strip entry loads as a strip, anything else as a single picture.
void LoadEntry(MVImageDB& db, MVImage& entry) {
    if (entry.imageType == IMAGE_TYPE_STRIP)
        db.LoadAnimation(entry);
    else
        db.Load(entry);
}

} // namespace

MVImagePtr FindImage(const std::string& name) {
    return ImageDB ? ImageDB->FindImage(name) : nullptr;
}

// --- MVImage -----------------------------------------------------------------

void MVImage::SetHandle(int x, int y) {
    // The handle belongs to the picture, not the entry, so entries that share one picture through
    // CloneAnimation all see the change.
    if (image && image->image) image->image->SetHandle(float(x), float(y));
}

void MVImage::Draw(float x, float y) {
    if (!image && ImageDB) ImageDB->Load(*this);
    if (!image || !image->image) return;
    plat::DrawImage(*image->image, x + float(modx), y + float(mody), 0);
}

MVAnimationPtr MVImage::AddAnimation(const std::vector<int>& frameList, int count, float seconds, int slots) {
    std::vector<int> list = frameList;
    // Only an empty list is filled in: count 4 gives 0, 1, 2, 3, while a given list is kept even
    // when its size differs from count.
    if (list.empty() && count > 0) {
        list.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            list[size_t(i)] = i;
    }
    auto anim = std::make_shared<MVAnimation>();
    // shared_from_this needs this entry to be owned by a shared_ptr already, as those made by Add
    // and MVAnimation::Init are. The length is cut to whole milliseconds, so 0.5 seconds gives
    // 500.
    anim->Init2(list, count, int(seconds * 1000.0f), shared_from_this(), slots);
    return anim;
}

// --- MVImageDB ---------------------------------------------------------------

MVImageDB::MVImageDB() : Path(Game ? Game->ImagePath : std::string()) {}

void MVImageDB::Init() {
    images.clear();
    currNumImages = 0;
}

void MVImageDB::ReloadAllImages() {
    for (const auto& entry : images) {
        entry->image.reset();
        // Strips stay empty here and come back through LoadEntry when MVAnimation::Draw next needs
        // them.
        if (entry->imageType == IMAGE_TYPE_SINGLE) Load(*entry);
    }
}

MVImagePtr MVImageDB::Add(const std::string& name, int flags, int midHandle, int imageType, int frameWidth,
                          int frameHeight, int numFrames) {
    auto entry = std::make_shared<MVImage>();
    entry->filename = name;
    entry->flags = flags;
    entry->tmidhandle = midHandle;
    entry->imageType = imageType;
    entry->frameWidth = frameWidth;
    entry->frameHeight = frameHeight;
    entry->numAnimFrames = numFrames;
    images.push_back(entry);
    currNumImages = int(images.size());
    return entry;
}

std::string MVImageDB::LoadPath(const MVImage& entry, std::string* extension) const {
    std::string ext = "." + plat::ExtractExt(entry.filename);
    const std::string base = plat::StripExt(entry.filename);
    // A name without an extension leaves just the dot, and Ext takes its place: with Path "img/"
    // the name "barn" gives "img/barn.png".
    if (ext == ".") ext = Ext;
    if (extension) *extension = ext;
    return Path + base + ext;
}

int MVImageDB::Load(MVImage& entry) {
    std::string ext;
    const std::string path = LoadPath(entry, &ext);
    entry.image = TGameImage::Load(path, entry.flags, entry.tmidhandle);
    entry.fileExt = ext;
    return 1;
}

MVImagePtr MVImageDB::AddAndLoadFromTImage(plat::ImagePtr picture, const std::string& name, int flags,
                                           int midHandle) {
    auto entry = Add(name, flags, midHandle, IMAGE_TYPE_SINGLE, 0, 0, 1);
    entry->image = TGameImage::CreateFromImage(std::move(picture), name, midHandle);
    return entry;
}

MVImagePtr MVImageDB::AddAndLoad(const std::string& name, int flags, int midHandle) {
    auto entry = Add(name, flags, midHandle, IMAGE_TYPE_SINGLE, 0, 0, 1);
    Load(*entry);
    return entry;
}

MVImagePtr MVImageDB::FindImage(const std::string& name) const {
    for (const auto& entry : images)
        if (SameNameNoCase(entry->filename, name)) return entry;
    return nullptr;
}

MVImagePtr MVImageDB::AddAndLoadAnimationFile(const std::string& name, int frameWidth, int frameHeight,
                                              int numFrames, int flags, int midHandle) {
    auto entry = Add(name, flags, midHandle, IMAGE_TYPE_STRIP, frameWidth, frameHeight, numFrames);
    LoadAnimation(*entry);
    return entry;
}

int MVImageDB::LoadAnimation(MVImage& entry) {
    entry.image = TGameImage::LoadAnim(LoadPath(entry), entry.frameWidth, entry.frameHeight, entry.animStart,
                                       entry.numAnimFrames, entry.flags, entry.tmidhandle);
    return 1;
}

int MVImageDB::LoadFromPixels(MVImage& entry, std::optional<plat::Pixmap> pixels) {
    std::string ext;
    const std::string path = LoadPath(entry, &ext);
    if (entry.imageType == IMAGE_TYPE_STRIP) {
        entry.image =
            TGameImage::AnimFromPixels(std::move(pixels), path, entry.frameWidth, entry.frameHeight,
                                       entry.animStart, entry.numAnimFrames, entry.flags, entry.tmidhandle);
    } else {
        entry.image = TGameImage::FromPixels(std::move(pixels), path, entry.flags, entry.tmidhandle);
        entry.fileExt = ext;
    }
    return 1;
}

MVImagePtr MVImageDB::CloneAnimation(const MVImage& source) {
    auto entry = Add(source.filename, source.flags, source.tmidhandle, source.imageType, source.frameWidth,
                     source.frameHeight, source.numAnimFrames);
    // Copies the pointer, not the pixels. Releasing or reloading one entry leaves the other
    // holding the old picture.
    entry->image = source.image;
    return entry;
}

void MVImageDB::SetAnimation(std::vector<int>& values, int count) {
    for (int i = 0; i < count && size_t(i) < values.size(); ++i)
        values[size_t(i)] = 0;
}

// --- MVAnimation -------------------------------------------------------------

void MVAnimation::Init2(const std::vector<int>& frameList, int count, int lengthMs, MVImagePtr first,
                        int slots) {
    if (slots <= 0) return;
    images.assign(size_t(slots), nullptr);
    images[0] = std::move(first);
    numImages = slots;
    frames = frameList;
    numFrames = count;
    length = lengthMs;
    admin.Init(float(length), 0, 0, 1, 0);
}

void MVAnimation::Init(const std::vector<int>& frameList, int count, int lengthMs, TGameImagePtr picture,
                       int slots) {
    auto entry = std::make_shared<MVImage>();
    entry->image = std::move(picture);
    if (entry->image && entry->image->image) {
        // Locate counts frames by numAnimFrames, so it has to match the picture; without a picture
        // the default of 1 stays.
        entry->numAnimFrames = entry->image->image->Frames();
        if (entry->numAnimFrames > 1) entry->imageType = IMAGE_TYPE_STRIP;
    }
    Init2(frameList, count, lengthMs, std::move(entry), slots);
}

int MVAnimation::AddAnimationImage(MVImagePtr entry) {
    for (auto& slot : images) {
        if (!slot) {
            // The order of adding sets the numbering: a strip's frames continue after those of the
            // filled slots before it.
            slot = std::move(entry);
            return 1;
        }
    }
    return 0;
}

int MVAnimation::CurrentFrameNumber() const {
    // Frames listed beyond the list's real length count as none.
    const int playable = std::min(numFrames, int(frames.size()));
    if (playable <= 0) return -1;
    const float r = admin.GetRatioInv();
    // With numFrames 4 a ratio of 0.6 gives floor(2.4) = 2, and a ratio of exactly 1 gives 4,
    // which the next line brings back to 3.
    int i = int(std::floor(r * float(numFrames)));
    if (i >= numFrames) i = numFrames - 1;
    // Positions past the end of a short list are not wrapped: numFrames 6 over 4 listed frames
    // gives -1 for the last third of the ratio's range.
    if (i < 0 || i >= playable) return -1;
    return frames[size_t(i)];
}

// Treats the filled slots as one long run of frames. With strips of 10 and 6 frames, number 12
// passes the first, base becomes 10, and the result is slot 1, local 2. Empty slots take no
// numbers, and slot and local are written only on success.
bool MVAnimation::Locate(int frame, int& slot, int& local) const {
    if (frame < 0) return false;
    int base = 0;
    for (size_t s = 0; s < images.size(); ++s) {
        const auto& entry = images[s];
        if (!entry) continue;
        if (frame < base + entry->numAnimFrames) {
            slot = int(s);
            local = frame - base;
            return true;
        }
        base += entry->numAnimFrames;
    }
    return false;
}

void MVAnimation::Draw(float x, float y) {
    if (!admin.Active) return;
    const int f = CurrentFrameNumber();
    int slot = 0, local = 0;
    if (!Locate(f, slot, local)) return;
    MVImage& entry = *images[size_t(slot)];
    if (!entry.image && ImageDB) LoadEntry(*ImageDB, entry);
    if (!entry.image || !entry.image->image) return;
    // Locate went by numAnimFrames, the count the entry was registered with; the loaded picture
    // may hold fewer frames.
    if (local >= entry.image->image->Frames()) return;
    plat::DrawImage(*entry.image->image, x + float(entry.modx), y + float(entry.mody), local);
}
