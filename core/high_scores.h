#pragma once
// The high-score table of one game mode.
#include <string>

class TZindleFarmHighScoreList {
public:
    void Create(const std::string& name, int entries) {
        Name = name;
        Entries = entries;
    }
    void Load() {}
    std::string Name;
    int Entries = 0;
};

extern TZindleFarmHighScoreList* HighScoresRelaxed;
extern TZindleFarmHighScoreList* HighScoresNormal;
extern TZindleFarmHighScoreList* HighScoresExpert;
