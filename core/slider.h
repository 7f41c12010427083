#pragma once
// The horizontal value slider (0 to 100) of the options window: a track, a
// filled part up to the value and a knob, set by holding a mouse button
// anywhere over the track.
#include "framework/sprite.h"

#include <memory>
#include <string>

class MVSlider : public TSprite {
public:
    // Loads the pictures track, knob and fill from the image folder, places
    // the slider at (x, y), sets the value 50 and puts the knob knobYOffset
    // below the track's top.
    static std::shared_ptr<MVSlider> CreateSpecial(const std::string& track, const std::string& knob, int x,
                                                   int y, int border, const std::string& name, int borderY,
                                                   const std::string& fill, int knobYOffset);
    void Load(const std::string& track, const std::string& knob, const std::string& sliderName,
              const std::string& fill);
    // Each picture with its handle at its top-left corner; fatal when missing.
    void LoadImages(const std::string& track, const std::string& knob, const std::string& fill);
    void Init() override;
    // Value limited to 0..100; moves the knob and the filled part.
    void SetValue(int v);
    // One tick of pointer handling; 1 when the value was set.
    int Manage();
    void Draw() override;

    std::string Ext = ".png";
    TGameImagePtr DotImage, FullImage;
    int DotX = 0, DotY = 0;
    int FullX = 0;
    int MouseOver = 0;
    int Value = 0;
    int Border = 0;
    int BorderY = 5;
};
using MVSliderPtr = std::shared_ptr<MVSlider>;
