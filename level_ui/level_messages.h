#pragma once
// The level's hint window and what it shows: a start message when certain
// levels begin (which also unlocks the expert and free modes), "bought" hints
// that come back every twelve seconds of play until the level's new item is
// bought, and one-time hints raised by the farm objects and windows. One
// message shows at a time; the others wait in arrival order.
#include "core/image_db.h"
#include "framework/animation.h"
#include "framework/menu.h"
#include "platform/byte_stream.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class TMessageQueueItem {
public:
    int TheIndex = -1; // the check, or -1
    int TheType = 0;   // window type
    MVImagePtr TheImage;
    std::string TheText; // the whole text, header first
    int TheY = 384;      // centre y of the picture
};

class TMessageWindow {
public:
    void Load();
    void Kill();
    // One tick while open; 1.
    int Logic();
    void LogicWindow();
    void Show(int flag);
    // Back to playing (or to the spell book when it is open); the next queued
    // message opens.
    void Hide();
    void Draw();
    void DrawWindowBackground();
    void DrawWindow();
    void DrawMessage();

    int Active = 0;
    TMenuPtr Menu;
    int MessageIndex = -1; // the check shown, -1 for none
    int MessageType = 0;   // 0 the large window, 1 the small one
    std::string MessageHeader;
    std::string MessageText;
    MVImagePtr MessageImage;
    int MessagePositionY = 384;
};

class TLevelMessages {
public:
    static constexpr int CHECKS_COUNT = 38;
    static constexpr int NumChecks = CHECKS_COUNT;
    static constexpr int MESSAGE_WAIT_TIME = 12000; // ms

    static constexpr int CHECK_BOUGHT_SHEEP = 0;
    static constexpr int CHECK_BOUGHT_COW = 1;
    static constexpr int CHECK_BOUGHT_CHICKEN = 2;
    static constexpr int CHECK_BOUGHT_PEACOCK = 3;
    static constexpr int CHECK_BOUGHT_ICECREAM = 4;
    static constexpr int CHECK_BOUGHT_PIE = 5;
    static constexpr int CHECK_BOUGHT_SWEATER = 6;
    static constexpr int CHECK_BOUGHT_BROOM = 7;
    static constexpr int CHECK_BOUGHT_CAULDRON = 8;
    static constexpr int CHECK_BOUGHT_WHEAT = 9;
    static constexpr int CHECK_BOUGHT_CORN = 10;
    static constexpr int CHECK_BOUGHT_STRAWBERRY = 11;
    static constexpr int CHECK_BOUGHT_WATERMELON = 12;
    static constexpr int CHECK_FEED_SHEEP = 13;
    static constexpr int CHECK_RODENT_ARRIVES = 14;
    static constexpr int CHECK_RODENT_DESTROYWARNING = 15;
    static constexpr int CHECK_SOIL_THIRSTY = 16;
    static constexpr int CHECK_SOIL_DRIEDUP = 17;
    static constexpr int CHECK_SOIL_NOMORELIVES = 18;
    static constexpr int CHECK_CAT_FOOD = 19;
    static constexpr int CHECK_CHICKEN_EGG = 20;
    static constexpr int CHECK_CHICKEN_PECKED = 21;
    static constexpr int CHECK_SHEEP_WOOL = 22;
    static constexpr int CHECK_ICECREAM_READY = 23;
    static constexpr int CHECK_ICECREAM_MELTED = 24;
    static constexpr int CHECK_CROPSBAG_EMPTY = 25;
    static constexpr int CHECK_MACHINE_POWDEREMPTY = 26;
    static constexpr int CHECK_MAGICPOWDER_EMPTY = 27;
    static constexpr int CHECK_CAULDRON_BOUGHTNOW = 28;
    static constexpr int CHECK_SPELLBOOK_OPENED = 29;
    static constexpr int CHECK_SPELLBOOK_MAGICCLOUD = 30;
    static constexpr int CHECK_SPELLBOOK_MAGICFOOD = 31;
    static constexpr int CHECK_SPELLBOOK_MAGICSTOCK = 32;
    static constexpr int CHECK_SHEEP_WOOLPRODUCED = 33;
    static constexpr int CHECK_BROOM_BOUGHTNOW = 34;
    static constexpr int CHECK_CONTAINER_NOMOREROOM = 35;
    static constexpr int CHECK_ANIMAL_WATER = 36;
    static constexpr int CHECK_PEACOCK_WATER = 37;

    // Which levels have a start message.
    void Init();
    // The flag of each check, then whether all have been handled. A null
    // stream writes or reads nothing. Load throws TCorruptSaveGame for a
    // short section or a flag other than 0 or 1, and changes nothing then.
    void Save(plat::ByteWriter* stream) const;
    void Load(plat::ByteReader* stream);
    // The first check not yet handled (CHECKS_COUNT when none); all handled
    // sets HasShownAllIngameMessages.
    int AreAllChecksShown();
    // When a level's play begins: its start message and the mode unlocks.
    void CheckStartupMessage();
    MVImagePtr GetStartupMessageImage(int chapter, int level) const;
    int GetStartupMessageImageLocationY(int chapter, int level) const;
    void Draw();
    void Logic();
    void LogicIngameMessage();
    void IngameMessageBoughtSeedCheck(int check, int waitMs, int crop, int windowType,
                                      const MVImagePtr& image, const std::string& key, int y);
    void IngameMessageBoughtCheck(int check, int waitMs, int objType, int windowType, const MVImagePtr& image,
                                  const std::string& key, int y);
    // 1 once the wait of the "bought" hints has run out.
    int IngameMessageWaitBuy(int waitMs);
    // A map object, the shop or the spell book met a hint's condition.
    void StartEvent(int check);
    void ShowMessageWindow(int windowType, const MVImagePtr& image, const std::string& text, int y,
                           int index);
    // The next queued message, if any, opens.
    void CheckQueue();
    // Whether chapter c, level l (1-based) has a start message; 0 outside
    // chapters 1-8 and levels 1-5.
    int HasStartMessage(int chapter, int level) const;

    std::deque<TMessageQueueItem> MessageQueue;
    std::shared_ptr<TMessageWindow> MessageWindow; // made on first use
    std::array<std::array<int, 5>, 8> HasLevelStartMessage{};
    std::array<int, CHECKS_COUNT> HasShownIngameMessage{};
    int HasShownAllIngameMessages = 0;
    std::shared_ptr<TAnimation> WaitBuyAnimation;
    int RestartWaitBuyAnimation = 0;
    int HasRestartedWaitBuyAnimation = 0;
    // Set by a test: every check raised is appended, shown or not.
    std::vector<int>* EventLog = nullptr;
};
extern TLevelMessages* LevelMessages;
