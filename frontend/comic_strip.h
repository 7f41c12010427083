#pragma once
// The comic strip player and its script: scenes shown one after the other,
// a black fade between two, and the strip's end handed to the screen.
#include "frontend/comic_scene.h"

#include <list>
#include <memory>
#include <string_view>

class TComicStrip {
public:
    virtual ~TComicStrip() = default;
    virtual void Draw();
    virtual void Logic();
    virtual void CheckZoomAnimation() {}
    // The go-on button: a fade to the following scene, or the end on the last.
    virtual void NextScreen();
    // Ends the strip (once) and leaves the screen as its return code says.
    virtual void SkipStrip();
    virtual void Dispose();
    virtual void DisposeCurrentScene();

    // The scene list is gone once the strip has ended.
    bool Ended() const { return !StripScenes; }

    TStripScenePtr CurrentStripScene;
    std::shared_ptr<std::list<TStripScenePtr>> StripScenes = std::make_shared<std::list<TStripScenePtr>>();
    std::shared_ptr<TAnimation> FadeAnimation;
    int HasSetNextScene = 0;
    int HasSkipped = 0;
};
using TComicStripPtr = std::shared_ptr<TComicStrip>;

// Reads a comic script (8-bit text, one key=value a line) into the strip's
// scene list. Pictures come from the image database, sounds from the sound
// bank (an unknown one is fatal), bubble texts from the comic-strip text
// table, voice-overs from the game's speech folder.
void ReadComicScript(TComicStrip& strip, std::string_view script);

// The timer's phases in ms as the ticks count them: 0 for none.
float TotalPhasesLength(const TAnimation* animation);
