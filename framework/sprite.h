#pragma once
// A picture with a position, a size and a name: the base of buttons and
// sliders.
#include "framework/game_image.h"

#include <string>

class TSprite {
public:
    virtual ~TSprite() = default;
    // Takes the size from the picture.
    virtual void Init() { GetSize(); }
    // The picture at (x, y) by its handle, while active.
    virtual void Draw();

    // Names are kept upper-cased.
    void SetName(const std::string& text);
    void SetPosition(float px, float py) {
        x = px;
        y = py;
    }
    void GetSize();

    std::string name;
    float x = 0, y = 0;
    int w = 0, h = 0;
    TGameImagePtr image;
    int active = 1;
};
