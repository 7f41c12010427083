#pragma once
// One-time hints and start messages shown in a level's hint window. A small
// form until they are built: the checks raised are recorded, and the saved
// section has its full layout.
#include "core/image_db.h"
#include "platform/byte_stream.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TMessageWindow {
public:
    // Back to playing (or to the spell book when it is open).
    void Hide();
    int Active = 0;
};

class TLevelMessages {
public:
    static constexpr int NumChecks = 38;

    void Init() {}
    void Logic() {}
    void Draw() {}
    void CheckStartupMessage() { ++startupMessages; }
    static constexpr int CHECK_BROOM_BOUGHTNOW = 34;

    // A map object, the shop or the spell book met a hint's condition. With
    // no hint window yet, the broom hint is accepted once outside expert,
    // free and extra mode, and its closing (the broom bought) follows at once.
    void StartEvent(int check);
    // A hint window of the given type, picture, text and height.
    void ShowMessageWindow(int windowType, const MVImagePtr& image, const std::string& text, int y,
                           int index);
    // The flag of each check, then whether all have been shown. A null
    // stream writes or reads nothing.
    void Save(plat::ByteWriter* stream) const;
    void Load(plat::ByteReader* stream);

    std::shared_ptr<TMessageWindow> MessageWindow; // made on first use
    int startupMessages = 0;
    std::vector<int> events; // the checks raised, in order
    struct MessageCall {
        int windowType;
        MVImagePtr image;
        std::string text;
        int y, index;
    };
    std::vector<MessageCall> messageWindows; // the windows asked for, in order
    std::array<int, NumChecks> HasShownIngameMessage{};
    int HasShownAllIngameMessages = 0;
};
extern TLevelMessages* LevelMessages;
