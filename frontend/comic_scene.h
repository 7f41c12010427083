#pragma once
// A comic strip scene: pictures drawn in list order on black, each with a
// phase timeline that decides when it shows, fades, moves, sounds and talks.
#include "core/image_db.h"
#include "core/line_position.h"
#include "framework/animation.h"
#include "framework/banks.h"
#include "framework/bitmap_font.h"
#include "framework/sound_channels.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TStripScene;
class TStripSceneObject;

class TTalkBubble {
public:
    // height is the starting height the script's line count gave. A voice-over
    // name that is not a bare file name, or is not in the speech folder,
    // leaves the bubble silent; it still types.
    void Init(const std::string& text, float x, float y, TBitmapFontPtr font,
              const std::shared_ptr<TStripSceneObject>& owner, int arrowDirection, int arrowPosition,
              float width, float height, const std::string& voFile);
    void Logic();
    void Draw();
    void Dispose();

    // The part of the text shown now: typed along the owner's phase 2 when
    // the bubble has a voice-over, whole otherwise.
    std::string ShownText() const;
    // Bottom-edge tiles leave a gap of three for the arrow.
    bool DrawsBottomTile(int i) const { return i < ArrowPosition - 1LL || i > ArrowPosition + 1LL; }

    std::weak_ptr<TStripSceneObject> StripSceneObject;
    std::string Text;
    float X = 0, Y = 0;
    float SizeX = 0, SizeY = 0;
    int ArrowDirection = 0, ArrowPosition = 0;
    TBitmapFontPtr BitmapFont;
    std::string VoFile;
    int HasPlayedVo = 0;
    TGameSoundPtr VoSound;
    int CountHorizontal = 0, CountVertical = 0;
};
using TTalkBubblePtr = std::shared_ptr<TTalkBubble>;

// The mouth of a talking figure, by the suffix of its object name.
struct TMouthEntry {
    std::string_view suffix;
    std::string_view pictures[3];
    int offsetX, offsetY;
};
// nullptr when the name ends with no mouth suffix (compared case-sensitively).
const TMouthEntry* FindMouth(std::string_view objectName);

class TStripSceneObject : public std::enable_shared_from_this<TStripSceneObject> {
public:
    void Dispose();
    void Draw();
    void Logic();
    void PrintText(const std::string&) {}

    // Where the object is drawn now: moving during its move phase.
    void DrawPoint(float& x, float& y) const;
    // Phase 1 or later of a running timeline: phase 0 is the wait.
    bool Visible() const;

    std::weak_ptr<TStripScene> StripScene;
    std::string Name;
    int ObjectType = 0;
    std::shared_ptr<TAnimation> ObjectAnimation;
    MVAnimationPtr ImageAnimation;
    MVImagePtr Image;
    float ImageScale = 1;
    int FadeInPhase = -1, FadeOutPhase = -1, MovePhase = -1;
    float MoveToX = 0, MoveToY = 0;
    TGameSoundPtr SoundEffect;
    int SoundPhase = -1;
    int SoundEffectPlayed = 0;
    TGameChannel* SoundChannel = nullptr;
    TTalkBubblePtr TalkBubble;
    float X = -1, Y = -1;
    std::shared_ptr<TAnimation> TalkAnimation;
};
using TStripSceneObjectPtr = std::shared_ptr<TStripSceneObject>;

class TStripScene {
public:
    void Dispose();
    void Draw();
    void Logic();

    std::string Name;
    std::shared_ptr<TAnimation> SceneAnimation;
    std::vector<TStripSceneObjectPtr> StripSceneObjects;
    std::shared_ptr<TLinePosition> ScrollAnimation;
    int ShowTopBorder = 1, ShowBottomBorder = 1;
    // The drawing origin the scroll set on the last tick; it is applied when
    // the scene is drawn (the frame starts from a reset drawing state).
    float OriginX = 0, OriginY = 0;
};
using TStripScenePtr = std::shared_ptr<TStripScene>;

// The number of characters (UTF-8 code points) of a text.
size_t TextCharacterCount(std::string_view text);
