#pragma once
// The scripted tutorial of the first levels. A small form until it is built:
// what the level start sets, the map object it makes glow, and its saved
// message index.
#include "platform/byte_stream.h"

#include <memory>

class TMapObject;

class TTutorial {
public:
    // Reads the tutorial script; pictures are looked up when first drawn.
    void LoadTutorial() {}
    // kind 0 switches the tutorial off, 1 and 2 start the first two levels'.
    void Init(int kind) {
        active = kind;
        lastKind = kind;
    }
    int Active() const { return active != 0 ? 1 : 0; }
    // 1 when the current step lets this click through.
    int CheckMouseClick() { return allowClicks; }
    void Logic() {}
    void Draw() {}
    // The number of script messages; none are read yet.
    int MessageCount() const { return 0; }
    void NextBubble() { ++bubblesAdvanced; }
    // The current message, as its index less one. A null stream writes or
    // reads nothing.
    void Save(plat::ByteWriter* stream) const {
        if (stream) stream->WriteInt(CurrentMessageIndex - 1);
    }
    // Load shows the saved message again from its start (one bubble on).
    void Load(plat::ByteReader* stream) {
        if (stream) CurrentMessageIndex = stream->ReadInt() + 1;
    }
    // Whether this map object is drawn glowing now.
    bool IsGlowObject(const TMapObject* object) const { return object && GlowObject.lock().get() == object; }

    int active = 0;
    int lastKind = 0;
    int allowClicks = 1;
    int bubblesAdvanced = 0;
    int CurrentMessageIndex = 0;
    int OldMusicVolume = -1; // the music volume before a step lowered it, -1 when untouched
    std::weak_ptr<TMapObject> GlowObject;
};
extern TTutorial* Tutorial;
