#pragma once
// The drawing the animals and makers share: the plank the product waits on,
// lit while the pointer is over it or glowing while the product is new, and
// the sign of what an object still needs.
#include "core/image_db.h"

#include <string>

class TMapObject;

// The plank at (x, y); with the pointer over it (and no peacock
// highlighted) lit and framed by three yellow outlines, the first at
// (ox, oy, w, h), each next 1 px further left, dy px further up and 2 px
// larger. Otherwise, during the plank animation's first two phases, it glows
// up to brightness max. Returns whether the pointer counted as over it.
bool DrawLitPlank(TMapObject& object, const MVImagePtr& plank, float x, float y, int ox, int oy, int w, int h,
                  int dy, int max, bool glow = true);
// One ingredient of a supply sign: its icon, then the number still needed
// or, with none needed, the check mark.
void DrawSignEntry(const MVImagePtr& icon, float ix, float iy, int needed, float nx, float ny, float cx,
                   float cy);
// A catalogue picture drawn at a scale.
void DrawScaled(const MVImagePtr& picture, float x, float y, float scale);
