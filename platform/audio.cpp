#include "platform/audio.h"

#include "platform/files.h"
#include "platform/sound_decode.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace plat {
namespace {

constexpr size_t kMaxSources = 64;
constexpr size_t kStreamBuffers = 4;
constexpr int kStreamBuffersPerSecond = 4; // each queued buffer holds a quarter second

struct DeviceCloser {
    void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};
struct ContextDestroyer {
    void operator()(ALCcontext* context) const {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};
using DevicePtr = std::unique_ptr<ALCdevice, DeviceCloser>;
using ContextPtr = std::unique_ptr<ALCcontext, ContextDestroyer>;

// Buffer names owned together; deleted with the owner (the context is current
// whenever one of these dies: the engine releases every voice before it closes).
class AlBuffers {
public:
    explicit AlBuffers(size_t count) : ids_(count, 0) {
        alGetError();
        alGenBuffers(ALsizei(count), ids_.data());
        if (alGetError() != AL_NO_ERROR) ids_.clear();
    }
    ~AlBuffers() {
        if (!ids_.empty()) alDeleteBuffers(ALsizei(ids_.size()), ids_.data());
    }
    AlBuffers(const AlBuffers&) = delete;
    AlBuffers& operator=(const AlBuffers&) = delete;
    bool Ok() const { return !ids_.empty(); }
    const std::vector<ALuint>& Ids() const { return ids_; }

private:
    std::vector<ALuint> ids_;
};

// Sources are made on demand up to kMaxSources and handed back when a voice
// ends, so a long session never runs out of them.
class SourcePool {
public:
    SourcePool() = default;
    SourcePool(const SourcePool&) = delete;
    SourcePool& operator=(const SourcePool&) = delete;
    ~SourcePool() {
        if (!all_.empty()) alDeleteSources(ALsizei(all_.size()), all_.data());
    }
    ALuint Take() {
        if (free_.empty()) {
            if (all_.size() >= kMaxSources) return 0;
            ALuint id = 0;
            alGetError();
            alGenSources(1, &id);
            if (alGetError() != AL_NO_ERROR || id == 0) return 0;
            all_.push_back(id);
            return id;
        }
        const ALuint id = free_.back();
        free_.pop_back();
        return id;
    }
    void Give(ALuint id) { free_.push_back(id); }
    bool CanTake() const { return !free_.empty() || all_.size() < kMaxSources; }

private:
    std::vector<ALuint> all_;
    std::vector<ALuint> free_;
};

ALenum AlFormat(const PcmFormat& f) {
    if (f.bits == 8) return f.channels == 2 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return f.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

ALint SourceInt(ALuint source, ALenum what) {
    ALint v = 0;
    alGetSourcei(source, what, &v);
    return v;
}

} // namespace

class Sound {
public:
    DecodedPcm pcm;
    bool loop = false;
    // Uploaded when a device is open; the generation tells whether the buffer
    // belongs to the device open now.
    ALuint buffer = 0;
    uint64_t generation = 0;
    ~Sound();
};

namespace {

struct StreamState {
    std::vector<uint8_t> file; // the compressed file; the decoder reads it in place
    std::unique_ptr<PcmDecoder> decoder;
    bool loop = false;
    bool ended = false;     // nothing more will be queued
    size_t sinceRewind = 0; // frames read since the last rewind: an empty loop must not spin
    size_t bufferFrames = 0;
    std::vector<uint8_t> scratch;
    std::unique_ptr<AlBuffers> buffers;
    std::vector<ALuint> idle; // buffers not queued on the source
};

} // namespace

class ChannelImpl {
public:
    ALuint source = 0;
    SoundPtr sound; // keeps its buffer alive while the source uses it
    std::unique_ptr<StreamState> stream;
    float volume = 1.0f;
    bool paused = false;
    // Without a device: whether the channel still has something to play.
    bool silentVoice = false;
    bool silentEndless = false;
};

namespace {

struct Engine {
    DevicePtr device;
    ContextPtr context;
    LPALCRENDERSAMPLESSOFT render = nullptr; // loopback devices only
    uint64_t generation = 0;
    SourcePool sources;
    std::vector<Channel> active; // every channel that holds a source
    std::vector<std::weak_ptr<Sound>> uploaded;

