/*
 * Plays the tutorial as a numbered chain of messages, each with an optional speech bubble that
 * fades in, speaks its voice-over and fades out. LoadTutorial reads the script into Messages, Init
 * picks the starting point, and NextBubble moves to the next message and resets what belonged to
 * the last one. Logic and Draw then run the current message on each frame and do nothing when
 * there is none. CurrentMessageIndex counts from 1 while a message is shown, and NextBubble adds 1
 * before using it, so Init, the skip button and Load all set it one below the message they want.
 * The music is lowered when a lesson starts, and OldMusicVolume keeps the volume to give back.
 */
#include "level_ui/tutorial.h"

#include "core/corrupt_save.h"
#include "core/game_globals.h"
#include "core/game_text.h"
#include "core/image_catalogue.h"
#include "core/lenient_number.h"
#include "core/mouse_clicks.h"
#include "core/pak_file.h"
#include "core/save_data.h"
#include "core/text_format.h"
#include "core/ui_helpers.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "framework/text_lines.h"
#include "level_ui/gui_draw.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>
#include <cstdio>

namespace {

// Used to turn a bubble's size into tile counts and to place its arrow; the drawing itself
// measures the edge pictures.
constexpr float kTile = 6; // bubble edge tiles are 6 pixels
constexpr int kArrowBobMs = 1000;
constexpr float kArrowBob = 15;
constexpr int kFadeMs = 500;

float TileW() {
    return GameImages ? float(gui::ImageW(GameImages->bubbleTop)) : 0;
}
float TileH() {
    return GameImages ? float(gui::ImageH(GameImages->bubbleLeft)) : 0;
}

// Keeps an arrow swinging: when a move ends, it starts again with its two ends swapped. The second
// Manage puts the new move into effect in the same frame.
void Bob(const std::shared_ptr<TLinePosition>& arrow) {
    if (!arrow) return;
    arrow->Manage();
    if (!arrow->IsFinished()) return;
    arrow->Start(arrow->EndX, arrow->EndY, arrow->StartX, arrow->StartY, 0, kArrowBobMs, 0, 0, 0, 1);
    arrow->Manage();
}

// The arrow moves vertically only, from y to toY, in one second; Bob brings it back.
std::shared_ptr<TLinePosition> ArrowMove(float x, float y, float toY) {
    auto a = std::make_shared<TLinePosition>();
    a->Start(x, y, x, toY, 0, kArrowBobMs, 0, 0, 0, 1);
    return a;
}

} // namespace

// Keeps lines of the form OBJECT=a,b,c,d with at least four fields, which LoadScript reads without
// checking, and skips the rest silently. Messages are numbered by their place among the kept
// lines, so adding or dropping one shifts every later number, including those in saved games.
std::vector<TTutorialScriptLine> ReadTutorialScript(std::string_view text) {
    std::vector<TTutorialScriptLine> lines;
    for (const std::string& raw : SplitTextLines(text)) {
        if (raw.find('=') == std::string::npos) continue;
        const auto parts = SplitByEquals(raw);
        if (parts.size() < 2 || StringToUpper(parts[0]) != "OBJECT") continue;
        auto fields = SplitByComma(parts[1]);
        if (fields.size() < 4) continue;
        lines.push_back({std::move(fields)});
    }
    return lines;
}

// --- TTutorialBubble -------------------------------------------------------------------

int TTutorialBubble::HeightForLines(int lines) {
    switch (lines) {
    case 1:
        return 34;
    case 2:
        return 56;
    case 3:
        return 84;
    case 4:
        return 104;
    case 5:
        return 132;
    default:
        return 56;
    }
}

// Nudges the text down inside the bubble. The cases are the heights HeightForLines returns, so a
// height changed there must be changed here too, or its offset falls to 0.
int TTutorialBubble::TextOffsetY(float height) {
    const int h = int(height);
    if (h == 34) return 2;
    if (h == 56) return 1;
    if (h == 84) return 4;
    if (h == 104 || h == 132) return 1;
    return 0;
}

