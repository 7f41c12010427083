/*
 * Plays one comic scene from a set of timers. A tick moves the scroll origin and then the objects;
 * an object advances its timeline, starts or stops its sound as phases change and ticks its speech
 * bubble last. Drawing only reads the current phases and turns them into position, alpha, mouth
 * picture and typed text. A bubble takes its timing from its object's timeline through a weak
 * link, so the two do not keep each other alive.
 */
#include "frontend/comic_scene.h"

#include "core/image_catalogue.h"
#include "core/ui_helpers.h"
#include "framework/game.h"
#include "framework/text_lines.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"

#include <cstdio>

namespace {

// The three pictures belong to the three phases of the talk timer; the offset is added to the
// point where the figure itself is drawn.
constexpr TMouthEntry kMouths[] = {
    {"MOUTHM1", {"comicplayermouth1", "comicplayermouth2", "comicplayermouth3"}, 10, -135},
    {"MOUTHM2", {"comicplayermouth4", "comicplayermouth5", "comicplayermouth6"}, -19, -134},
    {"MOUTHM3", {"comicplayermouth7", "comicplayermouth8", "comicplayermouth9"}, -19, -134},
    {"MOUTHO1", {"comicmothermouth1", "comicmothermouth2", "comicmothermouth3"}, -31, -139},
    {"MOUTHO2", {"comicmothermouth4", "comicmothermouth5", "comicmothermouth6"}, -31, -139},
    {"MOUTHF1", {"comicfathermouth1", "comicfathermouth2", "comicfathermouth3"}, -21, -167},
    {"MOUTHF2", {"comicfathermouth3", "comicfathermouth4", "comicfathermouth5"}, -21, -167},
    {"MOUTHW1", {"comicwizardmouth1", "comicwizardmouth2", "comicwizardmouth3"}, 7, -126},
    {"MOUTHB1", {"comicevilmouth1", "comicevilmouth2", "comicevilmouth3"}, -12, -143},
    {"MOUTHA1", {"comicmayormouth1", "comicmayormouth2", "comicmayormouth3"}, 14, -96},
    {"MOUTHR1", {"comicworkermouth1", "comicworkermouth2", "comicworkermouth3"}, -121, -117},
};

// Catalogue pictures load on their first draw; the bubble measures its tiles
// before that.
plat::Image* Loaded(const MVImagePtr& entry) {
    // The pointer returned stays owned by the catalogue entry. It is null when the entry is
    // missing or still has no picture after loading.
    if (!entry) return nullptr;
    if (!entry->Loaded() && ImageDB) {
        if (entry->imageType == IMAGE_TYPE_STRIP)
            ImageDB->LoadAnimation(*entry);
        else
            ImageDB->Load(*entry);
    }
    return entry->image ? entry->image->image.get() : nullptr;
}

// 0 when the picture is missing. TTalkBubble::Init tests for that before dividing and counts no
// tiles, so Draw shows text without a frame.
int TileWidth() {
    plat::Image* top = GameImages ? Loaded(GameImages->bubbleTop) : nullptr;
    return top ? top->Width() : 0;
}

int TileHeight() {
    plat::Image* left = GameImages ? Loaded(GameImages->bubbleLeft) : nullptr;
    return left ? left->Height() : 0;
}

void DrawCatalogue(const MVImagePtr& entry, float x, float y) {
    if (entry) entry->Draw(x, y);
}

// No lines, or more than five, get the height for two.
int BubbleHeightForLines(size_t lines) {
    switch (lines) {
    case 1:
        return 34;
    case 2:
        return 56;
    case 3:
        return 84;
    case 4:
        return 112;
    case 5:
        return 132;
    default:
        return 56;
    }
}

} // namespace

