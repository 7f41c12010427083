#pragma once
// The options and credits window over the title screen and the pause menu:
// three volume sliders and the full-screen check box, or the credits page.
// Closing the options page saves the settings.
#include "core/slider.h"
#include "frontend/overlay_window.h"

class TOptionsWindow : public TOverlayWindow {
public:
    static constexpr int OptionsWindowOptions = 0;
    static constexpr int OptionsWindowCredits = 1;
    // The least time between two test clicks of the sound slider.
    static constexpr int ClickGapMs = 250;

    void Load();
    void Kill() override;
    int Logic() override;
    void LogicWindow();
    void LogicWindowOptions();
    void LogicWindowCredits() {}

    TMenuPtr OptionsMenu;
    MVSliderPtr MusicSlider, SoundSlider, SpeechSlider;
    int64_t LastClickTime = 0;
    int WindowType = OptionsWindowOptions;
    // What the end of the running fade-out does: 0 close, 1 the credits page,
    // 2 the options page.
    int NextWindowType = 0;

private:
    void OnShow() override;
    void DrawWindow() override;
    void DrawWindowOptions();
    void DrawWindowCredits();
    void SetMenusAlpha(float a) override;
    void SetSlidersFromVolumes();
    // Saves the settings and fades out.
    void Close();
    // Page switches take one tick: a fade-out and fade-in of 0 ms.
    void SwitchPage(int next);
};

extern TOptionsWindow* OptionsWindow;
