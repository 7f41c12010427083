#pragma once
// The shop. A small form until it is built: it opens and closes.
class TFarmShop {
public:
    void Init() { ++inits; }
    void Show();
    void Hide();
    void Logic() {}
    void Draw() {}
    int Active = 0;
    int inits = 0;
};
