/*
 * Moves a window by one tick per Logic call once Restart has set fallStep to 0: the first tick
 * only places it, later ones move it, and the tick after landing returns true.
 */
#include "level_ui/window_drop.h"

#include "farm/farm_sound.h"
#include "framework/logic_time.h"

void TWindowDrop::Restart() {
    doMenuFalling = 1;
    fallMenuY = -200;
    fallStep = 0;
}

bool TWindowDrop::Logic(float startY) {
    switch (fallStep) {
    case 0:
        fallMenuY = startY;
        WindowBounced = 0;
        FallDropIncrease = StartSpeed;
        fallStep = 1;
        break;
    case 1:
        prevFallMenuY = fallMenuY;
        fallMenuY += FallDropIncrease * LogicDelta;
        FallDropIncrease += SpeedIncrease;
        if (fallMenuY >= RestY) {
            fallMenuY = RestY;
            if (!WindowBounced) {
                // Gaining 0.0275 per tick, the speed turns positive after 35 ticks and brings the
                // window down again.
                FallDropIncrease = BounceSpeed;
                PlayFarmSound("windowland");
            }
            WindowBounced = 1;
        }
        // A tick spent resting after the bounce ends the fall.
        if (fallMenuY == prevFallMenuY) {
            fallStep = 2;
            FallDropIncrease = -1.1f;
        }
        break;
    default:
        doMenuFalling = 0;
        return true;
    }
    return false;
}
