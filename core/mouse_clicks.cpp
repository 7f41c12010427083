/*
 * Turns the raw pointer state into hold counts, double clicks and drags. UpdateMouseClicks must
 * run before the others are asked in a tick, because Drag works from its position and hold count,
 * and releasing the button there ends the drag.
 */
#include "core/mouse_clicks.h"

#include "framework/game.h"
#include "platform/clock.h"
#include "platform/input.h"

#include <cstdlib>

MVMouse* GameMouse = nullptr;

void MVMouse::UpdateMouseClicks() {
    const TMousePointer& m = Game->Mouse;
    x = m.x;
    y = m.y;
    const int now = int(plat::MilliSecs());
    int elapsed = now - _milliCounter;
    // A long pause does not eat the double-click time.
    if (elapsed > 1000 || elapsed < 0) elapsed = 0;
    _milliCounter = now;

    const bool ctrl = plat::KeyDown(plat::vk::LControl) || plat::KeyDown(plat::vk::RControl);
    if (m.b2 || (m.b1 && ctrl))
        ++MBR;
    else
        MBR = 0;

    if (m.b1 && !ctrl) {
        ++MBL;
    } else {
        MBL = 0;
        DragStartX = DragStartY = -1;
        IsDragging = 0;
    }

    // True just on the tick of the press, so MBLDC lasts one update. With a previous press at x
    // 100 and a square of 30, x 129 can match and 130 cannot.
    if (MBL == 1) {
        if (DoubleClickCounter > 0 && DoubleClickX - DoubleClickSquare < x &&
            x < DoubleClickX + DoubleClickSquare && DoubleClickY - DoubleClickSquare < y &&
            y < DoubleClickY + DoubleClickSquare) {
            MBLDC = 1;
            DoubleClickCounter = 0;
        } else {
            MBLDC = 0;
        }
        DoubleClickX = x;
        DoubleClickY = y;
        DoubleClickCounter = DoubleClickTime;
    } else {
        MBLDC = 0;
    }
    if (DoubleClickCounter > 0) DoubleClickCounter -= float(elapsed);
}

int MVMouse::Drag() {
    if (IsDragging) return 1;
    // The start point is where the pointer is when Drag is first asked during the press.
    if (LeftClick() > 0 && DragStartX == -1) {
        DragStartX = x;
        DragStartY = y;
        return 0;
    }
    // The distance is the sum of both axes: 2 and 2 make 4, which is not enough, while 3 and 2
    // start the drag.
    if (LeftClick() > 1 && std::abs(DragStartX - x) + std::abs(DragStartY - y) > DraggingPixels) {
        IsDragging = 1;
        return 1;
    }
    return 0;
}
