#pragma once
// A small deterministic synthesizer for the placeholder sounds and music:
// voices (oscillator or noise, pitch curve, filter, envelope) mixed into a
// buffer, and writers for WAV and Ogg Vorbis files.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// SplitMix64: the same seed gives the same numbers on every machine.
class SynthRng {
public:
    explicit SynthRng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform();                   // [0, 1)
    double Range(double lo, double hi); // [lo, hi)
    int Int(int lo, int hi);            // [lo, hi], both included

private:
    uint64_t state_;
};

// FNV-1a of a name, to give every sound its own fixed seed.
uint64_t SeedOf(const std::string& name);

enum class SynthFilter { None, LowPass, BandPass, HighPass };

struct Voice {
    double at = 0;    // start, seconds
    double dur = 0.1; // length, seconds
    double f0 = 440;  // pitch at the start, Hz
    double f1 = 0;    // pitch at the end (exponential glide); 0: no glide
    // Further pitch points (seconds from the start, Hz) between f0 and f1.
    std::vector<std::pair<double, double>> bends = {};
    // Amplitudes of harmonics 1, 2, 3...; empty: a pure sine.
    std::vector<double> harmonics = {};
    bool noise = false; // white noise instead of the oscillator
    double amp = 0.5;
    double pan = 0;        // -1 left .. 1 right (stereo buffers only)
    double attack = 0.004; // seconds
    double release = 0.02; // seconds, ends at exactly zero
    double decay = 0;      // exponential fall per second after the attack
    // Sine-shaped (equal-power) fades: a bed that wraps over a loop's seam
    // crossfades with its own start without a dip.
    bool smoothFades = false;
    double vibHz = 0, vibDepth = 0;   // vibrato, depth as a fraction of the pitch
    double tremHz = 0, tremDepth = 0; // tremolo, depth 0..1
    SynthFilter filter = SynthFilter::None;
    double fc0 = 1000, fc1 = 0; // cutoff or centre, gliding to fc1 when set
    double q = 0.7;
};

class Synth {
public:
    // A one-shot buffer grows to hold every voice; a loop buffer has a fixed
    // length and voices running past its end wrap round to its start, so
    // the loop's seam is as smooth as the sound itself.
    static Synth OneShot(int rate, int channels);
    static Synth Loop(int rate, int channels, double seconds);

    void Add(const Voice& v);
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    double Seconds() const { return double(Frames()) / rate_; }
    size_t Frames() const { return mix_.size() / size_t(channels_); }
    SynthRng& Rng() { return rng_; }
    void Seed(uint64_t seed) { rng_ = SynthRng(seed); }

    // Scales the mix so that its peak is the given level; interleaved frames.
    std::vector<float> Finish(double peak) const;

private:
    Synth(int rate, int channels, size_t loopFrames);
    int rate_;
    int channels_;
    size_t loopFrames_; // 0 for one-shots
    std::vector<float> mix_;
    SynthRng rng_{1};
};

double MidiToHz(double note);

// File writers; interleaved float samples in -1..1.
std::vector<uint8_t> EncodeWav16(const std::vector<float>& samples, int channels, int rate);
// Throws std::runtime_error when the encoder refuses the settings.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                                     const std::string& title);