// With a font and a non-zero sizeX, both given sizes are replaced by ones measured from the text,
// so sizeX then acts only as a switch. A sizeX of 0 stays 0 and gives a bubble that is never
// drawn.
void TTutorialBubble::Init(const std::string& text, float x, float y, TBitmapFontPtr font, int arrowLocation,
                           int arrowPosition, float sizeX, float sizeY, const std::string& voFile) {
    FadeType = BeganFadingOut = HasFadedOut = HasPlayedVo = 0;
    Text = text;
    X = x;
    Y = y;
    BitmapFont = std::move(font);
    ArrowLocation = arrowLocation;
    ArrowPosition = arrowPosition;
    SizeX = sizeX;
    SizeY = sizeY;
    VoFile = voFile;
    // The widest line plus 10 pixels sets the width. Three lines of at most 200 pixels make 210 by
    // 84, which is 35 by 14 tiles.
    if (BitmapFont && SizeX != 0) {
        const std::vector<std::string> lines = SplitTextLines(Text);
        int widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, BitmapFont->StringWidth(line));
        if (widest + 10 != 0) SizeX = float(widest + 10);
        SizeY = float(HeightForLines(int(lines.size())));
    }
    // Part tiles are cut off: a height of 56 gives 9 tiles, or 54 pixels.
    CountHorizontal = int(SizeX / kTile);
    CountVertical = int(SizeY / kTile);
    // ArrowPosition counts tiles from the left edge. Location 1 puts the arrow above the bubble,
    // moving up: with X 100, Y 200 and position 5 it starts at 130, 157 and rises to 142. Location
    // 2 puts it below, moving down; other values start no arrow.
    if (ArrowLocation == 1) {
        const float ax = X + kTile * float(ArrowPosition), ay = Y - 43;
        ArrowAnimation = ArrowMove(ax, ay, ay - kArrowBob);
    } else if (ArrowLocation == 2) {
        const float ax = X + 6 + kTile * float(ArrowPosition), ay = Y + 43 + kTile * float(CountVertical);
        ArrowAnimation = ArrowMove(ax, ay, ay + kArrowBob);
    }
}

// Clearing HasPlayedVo makes the voice-over play again when a bubble is shown a second time.
void TTutorialBubble::FadeIn() {
    BeganFadingOut = HasFadedOut = HasPlayedVo = FadeType = 0;
    FadeAnimation = TAnimation::Create(kFadeMs);
    FadeAnimation->Start();
}

// Only starts the fade; the bubble stays visible, and its voice goes on, until Logic sees the fade
// end.
void TTutorialBubble::FadeOut() {
    BeganFadingOut = 1;
    FadeType = 1;
    FadeAnimation = TAnimation::Create(kFadeMs);
    FadeAnimation->Start();
}

// What follows a fade happens once, on the frame it ends, because the animation is dropped there
// and later calls return early.
void TTutorialBubble::Logic() {
    Bob(ArrowAnimation);
    if (!FadeAnimation) return;
    FadeAnimation->Manage();
    if (FadeAnimation->Active) return;
    FadeAnimation.reset();
    if (FadeType == 0) {
        // The voice is loaded when first needed. VoMissing remembers a failed load, so the file is
        // not sought and reported again each time the bubble appears.
        if (!VoSound && !VoFile.empty() && !VoMissing) {
            VoSound = LoadVoiceOver(VoFile);
            if (!VoSound) {
                VoMissing = 1;
                std::fprintf(stderr, "tutorial: no voice-over '%s' in %s\n", VoFile.c_str(),
                             Game ? Game->SpeechPath.c_str() : "");
            }
        }
        if (VoSound && !HasPlayedVo && Game) Game->SpeechPlay(VoSound->sound);
        HasPlayedVo = 1;
    } else {
        // Speech is stopped before its sound is released, so that nothing is still playing from
        // it.
        if (Game) Game->SpeechStop();
        HasFadedOut = 1;
        VoSound.reset();
    }
}

// The bubble's alpha holds only while it is drawn, and the caller's is put back after. With no
// fade running the caller's alpha applies unchanged.
void TTutorialBubble::Draw() {
    const float oldAlpha = plat::GetAlpha();
    float alpha = oldAlpha;
    if (FadeAnimation) alpha = FadeType == 0 ? FadeAnimation->GetRatioInv() : FadeAnimation->GetRatio();
    gui::Alpha(alpha);
    if (!HasFadedOut) DrawBubble();
    gui::Alpha(oldAlpha);
}

