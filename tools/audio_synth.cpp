/*
 * Renders voices into a float mix and packs the result as WAV or Ogg Vorbis bytes. Synth::Add
 * takes a voice sample by sample from a wave table or noise through the filter, envelope and pan,
 * and adds it to the mix. Finish returns a scaled copy, which both encoders read as interleaved
 * frames. Each voice that is added draws one seed from the synth's generator, so seeding comes
 * first and the order of Add calls affects the noise. Wave tables are cached for the whole process
 * without a lock, so voices are to be added from one thread.
 */
#include "tools/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTableSize = 2048;
// Every Ogg file gets the same stream serial number, so that the same
// samples always give the same bytes.
constexpr int kOggSerial = 0x5A464D31;

// One cycle of a waveform, peak 1, with a guard sample for interpolation.
const std::vector<float>& WaveTable(const std::vector<double>& harmonics) {
    // The key is the harmonics list as given. References handed out stay valid when more tables
    // are added, because std::map does not move its elements.
    static std::map<std::vector<double>, std::vector<float>> cache;
    auto it = cache.find(harmonics);
    if (it != cache.end()) return it->second;
    std::vector<double> h = harmonics.empty() ? std::vector<double>{1.0} : harmonics;
    std::vector<double> wave(kTableSize);
    double peak = 0;
    for (int i = 0; i < kTableSize; ++i) {
        double v = 0;
        for (size_t k = 0; k < h.size(); ++k)
            v += h[k] * std::sin(2 * kPi * double(k + 1) * i / kTableSize);
        wave[size_t(i)] = v;
        peak = std::max(peak, std::abs(v));
    }
    // An all-zero list has no peak to divide by and gives a silent table. The extra sample repeats
    // the first, so that index 2047 can still blend with 2048.
    std::vector<float> table(kTableSize + 1);
    for (int i = 0; i < kTableSize; ++i)
        table[size_t(i)] = float(peak > 0 ? wave[size_t(i)] / peak : 0);
    table[kTableSize] = table[0];
    return cache.emplace(harmonics, std::move(table)).first->second;
}

// Pitch at time t along the voice's points, gliding exponentially.
class PitchCurve {
public:
    // Points must come in rising time order with pitches above zero, because At walks them once
    // and takes their ratios.
    explicit PitchCurve(const Voice& v) {
        points_.push_back({0.0, v.f0});
        for (const auto& b : v.bends)
            points_.push_back(b);
        if (v.f1 > 0) points_.push_back({v.dur, v.f1});
    }
    // Time may not go back between calls, as next_ only moves forward. From 440 Hz at 0 s to 880
    // Hz at 1 s, t = 0.5 gives 440 * 2^0.5, about 622 Hz. Past the last point its pitch holds.
    double At(double t) {
        while (next_ + 1 < points_.size() && t >= points_[next_ + 1].first)
            ++next_;
        if (next_ + 1 >= points_.size()) return points_.back().second;
        const auto& [t0, f0] = points_[next_];
        const auto& [t1, f1] = points_[next_ + 1];
        const double u = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0, 1.0) : 1.0;
        return f0 * std::pow(f1 / f0, u);
    }

private:
    std::vector<std::pair<double, double>> points_;
    size_t next_ = 0;
};

