#pragma once
// The overlay windows of the front end (options, high scores, tips, comic
// strips): an open flag, a 200 ms fade-in and fade-out, the screen dimmed
// behind the window, Escape closing it. The owner runs Logic and Draw and
// reads Active() to know whether the window holds the input.
#include "framework/animation.h"
#include "framework/banks.h"
#include "framework/menu.h"

#include <memory>

class TOverlayWindow {
public:
    static constexpr int FadeMs = 200;

    virtual ~TOverlayWindow() = default;

    // Opens the window; with playSound the activate sound.
    void Show(int playSound);
    // Starts the fade-out from the level the fade-in had reached.
    void Hide();
    // 0 in the tick the window closed and while it fades out, else 1.
    virtual int Logic() = 0;
    // 0 while closed, else 1.
    int Draw();
    // Drops menus, sounds and fades. Nothing calls it.
    virtual void Kill();
    // The "ok" button's click sound in its own channel.
    void PlayClickSound();
    int Active() const { return active; }

    int active = 0; // 1 while open, also during the fade-out
    int MouseState = 0;
    TGameSoundPtr ActivateSound, DeactivateSound;
    std::shared_ptr<TAnimation> FadeIn, FadeOut;
    TMenuPtr Menu;
    std::shared_ptr<TAnimation> ShowAnimation;

protected:
    // The common part of Load: sounds, fades, closed.
    void LoadCommon();
    // The opening timer, run and dropped; it shows nothing.
    void StartShowAnimation(float first = 200, float second = 150, float third = 150);
    void LogicAnimation();
    // FadeOut managed; true in the tick it ended.
    bool FadeOutEnded();
    bool FadeOutRuns() const { return FadeOut && FadeOut->Active; }
    bool FadeInRuns() const { return FadeIn && FadeIn->Active; }
    // A menu of the windows' look: the button sounds, gap 10.
    static TMenuPtr NewMenu();
    // A button added with the flags 0, 0, 1, growing to 1.15 under the pointer.
    static TButtonPtr AddButton(TMenu& menu, const std::string& picture, const std::string& mouseOver,
                                const std::string& name = "");

    virtual void OnShow() {}
    virtual void DrawWindow() = 0;
    // Every menu of the window at the alpha.
    virtual void SetMenusAlpha(float a);
    // The background popup at the screen centre and the banner at (512, y).
    static void DrawPopupAndBanner(float bannerY = 200);
    // A header in Font25b with shadow, centred on x 512.
    static void DrawHeader(const std::string& text, float y = 174);
};

// GameText's text of the key, or "" without the table.
std::string WindowText(const char* key);