// An empty text or a size below one tile in either direction draws nothing, not even the arrow.
void TTutorialBubble::DrawBubble() {
    if (Text.empty() || CountHorizontal == 0 || CountVertical == 0 || !GameImages) return;
    const TImages& im = *GameImages;
    // The body is sized by the real edge pictures, not by kTile, so the rows of edge tiles span it
    // exactly.
    const float t = TileW(), v = TileH();
    const float w = float(CountHorizontal) * t, h = float(CountVertical) * v;
    plat::SetColor(255, 255, 255);
    plat::DrawRect(X, Y, w, h);
    gui::DrawPic("bubbleTopLeft", im.bubbleTopLeft, X - 4, Y - 4);
    gui::DrawPic("bubbleTopRight", im.bubbleTopRight, X + 4 + w, Y - 4);
    gui::DrawPic("bubbleBottomLeft", im.bubbleBottomLeft, X - 4, Y + 4 + h);
    gui::DrawPic("bubbleBottomRight", im.bubbleBottomRight, X + 4 + w, Y + 4 + h);
    for (int i = 0; i < CountHorizontal; ++i) {
        gui::DrawPic("bubbleTop", im.bubbleTop, X + 3 + float(i) * t, Y - 5);
        gui::DrawPic("bubbleBottom", im.bubbleBottom, X + 3 + float(i) * t, Y + 5 + h);
    }
    for (int i = 0; i < CountVertical; ++i) {
        gui::DrawPic("bubbleLeft", im.bubbleLeft, X - 4, Y + 3 + float(i) * v);
        gui::DrawPic("bubbleRight", im.bubbleRight, X + 4 + w, Y + 3 + float(i) * v);
    }
    if (ArrowAnimation && ArrowLocation == 1)
        gui::DrawPic("arrowUp", im.arrowUp, ArrowAnimation->GetCurrentX(0), ArrowAnimation->GetCurrentY(0));
    else if (ArrowAnimation && ArrowLocation == 2)
        gui::DrawPic("arrowDown", im.arrowDown, ArrowAnimation->GetCurrentX(0),
                     ArrowAnimation->GetCurrentY(0));
    // Text lines are 25 pixels apart. White is restored at the end, since the colour would tint
    // whatever is drawn next.
    gui::Colour(0, 0, 0);
    float y = Y + float(TextOffsetY(SizeY));
    for (const std::string& line : SplitTextLines(Text)) {
        gui::DrawText(line, X, y, BitmapFont.get(), 0);
        y += 25;
    }
    gui::Colour(255, 255, 255);
}

// --- TTutorialMessage -------------------------------------------------------------------

void TTutorialMessage::Clear() {
    Name.clear();
    Image = nullptr;
    X = Y = 0;
    Bubble = nullptr;
}

// A message whose script line had fewer than 11 fields has no bubble; it draws nothing here and
// its Logic does nothing.
void TTutorialMessage::Draw() {
    if (Bubble) Bubble->Draw();
}

void TTutorialMessage::Logic() {
    if (Bubble) Bubble->Logic();
}

// --- TTutorial -------------------------------------------------------------------------

void TTutorial::Clear() {
    CurrentMessageIndex = 0;
    CurrentMessage = nullptr;
    Messages.clear();
    SkipButton = nullptr;
    MessageAnimation = nullptr;
    Glow = nullptr;
    GlowObject.reset();
    GlowButton = nullptr;
    SkippedTutorial = 0;
    active = 0;
    // -1 means the music is not lowered; 0 could not serve, as it is a real volume.
    OldMusicVolume = -1;
}

// A missing script is a fatal error; the 0 is returned only if FatalError comes back.
int TTutorial::LoadTutorial() {
    const std::string file = "tutorial.dat";
    if (!PakFiles || !PakFiles->GetStream(file)) {
        FatalError("Could not read file '" + ResourcesPath + file + "'", 1);
        return 0;
    }
    const auto& bytes = PakFiles->GetBinary(file);
    LoadScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return 1;
}

// Replaces all messages. The fields are name, image, x and y, then for a bubble the text key,
// arrow location and position, width, line count and voice file, at 4 and 6 to 10; field 5 is not
// read. The height from the line count holds only when the bubble does not measure its own text.
void TTutorial::LoadScript(std::string_view text) {
    Clear();
    for (const TTutorialScriptLine& line : ReadTutorialScript(text)) {
        const auto& f = line.fields;
        auto m = std::make_shared<TTutorialMessage>();
        m->Clear();
        m->Name = f[0];
        if (!f[1].empty()) m->Image = FindImage(f[1]);
        m->X = float(LenientToInt(f[2]));
        m->Y = float(LenientToInt(f[3]));
        if (f.size() >= 11) {
            m->Bubble = std::make_shared<TTutorialBubble>();
            const std::string said = TutorialText ? TutorialText->FindString(f[4]) : std::string();
            m->Bubble->Init(said, m->X, m->Y, Font20, LenientToInt(f[6]), LenientToInt(f[7]),
                            float(LenientToInt(f[8])),
                            float(TTutorialBubble::HeightForLines(LenientToInt(f[9]))), f[10]);
        }
        Messages.push_back(std::move(m));
    }
}

