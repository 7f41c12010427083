#pragma once
// The high-score tables of relaxed, normal and expert mode: the ten best
// campaign results of each, best first, kept in the profiles folder as
// name + ".hsdat".
#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <vector>

class TZindleFarmHighScore {
public:
    std::string Name; // UTF-8
    int Score = 0;
};

class TZindleFarmHighScoreList {
public:
    static constexpr int numPositions = 10;
    // Added to each character's low 8 bits on disk. With 0x81 only character
    // 127, which no name holds, turns into the byte 0 that ends a name.
    static constexpr uint8_t NameShift = 0x81;
    // The longest name the reader takes, in bytes; a longer run ends reading.
    static constexpr size_t MaxNameBytes = 255;

    // Empties the table and names its file in the profiles folder.
    void Create(const std::string& name, int maxNameLength);
    // Reads the table's file; a missing file gets the ten default entries,
    // written at once.
    void Load();
    // Writes the table atomically; a failed write takes the fatal road with
    // "Failed Save File" and the path, and leaves the old file as it was.
    void Save() const;
    // Ten entries named "Highscore Name 1".."10" with score 0, then Save.
    void CreateDefault();
    void Add(const std::string& name, int score);
    // 1 when the score entered the table (at most ten entries stay), else 0.
    int Insert(const std::string& name, int score);
    // The place 1-10 a score would take, 0 when it would not enter.
    int GetPosition(int score) const;

    // The file's bytes for these entries, and the entries of a file's bytes:
    // the reader stops after ten entries, at a name longer than MaxNameBytes
    // or at an entry cut short, keeping the whole entries before.
    static std::vector<uint8_t> Encode(const std::list<TZindleFarmHighScore>& entries);
    static std::list<TZindleFarmHighScore> Decode(std::span<const uint8_t> bytes);

    std::list<TZindleFarmHighScore> Entries; // best first
    std::string filepath;
    int MaxNameLength = 10; // for the name entry; the table itself ignores it
};

extern TZindleFarmHighScoreList* HighScoresRelaxed;
extern TZindleFarmHighScoreList* HighScoresNormal;
extern TZindleFarmHighScoreList* HighScoresExpert;
