#pragma once
// The scripted lesson of the first two levels: numbered messages, each a
// speech bubble with an optional bobbing arrow and a voice-over, advanced by
// waits and by the player's actions. While a message shows, only the control
// its step points at takes clicks.
#include "core/glow.h"
#include "core/image_db.h"
#include "core/line_position.h"
#include "framework/animation.h"
#include "framework/banks.h"
#include "framework/bitmap_font.h"
#include "framework/menu.h"
#include "platform/byte_stream.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TMapObject;

class TTutorialBubble {
public:
    // height is the one the script's line count gave; with a font and a width
    // other than 0 the bubble fits its text.
    void Init(const std::string& text, float x, float y, TBitmapFontPtr font, int arrowLocation,
              int arrowPosition, float sizeX, float sizeY, const std::string& voFile);
    void FadeIn();
    void FadeOut();
    void Draw();
    void DrawBubble();
    void Logic();
    // The text's first line lies this far below Y, by the bubble's height.
    static int TextOffsetY(float height);
    // The inner height for a number of text lines.
    static int HeightForLines(int lines);

    std::string Text;
    float X = 0, Y = 0;
    float SizeX = 0, SizeY = 0;
    int ArrowLocation = 0; // 0 none, 1 above, 2 below
    int ArrowPosition = 0; // in 6-pixel steps from the left
    TBitmapFontPtr BitmapFont;
    std::shared_ptr<TLinePosition> ArrowAnimation;
    std::shared_ptr<TAnimation> FadeAnimation;
    int FadeType = 0; // 0 fading in, 1 fading out
    int BeganFadingOut = 0;
    int HasFadedOut = 0;
    std::string VoFile;
    int HasPlayedVo = 0;
    TGameSoundPtr VoSound;
    int VoMissing = 0; // reported once, silent since
    int CountHorizontal = 0, CountVertical = 0;
};

class TTutorialMessage {
public:
    void Clear();
    void Draw();
    void Logic();

    std::string Name;
    MVImagePtr Image;
    float X = 0, Y = 0;
    std::shared_ptr<TTutorialBubble> Bubble;
};
using TTutorialMessagePtr = std::shared_ptr<TTutorialMessage>;

// One usable line of the script.
struct TTutorialScriptLine {
    std::vector<std::string> fields; // 4 or more
};
// The OBJECT lines of a script, in file order; other lines are skipped.
std::vector<TTutorialScriptLine> ReadTutorialScript(std::string_view text);

class TTutorial {
public:
    static constexpr int SKIP_MESSAGE_INDEX = 42;
    static constexpr int RELAXED_SKIP2_FROM = 39;
    static constexpr int RELAXED_SKIP2_TO = 42;
    static constexpr int OFF_INDEX = 999;

    void Clear();
    // kind 0 switches the lesson off, 1 starts it at message 1, 2 at 38.
    void Init(int kind);
    // The current message's index less one. A null stream writes or reads
    // nothing; Load throws TCorruptSaveGame for a short section.
    void Save(plat::ByteWriter* stream) const;
    void Load(plat::ByteReader* stream);
    void GlowTheButton(const TButtonPtr& button);
    void Draw();
    void DrawArrowAnimation(const MVImagePtr& image, float x, float y, int direction);
    void DrawMessageGraphics();
    void Logic();
    void NextBubble();
    void LogicMessage();
    int LogicWaitForAction(int ms);
    void LogicFinishedActionAnimation();
    void LogicWaitCheck(int ms);
    int LogicWait(int showMs, int fadeMs);
    void StartFinishedActionAnimation(int ms);
    void DrawObject(int tileX, int tileY);
    int CheckMouseClickOverObject(int tileX, int tileY);
    int CheckMouseClickOverMapPosition(int tileX, int tileY, int w, int h);
    // 1 when the current step lets this click through.
    int CheckMouseClick();
    // Reads "tutorial.dat"; fatal when it is missing. 1 when read.
    int LoadTutorial();
    // The messages of a script text (what LoadTutorial does with the file).
    void LoadScript(std::string_view text);

    int Active() const { return active; }
    int MessageCount() const { return int(Messages.size()); }
    // Whether this map object is drawn glowing now.
    bool IsGlowObject(const TMapObject* object) const { return object && GlowObject.lock().get() == object; }

    int active = 0;
    int CurrentMessageIndex = 0;
    TTutorialMessagePtr CurrentMessage;
    std::vector<TTutorialMessagePtr> Messages;
    TButtonPtr SkipButton;
    int SkippedTutorial = 0;
    std::shared_ptr<TAnimation> MessageAnimation;
    std::shared_ptr<TAnimation> WaitCheckAnimation;
    std::shared_ptr<TAnimation> FinishedActionAnimation;
    int DrawMessage = 0;
    std::shared_ptr<TLinePosition> ArrowAnimation;
    std::shared_ptr<MVGlow> Glow;
    std::weak_ptr<TMapObject> GlowObject;
    int GlowObjectSet = 0; // the step's glow object was looked up
    TButtonPtr GlowButton;
    int OldMusicVolume = -1; // the music volume before the lesson lowered it, -1 when untouched
    int MessageFaded = 0;    // the timed step's bubble began fading out
};
extern TTutorial* Tutorial;