// Kind 0 leaves the lesson off, 1 starts at the first message and any other value at message 38,
// as NextBubble adds 1 to the 37. After a skip, only kind 1 starts the lesson over; other kinds go
// on from the skip message without a skip button.
void TTutorial::Init(int kind) {
    if (!SkipButton) {
        SkipButton = CreateSoundButton("skiptutorial", "skiptutorialMO");
        if (SkipButton) {
            SkipButton->x = float(1024 - SkipButton->w - 15);
            SkipButton->y = 25;
            SkipButton->ScaleOnMOMax = 1.15f;
        }
    }
    if (SkippedTutorial && kind != 1) {
        CurrentMessageIndex = SKIP_MESSAGE_INDEX;
        SkipButton = nullptr;
    } else {
        SkippedTutorial = 0;
        CurrentMessageIndex = kind == 0 ? OFF_INDEX : kind == 1 ? 0 : 37;
        if (Game && Game->SpeechVolume > 0) Game->SpeechOn();
        // The volume is stored only if it is not already lowered. Otherwise a second Init would
        // take the lowered value for the original: 90 becomes 30, then 30 would be kept and 10
        // played. Muted music is left alone.
        if (CurrentMessageIndex != OFF_INDEX && OldMusicVolume == -1 && Game) {
            OldMusicVolume = Game->MusicVolume;
            if (OldMusicVolume != 0) {
                Game->MusicSetVolume(OldMusicVolume / 3, 0);
                if (Game->MusicVolume > 0) Game->MusicOn();
            }
        }
        Glow = MVGlow::Create(1.0f, 0.9f, 0, 360, 0);
        active = 1;
    }
    NextBubble();
}

// The old button's glow is switched off before the pointer to it is dropped, or the button would
// go on glowing. active stays 0 unless a message is found, which overrides the value Init set.
void TTutorial::NextBubble() {
    if (GlowButton) GlowButton->SetGlow(0, 0, 0, 0, 0);
    MessageAnimation = nullptr;
    WaitCheckAnimation = nullptr;
    FinishedActionAnimation = nullptr;
    CurrentMessage = nullptr;
    GlowObject.reset();
    GlowObjectSet = 0;
    GlowButton = nullptr;
    ArrowAnimation = nullptr;
    MessageFaded = 0;
    active = 0;
    CurrentMessageIndex += 1;
    // An index below the first message (a damaged save) leaves the lesson off.
    if (CurrentMessageIndex < 1 || CurrentMessageIndex > int(Messages.size())) {
        // Running out of messages with the music still lowered gives it back.
        if (CurrentMessageIndex > int(Messages.size()) && OldMusicVolume != -1 && Game) {
            Game->MusicSetVolume(OldMusicVolume, 0);
            if (Game->MusicVolume > 0) Game->MusicOn();
            OldMusicVolume = -1;
        }
        return;
    }
    // In a game of type 0 a stretch of messages is jumped over. The jump can land beyond the end
    // of a short script, so the index is checked again before it is used.
    if (CurrentSaveData && CurrentSaveData->gameType == 0 && CurrentMessageIndex == RELAXED_SKIP2_FROM)
        CurrentMessageIndex = RELAXED_SKIP2_TO;
    if (CurrentMessageIndex > int(Messages.size())) return;
    CurrentMessage = Messages[size_t(CurrentMessageIndex - 1)];
    active = 1;
    DrawMessage = 1;
    if (CurrentMessage->Bubble) CurrentMessage->Bubble->FadeIn();
}

void TTutorial::Logic() {
    if (!CurrentMessage) return;
    if (SkipButton) {
        SkipButton->Manage();
        if (SkipButton->Clicked) {
            // The order matters: NextBubble moves on first, and the input is flushed so that the
            // click on the button does not also count for the new message. Stopping the speech
            // cuts off the abandoned bubble, which never faded out; the new one speaks only after
            // its half-second fade. The lesson may have ended here, hence the second check.
            SkippedTutorial = 1;
            CurrentMessageIndex = SKIP_MESSAGE_INDEX;
            NextBubble();
            SkipButton = nullptr;
            plat::FlushInput();
            if (GameMouse) GameMouse->UpdateMouseClicks();
            if (Game) Game->SpeechStop();
            if (!CurrentMessage) return;
        }
    }
    CurrentMessage->Logic();
    if (Glow) Glow->Logic();
    Bob(ArrowAnimation);
    LogicMessage();
}

// The skip button is drawn last so that neither the bubble nor the message graphics cover it.
void TTutorial::Draw() {
    if (!CurrentMessage) return;
    CurrentMessage->Draw();
    if (DrawMessage) DrawMessageGraphics();
    if (SkipButton) SkipButton->Draw();
}

// Stores one less than the current number because Load goes through NextBubble: message 12 is
// written as 11 and comes back as 12.
void TTutorial::Save(plat::ByteWriter* stream) const {
    if (stream) stream->WriteInt(CurrentMessageIndex - 1);
}

// The script must be loaded first, since NextBubble checks the number against Messages and turns
// the lesson off if it is out of range. The number is read before any member changes, so a short
// record throws with the tutorial as it was. The restored message begins anew with its fade-in.
void TTutorial::Load(plat::ByteReader* stream) {
    if (!stream) return;
    int index = 0;
    try {
        index = stream->ReadInt();
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("tutorial: short section");
    }
    CurrentMessageIndex = index;
    Glow = MVGlow::Create(1.0f, 0.9f, 0, 360, 0);
    NextBubble();
}
