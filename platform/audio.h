#pragma once
// Sound over OpenAL Soft. With no device the driver is "None" and every call is
// a silent no-op, so the game runs on without sound.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace plat {

// Opens the default device. Returns false (driver "None") when there is none.
bool AudioInit();
void AudioShutdown();
// "OpenAL" or "None".
std::string AudioDriver();
// Opens the named device instead of the default one (for tests). A name that
// no device answers to leaves the driver "None".
bool AudioInitDevice(const std::string& name);
// A device that mixes only when AudioRender is called, so that a test decides
// how much playing time passes. Driver "OpenAL".
bool AudioInitLoopback(int frequency);
// Mixes and drops frames of output on a loopback device; nothing otherwise.
void AudioRender(int frames);

class Sound; // a decoded sample
using SoundPtr = std::shared_ptr<Sound>;
// Decodes WAV (PCM 8/16-bit) or Ogg Vorbis, chosen by the bytes' signature.
// nullptr when the bytes cannot be decoded. Works without a device too.
SoundPtr LoadSound(std::span<const uint8_t> bytes, bool loop);
bool SoundLoops(const Sound& sound);
// Length in milliseconds.
int SoundLength(const Sound& sound);

class ChannelImpl;
// A playing voice. Copies share one voice. A null Channel is a valid no-op.
// A channel that is let go while it plays keeps playing to its end.
// With driver "None" a channel keeps only its state: streams and looping
// sounds count as playing until stopped, other sounds end at once.
using Channel = std::shared_ptr<ChannelImpl>;

Channel AllocChannel();
// Plays on a fresh channel, or on the given one (stopping what it played).
Channel PlaySound(const SoundPtr& sound, Channel channel = nullptr);
// Prepares a channel paused, for the caller to set its volume and resume.
Channel CueSound(const SoundPtr& sound, Channel channel = nullptr);
void StopChannel(const Channel& channel);
void PauseChannel(const Channel& channel);
void ResumeChannel(const Channel& channel);
void SetChannelVolume(const Channel& channel, float volume); // 0..1
float ChannelVolume(const Channel& channel);
bool ChannelPlaying(const Channel& channel);
bool ChannelPaused(const Channel& channel);

// A streamed Ogg Vorbis or WAV file: queued buffers refilled by
// UpdateAudioStreams on the main thread. nullptr when the file cannot be opened.
Channel CreateAudioStream(const std::string& path, bool loop, bool paused);
void UpdateAudioStreams();

} // namespace plat
