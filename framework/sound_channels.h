#pragma once
// The game's sound channels: a fixed array of voices, each sound played on a
// free one at the game's sound volume.
#include "framework/banks.h"
#include "platform/audio.h"

#include <functional>
#include <vector>

class TGameChannel {
public:
    plat::Channel channel;
    float volume = 1;
    bool Playing() const { return plat::ChannelPlaying(channel); }
};

class TChannelArray {
public:
    void Create(int n);
    // Plays the sound on the given channel, or on the first free one (the
    // oldest when all are busy), at volume x the game's sound volume.
    // Returns the channel used, or nullptr when nothing played.
    TGameChannel* PlayGameSound(const TGameSoundPtr& sound, TGameChannel* channel = nullptr, float volume = 1,
                                int pitchShift = 0);
    // Stops the sound on that channel; none stops nothing.
    void StopGameChannel(TGameChannel* channel);
    void StopAll();

    std::vector<TGameChannel> channels;
    float MaxVol = 16;
    // Told of every sound that plays (the tests listen here).
    std::function<void(const TGameSound&)> OnPlay;

private:
    size_t next_ = 0;
};
