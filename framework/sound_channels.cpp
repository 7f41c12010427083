/*
 * Plays sounds on a fixed set of channels, picking a free one or replacing a busy one, and scales
 * each sound by its own and the game's volume.
 */
#include "framework/sound_channels.h"

#include "framework/game.h"

#include <algorithm>

void TChannelArray::Create(int n) {
    // Must come first: assign overwrites the old handles. Pointers returned by PlayGameSound point
    // into this vector and do not outlive the call.
    StopAll();
    channels.assign(size_t(std::max(0, n)), TGameChannel{});
    for (auto& c : channels)
        c.channel = plat::AllocChannel();
    next_ = 0;
}

TGameChannel* TChannelArray::PlayGameSound(const TGameSoundPtr& sound, TGameChannel* channel, float volume,
                                           int) {
    if (!sound || !sound->sound || channels.empty()) return nullptr;
    if (Game && !Game->Sound) return nullptr;
    if (OnPlay) OnPlay(*sound);
    if (!channel) {
        for (auto& c : channels)
            if (!c.Playing()) {
                channel = &c;
                break;
            }
        if (!channel) {
            channel = &channels[next_];
            // Advances just when a busy channel is replaced, so replacements go round the array in
            // turn.
            next_ = (next_ + 1) % channels.size();
        }
    }
    const float gameVolume = Game ? float(Game->SoundVolume) / 100.0f : 1.0f;
    // At game volume 50, a sound of volume 0.8 plays at 0.4.
    channel->volume = std::clamp(volume * sound->volume * gameVolume, 0.0f, 1.0f);
    channel->channel = plat::CueSound(sound->sound, channel->channel);
    plat::SetChannelVolume(channel->channel, channel->volume);
    plat::ResumeChannel(channel->channel);
    return channel;
}

void TChannelArray::StopGameChannel(TGameChannel* channel) {
    if (channel) plat::StopChannel(channel->channel);
}

void TChannelArray::StopAll() {
    for (auto& c : channels)
        plat::StopChannel(c.channel);
}
