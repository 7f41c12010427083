#include "level_ui/level_messages.h"

#include "core/level_data.h"
#include "core/save_data.h"
#include "farm/game_play.h"

void TLevelMessages::StartEvent(int check) {
    events.push_back(check);
    if (check != CHECK_BROOM_BOUGHTNOW) return;
    const int mode = CurrentSaveData ? CurrentSaveData->gameType : -1;
    if (mode == GameModeExpert || mode == GameModeFree || mode == GameModeExtra) return;
    if (HasShownAllIngameMessages || HasShownIngameMessage[size_t(check)]) return;
    HasShownIngameMessage[size_t(check)] = 1;
    if (GamePlay) GamePlay->FarmShop.BoughtBroom();
}

void TLevelMessages::ShowMessageWindow(int windowType, const MVImagePtr& image, const std::string& text,
                                       int y, int index) {
    messageWindows.push_back({windowType, image, text, y, index});
}

void TLevelMessages::Save(plat::ByteWriter* stream) const {
    if (!stream) return;
    for (int shown : HasShownIngameMessage)
        stream->WriteInt(shown);
    stream->WriteInt(HasShownAllIngameMessages);
}

void TLevelMessages::Load(plat::ByteReader* stream) {
    if (!stream) return;
    std::array<int, NumChecks> shown{};
    for (int& s : shown)
        s = stream->ReadInt();
    const int all = stream->ReadInt();
    HasShownIngameMessage = shown;
    HasShownAllIngameMessages = all;
}
