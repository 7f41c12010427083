#pragma once
// The scripted tutorial of the first levels. Until it is built, it only
// knows which map object it makes glow and saves its message index.
#include "platform/byte_stream.h"

#include <memory>

class TMapObject;

class TTutorial {
public:
    // Reads the tutorial script; pictures are looked up when first drawn.
    void LoadTutorial() {}
    void Init(int which) { active = which; }
    void Save(plat::ByteWriter& stream) const { stream.WriteInt(CurrentMessageIndex - 1); }
    void Load(plat::ByteReader& stream) { CurrentMessageIndex = stream.ReadInt(); }
    // The map object drawn glowing, while it shows.
    bool HasGlow() const { return !GlowObject.expired(); }
    bool IsGlowObject(const TMapObject* object) const {
        return object && GlowObject.lock().get() == object;
    }

    int active = 0;
    int CurrentMessageIndex = 0;
    std::weak_ptr<TMapObject> GlowObject;
};
extern TTutorial* Tutorial;
