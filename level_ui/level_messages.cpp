#include "level_ui/level_messages.h"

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