// Topology-preserving state-variable filter; the band output is scaled to a
// peak gain of 1.
class StateVariableFilter {
public:
    StateVariableFilter(SynthFilter mode, double q) : mode_(mode), k_(1.0 / std::max(q, 0.05)) {}
    void SetCutoff(double fc, double rate) {
        // The tangent runs off to infinity at half the sample rate, so the cutoff stops at 0.45 of
        // the rate: 9922.5 Hz at 22050. The integrator states are left alone, which lets the
        // cutoff move during a voice.
        const double g = std::tan(kPi * std::clamp(fc, 10.0, 0.45 * rate) / rate);
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    double Process(double v0) {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (mode_) {
        case SynthFilter::LowPass:
            return v2;
        case SynthFilter::BandPass:
            return v1 * k_;
        case SynthFilter::HighPass:
            return v0 - k_ * v1 - v2;
        case SynthFilter::None:
            break;
        }
        return v0;
    }

private:
    SynthFilter mode_;
    double k_;
    double a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Attack and release ramps; the exponential decay is applied by the caller.
double Ramps(const Voice& v, size_t i, size_t n, double rate) {
    const double t = double(i) / rate;
    double a = v.attack > 0 ? std::min(1.0, t / v.attack) : 1.0;
    // Counts down to the last sample, where it is exactly 0. A release of 0.02 s at 22050 Hz
    // covers the last 441 steps. Where attack and release overlap, their product stays below 1.
    double r = v.release > 0 ? std::min(1.0, double(n - 1 - i) / (v.release * rate)) : 1.0;
    if (v.smoothFades) {
        if (a < 1) a = std::sin(a * kPi / 2);
        if (r < 1) r = std::sin(r * kPi / 2);
    }
    return a * r;
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

uint64_t SynthRng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SynthRng::Uniform() {
    return double(Next() >> 11) * (1.0 / 9007199254740992.0);
}

double SynthRng::Range(double lo, double hi) {
    return lo + (hi - lo) * Uniform();
}

int SynthRng::Int(int lo, int hi) {
    return lo + int(Next() % uint64_t(hi - lo + 1));
}

uint64_t SeedOf(const std::string& name) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : name)
        h = (h ^ c) * 0x100000001B3ull;
    return h;
}

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Synth::Synth(int rate, int channels, size_t loopFrames)
    : rate_(rate), channels_(channels), loopFrames_(loopFrames), mix_(loopFrames * size_t(channels), 0.0f) {}

Synth Synth::OneShot(int rate, int channels) {
    return Synth(rate, channels, 0);
}

Synth Synth::Loop(int rate, int channels, double seconds) {
    return Synth(rate, channels, size_t(std::llround(seconds * rate)));
}

void Synth::Add(const Voice& v) {
    const size_t n = size_t(std::llround(v.dur * rate_));
    if (n < 2 || v.at < 0) return;
    const size_t start = size_t(std::llround(v.at * rate_));
    if (loopFrames_ == 0 && mix_.size() < (start + n) * size_t(channels_))
        mix_.resize((start + n) * size_t(channels_), 0.0f);

    const std::vector<float>& table = WaveTable(v.harmonics);
    PitchCurve pitch(v);
    StateVariableFilter filter(v.filter, v.q);
    // Drawn for tonal voices too, so switching one voice between tone and noise does not reseed
    // those after it.
    SynthRng noise(rng_.Next());
    const bool sweepFilter = v.filter != SynthFilter::None && v.fc1 > 0;
    if (v.filter != SynthFilter::None) filter.SetCutoff(v.fc0, rate_);
    double gains[2] = {1.0, 1.0};
    if (channels_ == 2) {
        // Equal-power pan: the squares of the gains sum to 1. The centre gives 0.707 on both
        // sides, and -1 gives 1 and 0.
        const double angle = (std::clamp(v.pan, -1.0, 1.0) + 1) * kPi / 4;
        gains[0] = std::cos(angle);
        gains[1] = std::sin(angle);
    }

    const bool glides = v.f1 > 0 || !v.bends.empty();
    const size_t attackEnd = size_t(v.attack * rate_);
    // Applied once per sample, this falls by e^-decay in a second: a decay of 3 leaves about 5
    // percent.
    const double decayStep = v.decay > 0 ? std::exp(-v.decay / rate_) : 1.0;
    double decay = 1.0;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        double s;
        if (v.noise) {
            s = noise.Range(-1.0, 1.0);
        } else {
            double f = glides ? pitch.At(t) : v.f0;
            if (v.vibDepth > 0) f *= 1 + v.vibDepth * std::sin(2 * kPi * v.vibHz * t);
            const double pos = phase * kTableSize;
            const size_t idx = size_t(pos);
            const double frac = pos - double(idx);
            s = table[idx] + (table[idx + 1] - table[idx]) * frac;
            phase += f / rate_;
            // Keeps the phase from 0 to just below 1, which the table index above relies on; a
            // phase of 0.25 reads sample 512.
            phase -= std::floor(phase);
        }
        if (v.filter != SynthFilter::None) {
            // The cutoff moves by equal ratios, from 1000 to 4000 Hz through 2000 halfway, so fc0
            // must be above zero. Updating it every eighth sample spares most of the pow and tan
            // calls.
            if (sweepFilter && i % 8 == 0)
                filter.SetCutoff(v.fc0 * std::pow(v.fc1 / v.fc0, t / v.dur), rate_);
            s = filter.Process(s);
        }
        if (i >= attackEnd) decay *= decayStep;
        double g = v.amp * decay * Ramps(v, i, n, rate_);
        if (v.tremDepth > 0) g *= 1 - v.tremDepth * (0.5 - 0.5 * std::cos(2 * kPi * v.tremHz * t));
        size_t frame = start + i;
        if (loopFrames_ > 0) frame %= loopFrames_;
        for (int c = 0; c < channels_; ++c)
            mix_[frame * size_t(channels_) + size_t(c)] += float(s * g * gains[c]);
    }
}