// Skips bytes of the form 10xxxxxx, which only continue a UTF-8 sequence: a letter stored as C3 A9
// counts once.
size_t TextCharacterCount(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

const TMouthEntry* FindMouth(std::string_view objectName) {
    for (const TMouthEntry& m : kMouths)
        if (objectName.size() >= m.suffix.size() &&
            objectName.substr(objectName.size() - m.suffix.size()) == m.suffix)
            return &m;
    return nullptr;
}

// --- TTalkBubble ---------------------------------------------------------------

void TTalkBubble::Init(const std::string& text, float x, float y, TBitmapFontPtr font,
                       const std::shared_ptr<TStripSceneObject>& owner, int arrowDirection, int arrowPosition,
                       float width, float height, const std::string& voFile) {
    Text = text;
    X = x;
    Y = y;
    BitmapFont = std::move(font);
    StripSceneObject = owner;
    ArrowDirection = arrowDirection;
    ArrowPosition = arrowPosition;
    SizeX = width;
    SizeY = height;
    VoFile = voFile;
    if (!VoFile.empty()) {
        VoSound = LoadVoiceOver(VoFile);
        if (!VoSound)
            std::fprintf(stderr, "comic strip: no voice-over '%s' in %s\n", VoFile.c_str(),
                         Game ? Game->SpeechPath.c_str() : "");
    }
    // The measured text replaces the script's size: a widest line of 190 gives a width of 200, and
    // three lines a height of 84. Only whole tiles count below, so a tile width of 16 gives 12
    // tiles. A width of 0 stays 0 and means no frame.
    if (BitmapFont && SizeX != 0) {
        const std::vector<std::string> lines = SplitTextLines(Text);
        int widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, BitmapFont->StringWidth(line));
        if (widest != 0) SizeX = float(widest + 10);
        SizeY = float(BubbleHeightForLines(lines.size()));
    }
    const int tw = TileWidth(), lh = TileHeight();
    CountHorizontal = tw > 0 ? int(SizeX / float(tw)) : 0;
    CountVertical = lh > 0 ? int(SizeY / float(lh)) : 0;
}

void TTalkBubble::Logic() {
    auto owner = StripSceneObject.lock();
    if (!owner || !owner->ObjectAnimation) return;
    const TAnimation& a = *owner->ObjectAnimation;
    // Speech starts in phase 2, the phase that also types the text; the flag keeps later ticks of
    // that phase from starting it again.
    if (a.TotalPhases > 2 && a.CurrentPhase == 2 && !HasPlayedVo && VoSound) {
        if (Game) Game->SpeechPlay(VoSound->sound);
        HasPlayedVo = 1;
    }
}

std::string TTalkBubble::ShownText() const {
    auto owner = StripSceneObject.lock();
    if (!owner || !owner->ObjectAnimation || VoFile.empty()) return Text;
    const TAnimation& a = *owner->ObjectAnimation;
    if (a.CurrentPhase == 3) return Text;
    if (a.CurrentPhase != 2) return {};
    const size_t length = TextCharacterCount(Text);
    // The factor 1.25 ends the typing before the phase does. For 20 characters a ratio of 0.5
    // gives n = 12 and shows 11 of them; once the ratio passes 0.84, n exceeds 20 and the whole
    // text shows.
    const long n = long(a.GetRatioInv() * 1.25f * float(length));
    if (n < 2) return {};
    if (size_t(n) > length) return Text;
    // The first n - 1 characters, whole UTF-8 sequences.
    size_t chars = 0, end = 0;
    while (end < Text.size()) {
        // Stopping only at a lead byte lets the continuation bytes of the last shown character
        // through.
        if ((static_cast<unsigned char>(Text[end]) & 0xC0) != 0x80) {
            if (chars == size_t(n - 1)) break;
            ++chars;
        }
        ++end;
    }
    std::string shown = Text.substr(0, end);
    // The cut can fall between the CR and LF of one line end; the LF is added to keep the pair
    // whole.
    if (!shown.empty() && shown.back() == '\r') shown += '\n';
    return shown;
}

