/*
 * Builds the scene list of a comic strip from its script and plays it front to back. The reader
 * keeps two running times, so a script can time one object's phases from the scene length or from
 * the talk before it. In play, a finished scene or a call to NextScreen starts a fade, and the
 * swap to the following scene happens at the fade's midpoint. With no scene left to follow, the
 * strip disposes itself and leaves the screen, after which its scene list is null.
 */
#include "frontend/comic_strip.h"

#include "core/game_globals.h"
#include "core/lenient_number.h"
#include "core/text_format.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "framework/logic_time.h"
#include "framework/text_lines.h"
#include "frontend/comic_strip_screen.h"
#include "platform/graphics.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int SaturatingAdd(int a, int b) {
    const long long sum = (long long)a + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return int(sum);
}

// NaN fails the self-comparison and becomes 0. The limits are tested before the cast, because
// casting a value outside int's range is undefined; 3.9 becomes 3.
int SaturatingInt(double v) {
    if (!(v == v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}

// The scale as the runtime reads a float, kept to sizes a picture can be
// drawn at.
float LenientToFloat(const std::string& text) {
    // Text that is no number gives 0, as do infinity and NaN; a scale of 1000 comes out as 100.
    const float v = std::strtof(text.c_str(), nullptr);
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -100.0f, 100.0f);
}

// Only a starting value: TTalkBubble::Init replaces it with the height of the real text when there
// is a font and a non-zero width.
int LinesToHeight(int lines) {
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

// A name other than these two gives null, and the object then has no frame animation. The second
// and third fight pictures are optional, the first is not.
MVAnimationPtr FrameAnimation(const std::string& field) {
    const std::string key = StringToUpper(field);
    MVAnimationPtr anim;
    if (key == "ANIMBIRDFLYING.PNG") {
        if (MVImagePtr image = FindImage("animBirdFlying.png")) anim = image->AddAnimation({}, 4, 0.9f, 1);
    } else if (key == "ANIMCARTOONFIGHT.PNG") {
        if (MVImagePtr image = FindImage("animCartoonFight1.png")) {
            anim = image->AddAnimation({}, 5, 0.5f, 3);
            if (MVImagePtr second = FindImage("animCartoonFight2.png")) anim->AddAnimationImage(second);
            if (MVImagePtr third = FindImage("animCartoonFight3.png")) anim->AddAnimationImage(third);
        }
    }
    if (anim) {
        anim->admin.Cycle = 1;
        anim->admin.LeaveActive = 1;
        anim->admin.Start();
    }
    return anim;
}

class TScriptReader {
public:
    explicit TScriptReader(TComicStrip& strip) : strip_(strip) {}

    void Line(std::string_view raw) {
        std::string line(raw);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> parts = SplitByEquals(line);
        if (parts.size() < 2) return;
        const std::string key = StringToUpper(parts[0]);
        const std::string& value = parts[1];
        if (key == "SCENENAME") {
            // A new name ends the scene before it. The two running times are not reset here, so
            // they carry over until SCENELENGTH or TALKSTART sets them.
            Close();
            scene_ = std::make_shared<TStripScene>();
            scene_->Name = value;
        } else if (key == "TALKSTART") {
            p_ = LenientToInt(value);
        } else if (key == "SCENELENGTH" || key == "SCENESCROLLANIMATION" || key == "BORDERS" ||
                   key == "OBJECT") {
            if (!scene_) {
                std::fprintf(stderr, "comic script: %s before the first SCENENAME is skipped\n", key.c_str());
                return;
            }
            if (key == "SCENELENGTH")
                SceneLength(value);
            else if (key == "SCENESCROLLANIMATION")
                Scroll(SplitByComma(value));
            else if (key == "BORDERS")
                Borders(SplitByComma(value));
            else
                Object(SplitByComma(value));
        }
    }

    void Close() {
        if (scene_) strip_.StripScenes->push_back(scene_);
        scene_.reset();
    }

private:
    void SceneLength(const std::string& value) {
        l_ = LenientToInt(value);
        scene_->SceneAnimation = TAnimation::Create(float(l_));
        scene_->SceneAnimation->Start();
    }

    void Scroll(const std::vector<std::string>& f) {
        if (f.size() < 6) return;
        auto scroll = std::make_shared<TLinePosition>();
        scroll->Start(float(LenientToInt(f[0])), float(LenientToInt(f[1])), float(LenientToInt(f[2])),
                      float(LenientToInt(f[3])), LenientToInt(f[4]), LenientToInt(f[5]), 0, 0, 0, 1);
        scene_->ScrollAnimation = scroll;
    }

    // TComicStrip::Draw tests for exactly 1, and the band behind the objects needs a top value of
    // exactly 0, so other numbers draw neither.
    void Borders(const std::vector<std::string>& f) {
        if (f.size() < 2) return;
        scene_->ShowTopBorder = LenientToInt(f[0]);
        scene_->ShowBottomBorder = LenientToInt(f[1]);
    }

    float PhaseLength(const std::string& entry) const {
        // After a SCENELENGTH of 6000 this gives 6500, so even a first phase of this length
        // outlasts the scene timer. SCENELENGTH has to stand before the objects that use it.
        if (entry == "#SL#") return float(SaturatingAdd(l_, 500));
        if (entry == "#CP#") return float(p_);
        return float(LenientToInt(entry));
    }

    void Object(const std::vector<std::string>& f) {
        // The first 17 fields are required, and a shorter line is dropped whole. A bubble needs
        // 24; with 17 to 23 the object is made without one.
        if (f.size() < 17) return;
        auto o = std::make_shared<TStripSceneObject>();
        o->StripScene = scene_;
        o->Name = f[0];
        o->ObjectType = LenientToInt(f[1]);
        if (!f[2].empty()) o->Image = FindImage(f[2]);
        o->ImageScale = LenientToFloat(f[3]);
        o->X = float(LenientToInt(f[4]));
        o->Y = float(LenientToInt(f[5]));
        // The position moves before the phases are read, so this object's own "#CP#" includes the
        // offset. From 1000 with an offset of 200, the phases "#CP#-300-2000-500" last 1200, 300,
        // 2000 and 500.
        p_ = SaturatingAdd(p_, LenientToInt(f[16]));
        const std::vector<std::string> phases = SplitByDash(f[6]);
        if (!phases.empty()) {
            o->ObjectAnimation =
                TAnimation::Create(PhaseLength(phases[0]), 0, 0, LenientToInt(f[7]) == 1 ? 1 : 0);
            for (size_t i = 1; i < phases.size(); ++i)
                o->ObjectAnimation->AddPhase(PhaseLength(phases[i]));
        }
        o->MovePhase = LenientToInt(f[8]);
        o->MoveToX = float(LenientToInt(f[9]));
        o->MoveToY = float(LenientToInt(f[10]));
        o->FadeInPhase = LenientToInt(f[11]);
        o->FadeOutPhase = LenientToInt(f[12]);
        o->ImageAnimation = FrameAnimation(f[13]);
        o->SoundPhase = LenientToInt(f[14]);
        if (!f[15].empty()) {
            o->SoundEffect = SoundBank ? SoundBank->Find(f[15]) : nullptr;
            if (!o->SoundEffect) FatalError("Sound '" + f[15] + "' was Not found in the SoundBank");
        }
        if (f.size() >= 24) {
            const std::string text = ComicStripText ? ComicStripText->FindString(f[17]) : std::string();
            TBitmapFontPtr font = LenientToInt(f[18]) == 2 ? Font45 : Font25;
            auto bubble = std::make_shared<TTalkBubble>();
            o->TalkBubble = bubble;
            bubble->Init(text, o->X, o->Y, font, o, LenientToInt(f[19]), LenientToInt(f[20]),
                         float(LenientToInt(f[21])), float(LinesToHeight(LenientToInt(f[22]))), f[23]);
            // The position becomes the end of this object's timeline, about 4000 for phases of
            // 1200, 300, 2000 and 500, so the next "#CP#" waits until this talk is over. Without a
            // timeline it goes back to 0.
            p_ = SaturatingInt(TotalPhasesLength(o->ObjectAnimation.get()));
        }
        scene_->StripSceneObjects.push_back(o);
    }

    TComicStrip& strip_;
    TStripScenePtr scene_;
    int p_ = 0; // the running position "#CP#" reads
    int l_ = 0; // the scene length "#SL#" reads
};

} // namespace

float TotalPhasesLength(const TAnimation* animation) {
    if (!animation) return 0;
    double total = 0;
    for (int i = 0; i < animation->TotalPhases; ++i)
        total += double(SaturatingInt(animation->Length[size_t(i)])) * kMsPerTick;
    return float(total);
}

void ReadComicScript(TComicStrip& strip, std::string_view script) {
    TScriptReader reader(strip);
    for (const std::string& line : SplitTextLines(script))
        reader.Line(line);
    // A scene joins the list only when it is closed; without this call the last one would be lost.
    reader.Close();
}

// --- TComicStrip -------------------------------------------------------------------

void TComicStrip::Logic() {
    if (Ended()) return;
    // While a fade runs, the scene is not ticked and its picture stands still. The new scene gets
    // a single tick at the swap, which starts its timelines, and goes on when the fade has ended.
    if (FadeAnimation) {
        FadeAnimation->Manage();
        // Phase 1 begins when the screen is fully black, which hides the swap. The flag limits it
        // to one scene per fade.
        if (FadeAnimation->CurrentPhase == 1 && !HasSetNextScene) {
            HasSetNextScene = 1;
            DisposeCurrentScene();
            if (!StripScenes->empty()) StripScenes->pop_front();
            CurrentStripScene = nullptr;
            if (!StripScenes->empty()) {
                CurrentStripScene = StripScenes->front();
                CurrentStripScene->Logic();
            } else {
                SkipStrip();
                return;
            }
        }
        if (FadeAnimation && !FadeAnimation->Active) FadeAnimation.reset();
        return;
    }
    if (!CurrentStripScene) {
        // A script without a scene has nothing to show.
        if (StripScenes->empty()) SkipStrip();
        return;
    }
    CurrentStripScene->Logic();
    if (CurrentStripScene->SceneAnimation && CurrentStripScene->SceneAnimation->Finished) {
        // Dropped before moving on, so that the same ending is not acted on twice.
        CurrentStripScene->SceneAnimation.reset();
        NextScreen();
    }
}

void TComicStrip::NextScreen() {
    if (Game) Game->SpeechStop();
    // The front of the list is the scene now showing, so a following one exists only when there
    // are at least two.
    if (StripScenes && StripScenes->size() > 1) {
        FadeAnimation = TAnimation::Create(500);
        FadeAnimation->AddPhase(500);
        FadeAnimation->Start();
        HasSetNextScene = 0;
    } else {
        SkipStrip();
    }
}

void TComicStrip::SkipStrip() {
    // The next button on the last scene, the skip button and the escape key can all arrive in one
    // tick; only the first call may leave the screen.
    if (HasSkipped) return;
    HasSkipped = 1;
    if (Game) Game->SpeechStop();
    DisposeCurrentScene();
    Dispose();
    LeaveComicStripScreen(ComicStripScreen ? ComicStripScreen->ReturnScreen : 0);
}

void TComicStrip::DisposeCurrentScene() {
    if (!CurrentStripScene) return;
    for (const auto& o : CurrentStripScene->StripSceneObjects)
        o->Dispose();
}

void TComicStrip::Dispose() {
    CurrentStripScene = nullptr;
    FadeAnimation = nullptr;
    if (StripScenes)
        for (const auto& scene : *StripScenes)
            scene->Dispose();
    // Ended() reads this null, so it must be set before the screen looks at the strip again.
    StripScenes = nullptr;
}

void TComicStrip::Draw() {
    plat::SetClsColor(0, 0, 0);
    if (CurrentStripScene)
        CurrentStripScene->Draw();
    else
        plat::Cls();
    // The scene leaves its scroll origin set; without this reset the borders and the fade would
    // shift with it. Both are drawn after the scene so that they cover it.
    plat::SetOrigin(0, 0);
    plat::SetScale(1, 1);
    plat::SetColor(0, 0, 0);
    if (CurrentStripScene) {
        if (CurrentStripScene->ShowTopBorder == 1) plat::DrawRect(0, 0, 1024, 120);
        if (CurrentStripScene->ShowBottomBorder == 1) plat::DrawRect(0, 648, 1024, 768);
    }
    plat::SetColor(255, 255, 255);
    if (FadeAnimation) {
        // Black rises to full over phase 0 and falls again over phase 1, over the borders as well.
        const float alpha =
            FadeAnimation->CurrentPhase == 0 ? FadeAnimation->GetRatioInv() : FadeAnimation->GetRatio();
        const float saved = plat::GetAlpha();
        plat::SetColor(0, 0, 0);
        plat::SetAlpha(alpha);
        plat::DrawRect(0, 0, 1024, 768);
        plat::SetAlpha(saved);
        plat::SetColor(255, 255, 255);
    }
}
