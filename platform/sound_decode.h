#pragma once
// PCM decoders for the sound layer: WAV (PCM 8/16-bit) and Ogg Vorbis, read
// from bytes held in memory. Kept apart from OpenAL so that they can be tested
// and fuzzed without a device.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace plat {

struct PcmFormat {
    int channels = 0; // 1 or 2
    int bits = 0;     // 8 (unsigned) or 16 (signed, little-endian)
    int rate = 0;     // frames per second
    size_t FrameBytes() const { return size_t(channels) * size_t(bits / 8); }
};

// Limits that keep a damaged or hostile file from asking for absurd memory.
inline constexpr int kMaxSampleRate = 384000;
inline constexpr size_t kMaxDecodedBytes = size_t(256) << 20;

// Reads frames one piece at a time. The bytes it reads must outlive it.
class PcmDecoder {
public:
    virtual ~PcmDecoder() = default;
    const PcmFormat& Format() const { return format_; }
    // Up to maxFrames whole frames into out (maxFrames * FrameBytes() bytes).
    // Returns the frames read, 0 at the end, -1 when the data is damaged.
    virtual long Read(uint8_t* out, size_t maxFrames) = 0;
    // Back to the first frame; false when that is impossible.
    virtual bool Rewind() = 0;

protected:
    PcmFormat format_;
};

// Chooses WAV or Ogg Vorbis by the signature; nullptr when the header is not
// one of them or is damaged.
std::unique_ptr<PcmDecoder> OpenPcmDecoder(std::span<const uint8_t> bytes);

struct DecodedPcm {
    PcmFormat format;
    std::vector<uint8_t> data; // whole frames, at least one
    size_t Frames() const { return data.size() / format.FrameBytes(); }
};
// The whole sound; nullopt when it cannot be decoded, holds no frames or would
// decode to more than kMaxDecodedBytes.
std::optional<DecodedPcm> DecodePcm(std::span<const uint8_t> bytes);

} // namespace plat
