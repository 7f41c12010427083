#pragma once
// How a level window falls in from above the screen: it speeds up as it
// falls, bounces once on reaching its resting place at y 384 ("windowland"),
// falls back and, after one tick at rest, the drop is over. Every y of the
// window's contents moves by Offset().
class TWindowDrop {
public:
    static constexpr float RestY = 384;
    static constexpr float StartSpeed = 3.5f;
    static constexpr float SpeedIncrease = 0.0275f; // per tick
    static constexpr float BounceSpeed = -0.95f;

    // Stage 0 again, above the screen: Logic starts the fall from startY.
    void Restart();
    // One tick of the drop; true on the tick it ends (stage 2 reached).
    bool Logic(float startY);
    float Offset() const { return fallMenuY - RestY; }

    int doMenuFalling = 0;
    int fallStep = 0; // 0 start, 1 falling, 2 landed
    float fallMenuY = -200;
    int WindowBounced = 0;
    float FallDropIncrease = 0; // pixels per tick
    float prevFallMenuY = 0;
};
