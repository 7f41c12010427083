#include "farm/container.h"

#include "core/corrupt_save.h"

namespace {
void WriteReference(plat::ByteWriter& s, const std::shared_ptr<TMapObject>& object) {
    s.WriteInt(object ? 1 : 0);
    if (object) s.WriteString((object->key + "0000").substr(0, 4));
}

void ReadReference(plat::ByteReader& s) {
    const int flag = s.ReadInt();
    if (flag == 1)
        s.ReadString(4);
    else if (flag != 0)
        throw TCorruptSaveGame("item reference has a bad presence flag");
}
} // namespace

void TItem::Save(plat::ByteWriter* stream) const {
    if (!stream) return;
    stream->WriteFloat(sx);
    stream->WriteFloat(sy);
    stream->WriteInt(goalx);
    stream->WriteInt(goaly);
    stream->WriteInt(itemState);
    stream->WriteInt(contents);
    stream->WriteInt(contents2);
    WriteReference(*stream, goalObj);
    WriteReference(*stream, sourceObj);
}

void TItem::Load(plat::ByteReader* stream) {
    if (!stream) return;
    try {
        TItem loaded;
        loaded.sx = stream->ReadFloat();
        loaded.sy = stream->ReadFloat();
        loaded.goalx = stream->ReadInt();
        loaded.goaly = stream->ReadInt();
        loaded.itemState = stream->ReadInt();
        loaded.contents = stream->ReadInt();
        loaded.contents2 = stream->ReadInt();
        ReadReference(*stream);
        ReadReference(*stream);
        loaded.selfIndex = selfIndex;
        *this = loaded;
    } catch (const plat::StreamError&) {
        throw TCorruptSaveGame("item record ends early");
    }
}

void TContainer::Init() {
    for (int i = 0; i < 3; ++i) {
        items[size_t(i)] = std::make_shared<TItem>();
        items[size_t(i)]->selfIndex = i;
    }
}

void TContainer::Save(plat::ByteWriter* stream) {
    for (int i = 0; i < 3; ++i) {
        if (!items[size_t(i)]) {
            items[size_t(i)] = std::make_shared<TItem>();
            items[size_t(i)]->selfIndex = i;
        }
        items[size_t(i)]->Save(stream);
    }
}

void TContainer::Load(plat::ByteReader* stream) {
    for (int i = 0; i < 3; ++i) {
        if (!items[size_t(i)]) {
            items[size_t(i)] = std::make_shared<TItem>();
            items[size_t(i)]->selfIndex = i;
        }
        items[size_t(i)]->Load(stream);
    }
}
