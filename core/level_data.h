#pragma once
// One level read from its level file: number, chapter, time limit, payment,
// description, the rodents and the customers with their orders.
#include "core/mv_ini_file.h"
#include "core/customer.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TGameProgress;

// Game modes (TSaveData.gameType).
enum GameMode {
    GameModeRelaxed = 0,
    GameModeNormal = 1,
    GameModeExpert = 2,
    GameModeFree = 3,
    GameModeExtra = 4
};

// Where the level's rodents go: the farm play's rodent list.
struct TLevelRodentHooks {
    // Drops every rodent still waiting (rodentStateWaiting); those out on the
    // farm stay.
    std::function<void()> RemoveWaitingRodents;
    // A new TRodent with Init(min, max), appended to the list.
    std::function<void(int waitMinMs, int waitMaxMs)> AddRodent;
};

struct TLevelLoadContext {
    int gameType = GameModeNormal;
    // ScreenValue of the campaign entry at the player's ScreenListIndex,
    // taken for an empty level name.
    std::string currentScreenValue;
    TLevelRodentHooks rodents;
};

class TLevelData {
public:
    static constexpr int MaxRodents = 25;
    static constexpr int MaxCustomers = 16;
    // Beyond these an order line is not one a level of ours could mean.
    static constexpr int MaxProductLines = 64;
    static constexpr int MaxProductCount = 9999;

    MVIniFile LevelIni;  // the level file's keys and values
    int LevelNumber = 0; // within the chapter
    int ChapterNumber = 0;
    int TimeLimit = 0; // seconds
    int PaymentScore = 0;
    std::string DescriptionText;
    std::vector<std::shared_ptr<TCustomer>> CustomerList;

    void Clear();
    void LevelIniFill();
    // Reads mode prefix + name + ".ini" from the archive; throws
    // TextFileError when the archive has no such file, before anything has
    // changed.
    void LoadLevelData(const std::string& name, int withRodents, const TLevelLoadContext& context);
    // Free mode builds its own level; other modes read the file and set the
    // player's level and chapter.
    void LoadLevel(const std::string& name, const TLevelLoadContext& context, TGameProgress& progress);
    void StartNewFreeLevel() { Clear(); }

    void AddRodent(std::string_view text, const TLevelRodentHooks& rodents);
    // Portrait, then count "-" code parts. Parts without "-" or without a
    // count of at least 1 are skipped; a customer left with no line is not
    // added.
    void AddCustomer(std::string_view text);

    static int GetCustomerProductID(std::string_view code);
    static std::string ModePrefix(int gameType);
};