    ~Engine();
};

// A plain pointer on purpose: an engine never shut down is left to the OS at
// exit rather than torn down in an unknown order against other statics.
Engine* gEngine = nullptr;
uint64_t gGeneration = 0;

ALuint SoundBuffer(const SoundPtr& sound) {
    if (sound->buffer && sound->generation == gEngine->generation) return sound->buffer;
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& pcm = sound->pcm;
    alBufferData(id, AlFormat(pcm.format), pcm.data.data(), ALsizei(pcm.data.size()), pcm.format.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    sound->buffer = id;
    sound->generation = gEngine->generation;
    auto& list = gEngine->uploaded;
    if (list.size() >= 64 && list.size() == list.capacity())
        std::erase_if(list, [](const std::weak_ptr<Sound>& w) { return w.expired(); });
    list.push_back(sound);
    return id;
}

// Stops the source and hands it back; the channel keeps its volume.
void DetachSource(ChannelImpl& ch) {
    if (!ch.source) return;
    alSourceStop(ch.source);
    alSourcei(ch.source, AL_BUFFER, 0);
    alSourcei(ch.source, AL_LOOPING, AL_FALSE);
    ch.stream.reset();
    ch.sound.reset();
    gEngine->sources.Give(ch.source);
    ch.source = 0;
}

void Release(ChannelImpl& ch) {
    if (!ch.source) return;
    DetachSource(ch);
    std::erase_if(gEngine->active, [&](const Channel& c) { return c.get() == &ch; });
}

bool Finished(ChannelImpl& ch) {
    if (!ch.source || ch.paused) return false;
    const ALint state = SourceInt(ch.source, AL_SOURCE_STATE);
    if (ch.stream) return ch.stream->ended && state == AL_STOPPED;
    return state == AL_STOPPED;
}

// Drops voices that ended and paused voices nobody can resume any more.
void Sweep() {
    std::erase_if(gEngine->active, [](Channel& c) {
        const bool orphanedPause = c.use_count() == 1 && c->paused;
        if (!Finished(*c) && !orphanedPause) return false;
        DetachSource(*c);
        return true;
    });
}

bool AttachSource(const Channel& ch) {
    if (ch->source) return true;
    if (!gEngine->sources.CanTake()) Sweep();
    const ALuint source = gEngine->sources.Take();
    if (!source) return false;
    ch->source = source;
    alSourcef(source, AL_GAIN, ch->volume);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcei(source, AL_BUFFER, 0);
    gEngine->active.push_back(ch);
    return true;
}

// Reads up to one buffer's worth, rewinding at the end when the stream loops.
size_t ReadStream(StreamState& st) {
    const size_t frameBytes = st.decoder->Format().FrameBytes();
    size_t frames = 0;
    while (frames < st.bufferFrames && !st.ended) {
        const long n = st.decoder->Read(st.scratch.data() + frames * frameBytes, st.bufferFrames - frames);
        if (n > 0) {
            frames += size_t(n);
            st.sinceRewind += size_t(n);
        } else if (n == 0 && st.loop && st.sinceRewind > 0 && st.decoder->Rewind()) {
            st.sinceRewind = 0;
        } else {
            st.ended = true;
        }
    }
    return frames;
}

void RefillStream(ChannelImpl& ch) {
    StreamState& st = *ch.stream;
    ALint processed = SourceInt(ch.source, AL_BUFFERS_PROCESSED);
    while (processed-- > 0) {
        ALuint id = 0;
        alSourceUnqueueBuffers(ch.source, 1, &id);
        st.idle.push_back(id);
    }
    const PcmFormat& format = st.decoder->Format();
    while (!st.ended && !st.idle.empty()) {
        const size_t frames = ReadStream(st);
        if (frames == 0) break;
        const ALuint id = st.idle.back();
        alBufferData(id, AlFormat(format), st.scratch.data(), ALsizei(frames * format.FrameBytes()),
                     format.rate);
        alSourceQueueBuffers(ch.source, 1, &id);
        st.idle.pop_back();
    }
    // Also restarts a stream that ran dry because the main loop stalled.
    if (!ch.paused && SourceInt(ch.source, AL_BUFFERS_QUEUED) > 0 &&
        SourceInt(ch.source, AL_SOURCE_STATE) != AL_PLAYING)
        alSourcePlay(ch.source);
}

Engine::~Engine() {
    for (auto& ch : active)
        DetachSource(*ch);
    active.clear();
    for (auto& weak : uploaded) {
        if (auto sound = weak.lock(); sound && sound->generation == generation) {
            alDeleteBuffers(1, &sound->buffer);
            sound->buffer = 0;
        }
    }
}

bool StartEngine(DevicePtr device, const ALCint* attributes, LPALCRENDERSAMPLESSOFT render) {
    if (!device) return false;
    ContextPtr context(alcCreateContext(device.get(), attributes));
    if (!context || !alcMakeContextCurrent(context.get())) return false;
    auto* engine = new Engine;
    engine->device = std::move(device);
    engine->context = std::move(context);
    engine->render = render;
    engine->generation = ++gGeneration;
    gEngine = engine;
    return true;
}

float ClampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f; // also NaN
    return std::min(v, 1.0f);
}

// Puts the sound on the channel, paused or playing; whatever it played stops.
void StartSound(const SoundPtr& sound, const Channel& ch, bool paused) {
    ch->paused = paused && sound;
    if (!gEngine) {
        ch->stream.reset();
        ch->silentVoice = sound && (paused || sound->loop);
        ch->silentEndless = sound && sound->loop;
        return;
    }
    if (!sound) {
        Release(*ch);
        return;
    }
    if (ch->source) {
        alSourceStop(ch->source);
        alSourcei(ch->source, AL_BUFFER, 0);
        ch->stream.reset();
        ch->sound.reset();
    }
    const ALuint buffer = SoundBuffer(sound);
    if (!buffer || !AttachSource(ch)) {
        Release(*ch);
        return;
    }
    ch->sound = sound;
    alSourcei(ch->source, AL_BUFFER, ALint(buffer));
    alSourcei(ch->source, AL_LOOPING, sound->loop ? AL_TRUE : AL_FALSE);
    alSourcef(ch->source, AL_GAIN, ch->volume);
    if (!paused) alSourcePlay(ch->source);
}

// Whether the channel still has a voice; ends voices that have played out.
bool HasVoice(const Channel& ch) {
    if (!ch) return false;
    if (!gEngine) return ch->silentVoice;
    if (Finished(*ch)) Release(*ch);
    return ch->source != 0;
}

} // namespace

Sound::~Sound() {
    if (buffer && gEngine && gEngine->generation == generation) alDeleteBuffers(1, &buffer);
}

bool AudioInit() {
    if (gEngine) return true;
    return StartEngine(DevicePtr(alcOpenDevice(nullptr)), nullptr, nullptr);
}

bool AudioInitDevice(const std::string& name) {
    if (gEngine) return true;
    return StartEngine(DevicePtr(alcOpenDevice(name.c_str())), nullptr, nullptr);
}

bool AudioInitLoopback(int frequency) {
    if (gEngine) return true;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return false;
    DevicePtr device(open(nullptr));
    if (!device || !supported(device.get(), frequency, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) return false;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    return StartEngine(std::move(device), attributes, render);
}

void AudioRender(int frames) {
    if (!gEngine || !gEngine->render || frames <= 0) return;
    constexpr int kChunk = 4096;
    std::vector<int16_t> out(size_t(kChunk) * 2);
    while (frames > 0) {
        const int n = std::min(frames, kChunk);
        gEngine->render(gEngine->device.get(), out.data(), n);
        frames -= n;
    }
}

void AudioShutdown() {
    delete gEngine;
    gEngine = nullptr;
}

std::string AudioDriver() {
    return gEngine ? "OpenAL" : "None";
}

SoundPtr LoadSound(std::span<const uint8_t> bytes, bool loop) {
    auto pcm = DecodePcm(bytes);
    if (!pcm) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->pcm = std::move(*pcm);
    sound->loop = loop;
    if (gEngine) SoundBuffer(sound); // upload now rather than on the first play
    return sound;
}

bool SoundLoops(const Sound& sound) {
    return sound.loop;
}

int SoundLength(const Sound& sound) {
    return int(int64_t(sound.pcm.Frames()) * 1000 / sound.pcm.format.rate);
}

Channel AllocChannel() {
    return std::make_shared<ChannelImpl>();
}

Channel PlaySound(const SoundPtr& sound, Channel channel) {
    if (!channel) channel = AllocChannel();
    StartSound(sound, channel, false);
    return channel;
}

Channel CueSound(const SoundPtr& sound, Channel channel) {
    if (!channel) channel = AllocChannel();
    StartSound(sound, channel, true);
    return channel;
}

void StopChannel(const Channel& channel) {
    if (!channel) return;
    channel->paused = false;
    channel->silentVoice = false;
    if (gEngine) Release(*channel); // detaches the stream's buffers before they go
    channel->stream.reset();
}

void PauseChannel(const Channel& channel) {
    if (!HasVoice(channel)) return;
    channel->paused = true;
    if (channel->source) alSourcePause(channel->source);
}

void ResumeChannel(const Channel& channel) {
    if (!HasVoice(channel) || !channel->paused) return;
    channel->paused = false;
    if (!gEngine) {
        channel->silentVoice = channel->silentEndless; // a one-shot ends at once
        return;
    }
    // A stream refills first, so that a source which ran dry does not replay
    // buffers it has already played.
    if (channel->stream)
        RefillStream(*channel);
    else
        alSourcePlay(channel->source);
}

void SetChannelVolume(const Channel& channel, float volume) {
    if (!channel) return;
    channel->volume = ClampVolume(volume);
    if (channel->source) alSourcef(channel->source, AL_GAIN, channel->volume);
}

float ChannelVolume(const Channel& channel) {
    return channel ? channel->volume : 0.0f;
}

bool ChannelPlaying(const Channel& channel) {
    return HasVoice(channel) && !channel->paused;
}

bool ChannelPaused(const Channel& channel) {
    return HasVoice(channel) && channel->paused;
}

Channel CreateAudioStream(const std::string& path, bool loop, bool paused) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return nullptr;
    auto st = std::make_unique<StreamState>();
    st->file = std::move(*bytes);
    st->decoder = OpenPcmDecoder(st->file);
    if (!st->decoder) return nullptr;
    st->loop = loop;
    const PcmFormat& format = st->decoder->Format();
    st->bufferFrames = size_t(std::max(1, format.rate / kStreamBuffersPerSecond));
    st->scratch.resize(st->bufferFrames * format.FrameBytes());

    auto ch = AllocChannel();
    ch->paused = paused;
    if (!gEngine) {
        ch->silentVoice = true;
        ch->silentEndless = true;
        return ch;
    }
    st->buffers = std::make_unique<AlBuffers>(kStreamBuffers);
    if (!st->buffers->Ok() || !AttachSource(ch)) return ch; // silent, but the game runs on
    st->idle = st->buffers->Ids();
    ch->stream = std::move(st);
    RefillStream(*ch);
    return ch;
}

void UpdateAudioStreams() {
    if (!gEngine) return;
    for (auto& ch : gEngine->active)
        if (ch->stream) RefillStream(*ch);
    Sweep();
}

} // namespace plat