std::vector<float> Synth::Finish(double peak) const {
    // One peak over all channels keeps the stereo balance, and a silent mix comes back as it is.
    // With a top of 1.6, a peak of 0.8 halves the samples.
    float top = 0;
    for (float s : mix_)
        top = std::max(top, std::abs(s));
    std::vector<float> out = mix_;
    if (top > 0)
        for (float& s : out)
            s = float(s * (peak / top));
    return out;
}

std::vector<uint8_t> EncodeWav16(const std::vector<float>& samples, int channels, int rate) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string("RIFF"))
        out.push_back(uint8_t(c));
    PutLe(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back(uint8_t(c));
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, uint32_t(channels), 2);
    PutLe(out, uint32_t(rate), 4);
    PutLe(out, uint32_t(rate * channels * 2), 4);
    PutLe(out, uint32_t(channels * 2), 2);
    PutLe(out, 16, 2);
    for (char c : std::string("data"))
        out.push_back(uint8_t(c));
    PutLe(out, dataBytes, 4);
    for (float s : samples) {
        // Scaling by 32767 keeps both ends symmetric: 1 gives 32767 and -1 gives -32767. The mask
        // then keeps the low two bytes of a negative number.
        const double v = std::floor(std::clamp(double(s), -1.0, 1.0) * 32767.0 + 0.5);
        PutLe(out, uint32_t(int32_t(v)) & 0xFFFF, 2);
    }
    return out;
}

namespace {

// Owns the encoder's C structures, whichever way the encoding ends.
struct VorbisEncoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // These tell the destructor how far setup got: when the encoder refuses the settings, only
    // info and comment need clearing.
    bool dspReady = false, streamReady = false;

    VorbisEncoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisEncoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;
};

// Copies at once, because the page points into the stream's own memory, which later calls reuse.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves finished blocks through the bitrate manager into packets and then pages.
// ogg_stream_pageout holds data back until a page is full, so a flush must follow the last call.
void Drain(VorbisEncoder& e, std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page) != 0)
                AppendPage(out, page);
        }
    }
}

} // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                                     const std::string& title) {
    VorbisEncoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, rate, quality) != 0)
        throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(channels) + " channels at " +
                                 std::to_string(rate) + " Hz");
    vorbis_comment_add_tag(&e.comment, "TITLE", title.c_str());
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    ogg_stream_init(&e.stream, kOggSerial);
    e.streamReady = true;

    std::vector<uint8_t> out;
    ogg_packet header, comment, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comment, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comment);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The flush closes the header pages here, since Vorbis in Ogg requires audio to begin on a
    // fresh page.
    while (ogg_stream_flush(&e.stream, &page) != 0)
        AppendPage(out, page);

    const size_t frames = samples.size() / size_t(channels);
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < frames; at += kChunk) {
        const size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[(at + i) * size_t(channels) + size_t(c)];
        vorbis_analysis_wrote(&e.dsp, int(n));
        Drain(e, out);
    }
    // Zero frames mark the end of the input; without this the encoder would keep back its last
    // samples.
    vorbis_analysis_wrote(&e.dsp, 0);
    Drain(e, out);
    while (ogg_stream_flush(&e.stream, &page) != 0)
        AppendPage(out, page);
    return out;
}