void TTalkBubble::Draw() {
    if (Text.empty()) return;
    if (CountHorizontal != 0 && CountVertical != 0 && GameImages) {
        const TImages& im = *GameImages;
        const float tw = float(TileWidth()), lh = float(TileHeight());
        // The edges follow the tile counts, not SizeX and SizeY, so the corners meet the last
        // whole tile.
        const float right = X + 4 + float(CountHorizontal) * tw;
        const float bottom = Y + float(CountVertical) * lh;
        plat::SetColor(255, 255, 255);
        plat::DrawRect(X, Y, float(CountHorizontal) * tw, float(CountVertical) * lh);
        DrawCatalogue(im.bubbleTopLeft, X - 4, Y - 4);
        DrawCatalogue(im.bubbleTopRight, right, Y - 4);
        DrawCatalogue(im.bubbleBottomLeft, X - 4, bottom + 4);
        DrawCatalogue(im.bubbleBottomRight, right, bottom + 4);
        for (int i = 0; i < CountHorizontal; ++i) {
            DrawCatalogue(im.bubbleTop, X + 3 + float(i) * tw, Y - 5);
            if (DrawsBottomTile(i)) DrawCatalogue(im.bubbleBottom, X + 3 + float(i) * tw, bottom + 5);
        }
        for (int j = 0; j < CountVertical; ++j) {
            DrawCatalogue(im.bubbleLeft, X - 4, Y + 3 + float(j) * lh);
            DrawCatalogue(im.bubbleRight, right, Y + 3 + float(j) * lh);
        }
        if (ArrowDirection == 0)
            DrawCatalogue(im.bubbleArrowLeft, X + float(ArrowPosition) * tw, bottom + 17);
        else if (ArrowDirection == 1)
            DrawCatalogue(im.bubbleArrowRight, X + 6 + float(ArrowPosition) * tw, bottom + 17);
        if (BitmapFont) {
            const std::string shown = ShownText();
            plat::SetColor(0, 0, 0);
            if (!shown.empty()) DrawBitmapTextBlock(shown, X, Y, *BitmapFont);
            plat::SetColor(255, 255, 255);
        }
        return;
    }
    // Without a tiled frame the whole text is drawn in white at once, even when there is a
    // voice-over.
    if (!BitmapFont) return;
    plat::SetColor(255, 255, 255);
    float lineY = Y;
    for (const std::string& line : SplitTextLines(Text)) {
        DrawBitmapTextLine(line, X, lineY, *BitmapFont, 1);
        lineY += TEXT_BLOCK_LINE_HEIGHT;
    }
}

void TTalkBubble::Dispose() {
    StripSceneObject.reset();
}

// --- TStripSceneObject -----------------------------------------------------------

bool TStripSceneObject::Visible() const {
    return ObjectAnimation && ObjectAnimation->Active && ObjectAnimation->CurrentPhase >= 1;
}

// X and Y are not changed, so outside the move phase the object is drawn there. Moving from X 100
// to MoveToX 300, a ratio of 0.25 gives 150.
void TStripSceneObject::DrawPoint(float& x, float& y) const {
    x = X;
    y = Y;
    if (MovePhase != -1 && ObjectAnimation && ObjectAnimation->CurrentPhase == MovePhase) {
        const float r = ObjectAnimation->GetRatioInv();
        x = X + (MoveToX - X) * r;
        y = Y + (MoveToY - Y) * r;
    }
}

void TStripSceneObject::Logic() {
    // A finished talk timer is dropped first, so the next block can build one with new random
    // lengths in the same tick.
    if (TalkAnimation) {
        TalkAnimation->Manage();
        if (!TalkAnimation->Active) TalkAnimation.reset();
    }
    if (!TalkAnimation && Name.find("MOUTH") != std::string::npos) {
        TalkAnimation = TAnimation::Create(float(plat::Rand(130, 170)));
        TalkAnimation->AddPhase(float(plat::Rand(160, 190)));
        TalkAnimation->AddPhase(float(plat::Rand(70, 110)));
        TalkAnimation->Start();
    }
    if (ObjectAnimation) {
        // The timeline starts on the object's first tick, not when the script is read, so its
        // phases count from the scene's appearance.
        if (!ObjectAnimation->Active && !ObjectAnimation->Finished) ObjectAnimation->Start();
        ObjectAnimation->Manage();
        TAnimation& a = *ObjectAnimation;
        if (!SoundEffectPlayed && SoundEffect && SoundPhase != -1 && a.CurrentPhase == SoundPhase &&
            !a.Finished) {
            if (Game) SoundChannel = Game->Channels.PlayGameSound(SoundEffect, nullptr, 1);
            SoundEffectPlayed = 1;
        }
        // The sound is cut when its phase is over. Clearing the pointer keeps later ticks from
        // stopping a channel that may be in other use.
        if (SoundChannel && (a.CurrentPhase != SoundPhase || a.Finished)) {
            plat::StopChannel(SoundChannel->channel);
            SoundChannel = nullptr;
        }
        // Must come after the sound tests, because a is a reference into this timeline.
        if (a.Finished) ObjectAnimation.reset();
    }
    if (ImageAnimation) ImageAnimation->Logic();
    if (TalkBubble) TalkBubble->Logic();
}

