#pragma once
// The scripted tutorial of the first levels.
class TTutorial {
public:
    // Reads the tutorial script; pictures are looked up when first drawn.
    void LoadTutorial() {}
    void Init(int which) { active = which; }
    int active = 0;
};
extern TTutorial* Tutorial;
