#pragma once
// Per-tick click facts every screen asks for: how long each button has been
// held (Ctrl with the left button counts as the right button), double clicks
// and drags.

class MVMouse {
public:
    // Consecutive updates the button has been held: 1 on the tick it went down.
    int LeftClick() const { return MBL; }
    int RightClick() const { return MBR; }
    int DoubleClick() const { return MBLDC; }
    // 1 once the held left press has moved more than DraggingPixels.
    int Drag();
    // Once per logic tick (and again after a caller flushed the input).
    void UpdateMouseClicks();

    int MBL = 0;
    int MBR = 0;
    int MBLDC = 0;
    int x = 0, y = 0;
    float DoubleClickTime = 500;
    float DoubleClickCounter = 0;
    int DoubleClickX = -1, DoubleClickY = -1;
    int DoubleClickSquare = 30;
    int _milliCounter = 0;
    int DraggingPixels = 4;
    int DragStartX = -1, DragStartY = -1;
    int IsDragging = 0;
    // Kept for the callers; nothing reads them.
    int DoubleClickDelay = 300;
    int MPosX = 0, MPosY = 0, MSX = 0, MSY = 0;
    unsigned char Dragging = 0;
};

extern MVMouse* GameMouse;