void TStripSceneObject::Draw() {
    const float savedAlpha = plat::GetAlpha();
    const TMouthEntry* mouth = TalkAnimation ? FindMouth(Name) : nullptr;
    MVImagePtr mouthPicture;
    if (mouth) {
        const int phase = std::clamp(TalkAnimation->CurrentPhase, 0, 2);
        mouthPicture = FindImage(std::string(mouth->pictures[phase]));
    }
    if (Visible()) {
        float x, y;
        DrawPoint(x, y);
        const TAnimation& a = *ObjectAnimation;
        // Visible has ruled out phase 0, so only fades set for phase 1 or later take effect. The
        // alpha also applies to the mouth and the bubble.
        if (a.CurrentPhase == FadeInPhase) plat::SetAlpha(a.GetRatioInv());
        if (a.CurrentPhase == FadeOutPhase) plat::SetAlpha(a.GetRatio());
        if (ImageScale != 1) plat::SetScale(ImageScale, ImageScale);
        if (Image) Image->Draw(x, y);
        if (mouthPicture) mouthPicture->Draw(x + float(mouth->offsetX), y + float(mouth->offsetY));
        if (ImageAnimation) ImageAnimation->Draw(x, y);
        plat::SetScale(1, 1);
        if (TalkBubble) {
            // The bubble borrows the moving point for this one draw and then gets its own place
            // back, so it travels with the object.
            const float ownX = TalkBubble->X, ownY = TalkBubble->Y;
            if (MovePhase != -1 && a.CurrentPhase == MovePhase) {
                TalkBubble->X = x;
                TalkBubble->Y = y;
            }
            float sx, sy;
            plat::GetScale(sx, sy);
            plat::SetScale(1, 1);
            TalkBubble->Draw();
            plat::SetScale(sx, sy);
            TalkBubble->X = ownX;
            TalkBubble->Y = ownY;
        }
    }
    plat::SetAlpha(savedAlpha);
    auto scene = StripScene.lock();
    // With the top border set to 0, the band is drawn right after the background object, so
    // objects later in the list can reach over it. A border drawn by the strip comes after the
    // whole scene.
    if (scene && scene->ShowTopBorder == 0 && StringToLower(Name).find("background") != std::string::npos) {
        plat::SetScale(1, 1);
        plat::SetColor(0, 0, 0);
        plat::DrawRect(0, 0, 1024, 120);
        plat::SetColor(255, 255, 255);
    }
}

// May run twice on one object, since the strip disposes the current scene's objects and then its
// whole list. The cleared pointers leave the second call nothing to do.
void TStripSceneObject::Dispose() {
    if (SoundChannel) plat::StopChannel(SoundChannel->channel);
    if (TalkBubble) {
        TalkBubble->VoSound.reset();
        TalkBubble->Dispose();
    }
    ObjectAnimation.reset();
    ImageAnimation.reset();
    Image.reset();
    SoundEffect.reset();
    SoundChannel = nullptr;
    TalkBubble.reset();
}

// --- TStripScene -------------------------------------------------------------------

void TStripScene::Logic() {
    if (SceneAnimation) SceneAnimation->Manage();
    if (ScrollAnimation) {
        TLinePosition& s = *ScrollAnimation;
        s.Manage();
        // Once finished, the origin is pinned to the exact end point; in phase 0 it keeps its
        // earlier value.
        if (s.IsFinished()) {
            OriginX = s.EndX;
            OriginY = s.EndY;
        } else if (s.Animation && s.Animation->Active && s.Animation->CurrentPhase == 1) {
            OriginX = s.GetCurrentX(0);
            OriginY = s.GetCurrentY(0);
        }
    }
    // A copy: an object's logic may not change the list, but it is cheap.
    const auto objects = StripSceneObjects;
    for (const auto& o : objects)
        o->Logic();
}

void TStripScene::Draw() {
    // The screen is cleared with the origin at 0, 0. The scroll origin stays set on return, and
    // TComicStrip::Draw resets it before drawing the borders.
    plat::SetOrigin(0, 0);
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
    plat::SetOrigin(OriginX, OriginY);
    for (const auto& o : StripSceneObjects)
        o->Draw();
}

void TStripScene::Dispose() {
    for (const auto& o : StripSceneObjects)
        o->Dispose();
    StripSceneObjects.clear();
    SceneAnimation.reset();
    ScrollAnimation.reset();
}
