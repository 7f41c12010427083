#pragma once
// The spell book. A small form until it is built: it opens and closes.
class TSpellbook {
public:
    void Init() {}
    void Show() { Active = 1; }
    void Hide() { Active = 0; }
    void Logic() {}
    void Draw() {}
    int Active = 0;
};
