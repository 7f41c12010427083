#pragma once
// The high-score table of one game mode: the ten best campaign results, best
// first, kept in the profiles folder as "<name>.hsdat".
#include "core/game_globals.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "platform/files.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class TZindleFarmHighScore {
public:
    std::string Name;
    int Score = 0;
};

class TZindleFarmHighScoreList : public std::list<TZindleFarmHighScore> {
public:
    static constexpr int numPositions = 10;
    // Added to every name byte on disk, so the file is not plain text.
    static constexpr uint8_t kNameShift = 0x2A;

    void Create(const std::string& name, int maxNameLength) {
        clear();
        Name = name;
        filepath = (Game ? Game->ProfilePath : std::string()) + name + ".hsdat";
        MaxNameLength = maxNameLength;
    }

    void Load() {
        clear();
        const auto bytes = plat::ReadFileBytes(filepath);
        if (!bytes) {
            CreateDefault();
            return;
        }
        size_t i = 0;
        while (i < bytes->size()) {
            std::string entryName;
            while (i < bytes->size() && uint8_t((*bytes)[i] - kNameShift) != 0)
                entryName += char(uint8_t((*bytes)[i++] - kNameShift));
            if (i < bytes->size()) ++i; // the end of the name
            if (i + 4 > bytes->size()) break;
            const uint32_t v = uint32_t((*bytes)[i]) | uint32_t((*bytes)[i + 1]) << 8 |
                               uint32_t((*bytes)[i + 2]) << 16 | uint32_t((*bytes)[i + 3]) << 24;
            i += 4;
            Add(entryName, int32_t(v));
        }
    }

    void Save() const {
        std::vector<uint8_t> out;
        for (const auto& e : *this) {
            for (char c : e.Name)
                out.push_back(uint8_t(uint8_t(c) + kNameShift));
            out.push_back(kNameShift); // a shifted 0 ends the name
            const uint32_t v = uint32_t(e.Score);
            for (int b = 0; b < 4; ++b)
                out.push_back(uint8_t(v >> (8 * b)));
        }
        if (!plat::WriteFileAtomic(filepath, out))
            FatalError((GameText ? GameText->FindString("Failed Save File") : std::string()) + filepath, 1);
    }

    void CreateDefault() {
        clear();
        for (int i = 1; i <= numPositions; ++i)
            Add(GameText ? GameText->FindString("Highscore Name " + std::to_string(i)) : std::string(), 0);
        Save();
    }

    void Add(const std::string& name, int score) { push_back({name, score}); }

    // 1 when the entry was entered; equal scores keep their order.
    int Insert(const std::string& name, int score) {
        auto it = begin();
        while (it != end() && it->Score >= score)
            ++it;
        if (it == end() && size() == size_t(numPositions)) return 0;
        insert(it, {name, score});
        while (size() > size_t(numPositions))
            pop_back();
        return 1;
    }

    // The place 1-10 the score would take, 0 when it would not enter.
    int GetPosition(int score) const {
        int place = 1;
        for (const auto& e : *this) {
            if (e.Score < score) break;
            ++place;
        }
        return place <= numPositions ? place : 0;
    }

    std::string Name;
    std::string filepath;
    int MaxNameLength = 10;
};

extern TZindleFarmHighScoreList* HighScoresRelaxed;
extern TZindleFarmHighScoreList* HighScoresNormal;
extern TZindleFarmHighScoreList* HighScoresExpert;
