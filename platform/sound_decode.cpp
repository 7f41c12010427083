/*
 * Opens WAV and Ogg Vorbis data held in memory as PCM decoders that share one interface.
 * OpenPcmDecoder picks the format by signature, and the chosen opener validates the layout before
 * a decoder is handed out. Callers then stream with Read, where 0 means the end and -1 damage, or
 * let DecodePcm drain the decoder into one buffer. Decoders keep a view of the input, not a copy,
 * so the bytes must outlive them.
 */
#include "platform/sound_decode.h"

#include "platform/byte_stream.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <algorithm>
#include <climits>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace plat {
namespace {

// Input too short to hold the signature is simply no match: "WAVE" at offset 8 needs at least 12
// bytes.
bool HasSignature(std::span<const uint8_t> bytes, size_t at, const char* sig) {
    const size_t n = std::strlen(sig);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, sig, n) == 0;
}

// --- WAV -------------------------------------------------------------------

class WavDecoder final : public PcmDecoder {
public:
    // frames must hold whole frames only, which OpenWav ensures by trimming the data chunk.
    WavDecoder(const PcmFormat& format, std::span<const uint8_t> frames) : frames_(frames) {
        format_ = format;
    }
    long Read(uint8_t* out, size_t maxFrames) override {
        const size_t frameBytes = format_.FrameBytes();
        // Clamped to the frames left, so a read at the end copies nothing and returns 0.
        const size_t n = std::min(maxFrames, (frames_.size() - pos_) / frameBytes);
        std::memcpy(out, frames_.data() + pos_, n * frameBytes);
        pos_ += n * frameBytes;
        return long(n);
    }
    bool Rewind() override {
        pos_ = 0;
        return true;
    }

private:
    std::span<const uint8_t> frames_;
    size_t pos_ = 0;
};

constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kWaveExtensible = 0xFFFE;

// Parses the fmt chunk; false for anything but plain PCM of 1-2 channels and
// 8 or 16 bits.
bool ReadWavFormat(std::span<const uint8_t> chunk, PcmFormat& format) {
    ByteReader r(chunk);
    if (r.Remaining() < 16) return false;
    // The cast to uint16_t keeps tag 0xFFFE equal to kWaveExtensible even if the reader yields a
    // signed value.
    uint16_t tag = uint16_t(r.ReadShort());
    const int channels = uint16_t(r.ReadShort());
    const uint32_t rate = uint32_t(r.ReadInt());
    r.Skip(4); // byte rate: derived, often wrong in the wild
    const int blockAlign = uint16_t(r.ReadShort());
    const int bits = uint16_t(r.ReadShort());
    if (tag == kWaveExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID whose
        // first two bytes are the real format tag.
        if (r.Remaining() < 2 + 2 + 4 + 16) return false;
        r.Skip(2 + 2 + 4);
        tag = uint16_t(r.ReadShort());
    }
    if (tag != kWavePcm) return false;
    if (channels < 1 || channels > 2) return false;
    if (bits != 8 && bits != 16) return false;
    if (rate < 1 || rate > uint32_t(kMaxSampleRate)) return false;
    // The frame size in the header has to agree with the packed layout the decoder steps by: 2
    // channels of 16 bits give 2 * 16 / 8 = 4 bytes.
    if (blockAlign != channels * bits / 8) return false;
    format.channels = channels;
    format.bits = bits;
    format.rate = int(rate);
    return true;
}

std::unique_ptr<PcmDecoder> OpenWav(std::span<const uint8_t> bytes) {
    try {
        ByteReader r(bytes);
        if (r.ReadString(4) != "RIFF") return nullptr;
        r.Skip(4); // RIFF size: not trusted, the chunks are bounded by the real data
        if (r.ReadString(4) != "WAVE") return nullptr;
        PcmFormat format;
        bool haveFormat = false;
        std::span<const uint8_t> data;
        bool haveData = false;
        // Walks the chunks in whatever order they come and stops once it has both. Unknown chunks
        // and repeats are passed over, since ReadSpan has already moved beyond the body.
        while (r.Remaining() >= 8 && !(haveFormat && haveData)) {
            const std::string id = r.ReadString(4);
            const uint32_t size = uint32_t(r.ReadInt());
            if (size > r.Remaining()) return nullptr; // truncated or absurd
            const std::span<const uint8_t> body = r.ReadSpan(size);
            if (id == "fmt " && !haveFormat) {
                if (!ReadWavFormat(body, format)) return nullptr;
                haveFormat = true;
            } else if (id == "data" && !haveData) {
                data = body;
                haveData = true;
            }
            // Chunks are padded to even sizes; the last pad byte may be missing.
            if ((size & 1) && r.Remaining() > 0) r.Skip(1);
        }
        if (!haveFormat || !haveData) return nullptr;
        // Drops a partial frame at the end: 1003 bytes of 4-byte frames leave 1000. Data without a
        // single whole frame is rejected.
        const size_t usable = data.size() - data.size() % format.FrameBytes();
        if (usable == 0) return nullptr;
        return std::make_unique<WavDecoder>(format, data.first(usable));
    } catch (const StreamError&) {
        return nullptr;
    }
}

// --- Ogg Vorbis ------------------------------------------------------------

struct MemorySource {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

// Follows fread: the result counts whole items, not bytes, and 0 at the end of the data tells
// libvorbisfile there is no more.
size_t MemRead(void* out, size_t size, size_t count, void* source) {
    auto* src = static_cast<MemorySource*>(source);
    if (size == 0 || count == 0) return 0;
    const size_t items = std::min(count, (src->bytes.size() - src->pos) / size);
    std::memcpy(out, src->bytes.data() + src->pos, items * size);
    src->pos += items * size;
    return items;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* src = static_cast<MemorySource*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = ogg_int64_t(src->pos);
    else if (whence == SEEK_END)
        base = ogg_int64_t(src->bytes.size());
    else if (whence != SEEK_SET)
        return -1;
    // Compares against the distance to either end instead of adding first, so a huge offset cannot
    // overflow. In 100 bytes at position 40, a relative seek of -50 fails because -50 < -40, while
    // +60 lands on 100, the end, which is allowed.
    if (offset < -base || offset > ogg_int64_t(src->bytes.size()) - base) return -1;
    src->pos = size_t(base + offset);
    return 0;
}

long MemTell(void* source) {
    return long(static_cast<MemorySource*>(source)->pos);
}

// ov_clear releases what libvorbisfile holds inside the struct; the struct itself came from new
// and is deleted separately.
struct VorbisFileCloser {
    void operator()(OggVorbis_File* vf) const {
        ov_clear(vf);
        delete vf;
    }
};
using VorbisFilePtr = std::unique_ptr<OggVorbis_File, VorbisFileCloser>;

class VorbisDecoder final : public PcmDecoder {
public:
    // Two-step so that the source has its final address before libvorbisfile
    // keeps a pointer to it.
    explicit VorbisDecoder(std::span<const uint8_t> bytes) { source_.bytes = bytes; }

    bool Open() {
        auto vf = std::make_unique<OggVorbis_File>();
        std::memset(vf.get(), 0, sizeof(OggVorbis_File));
        // The null entry is the close callback: the source is a member of the decoder, so there is
        // nothing to close.
        const ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
        // On failure libvorbisfile clears the struct itself.
        if (ov_open_callbacks(&source_, vf.get(), nullptr, 0, callbacks) != 0) return false;
        // Only after a successful open does the struct pass to the pointer whose deleter calls
        // ov_clear.
        file_.reset(vf.release());
        const vorbis_info* info = ov_info(file_.get(), -1);
        if (!info || info->channels < 1 || info->channels > 2) return false;
        if (info->rate < 1 || info->rate > kMaxSampleRate) return false;
        format_.channels = info->channels;
        format_.bits = 16;
        format_.rate = int(info->rate);
        return true;
    }

    // Fills the buffer across as many ov_read calls as needed, since one call often returns less
    // than asked. Frames decoded before damage are still delivered; the following call then
    // returns -1.
    long Read(uint8_t* out, size_t maxFrames) override {
        if (damaged_) return -1;
        const size_t frameBytes = format_.FrameBytes();
        const size_t want = maxFrames * frameBytes;
        size_t got = 0;
        while (got < want) {
            int link = 0;
            const int ask = int(std::min<size_t>(want - got, INT_MAX - 1));
            // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, matching the
            // bits set in Open.
            const long n = ov_read(file_.get(), reinterpret_cast<char*>(out + got), ask, 0, 2, 1, &link);
            if (n == 0) break;
            if (n == OV_HOLE) continue; // a gap in the data; the decoder resynchronises
            // The bytes just read are not added to got when the layout changed, so samples of
            // another format never reach the caller.
            if (n < 0 || !SameFormat(link)) {
                damaged_ = true;
                break;
            }
            got += size_t(n);
        }
        if (damaged_ && got < frameBytes) return -1;
        return long(got / frameBytes);
    }

    // Clears the damage flag so that reading can start over. link_ may still name a later link;
    // SameFormat then checks the first one again and updates it.
    bool Rewind() override {
        damaged_ = false;
        return ov_raw_seek(file_.get(), 0) == 0;
    }

private:
    // A chained file may change its layout between links; we cannot follow.
    bool SameFormat(int link) {
        // Remembers the last link that passed, so the lookup runs only when the link changes.
        if (link == link_) return true;
        const vorbis_info* info = ov_info(file_.get(), link);
        if (!info || info->channels != format_.channels || info->rate != format_.rate) return false;
        link_ = link;
        return true;
    }

    // Declared before file_ so that it is destroyed after it: ov_clear runs while the source it
    // points to still exists.
    MemorySource source_;
    VorbisFilePtr file_;
    int link_ = 0;
    bool damaged_ = false;
};

std::unique_ptr<PcmDecoder> OpenVorbis(std::span<const uint8_t> bytes) {
    auto decoder = std::make_unique<VorbisDecoder>(bytes);
    if (!decoder->Open()) return nullptr;
    return decoder;
}

} // namespace

std::unique_ptr<PcmDecoder> OpenPcmDecoder(std::span<const uint8_t> bytes) {
    if (HasSignature(bytes, 0, "RIFF") && HasSignature(bytes, 8, "WAVE")) return OpenWav(bytes);
    if (HasSignature(bytes, 0, "OggS")) return OpenVorbis(bytes);
    return nullptr;
}

// Decodes everything or nothing: damage at any point, a result above kMaxDecodedBytes or no frames
// at all gives nullopt, even if earlier chunks were good.
std::optional<DecodedPcm> DecodePcm(std::span<const uint8_t> bytes) {
    auto decoder = OpenPcmDecoder(bytes);
    if (!decoder) return std::nullopt;
    DecodedPcm pcm;
    pcm.format = decoder->Format();
    const size_t frameBytes = pcm.format.FrameBytes();
    constexpr size_t kChunkFrames = 4096;
    for (;;) {
        const size_t used = pcm.data.size();
        // Grows by a full chunk, then trims to what was read. For 16-bit stereo a chunk is 4096 *
        // 4 = 16384 bytes, and a read of 1000 frames keeps 4000 of them. The write address is
        // taken after the resize, which may move the data.
        pcm.data.resize(used + kChunkFrames * frameBytes);
        const long n = decoder->Read(pcm.data.data() + used, kChunkFrames);
        if (n < 0) return std::nullopt;
        pcm.data.resize(used + size_t(n) * frameBytes);
        if (n == 0) break;
        // Tested after each chunk, so a long stream is abandoned soon after passing the limit
        // rather than decoded to its end.
        if (pcm.data.size() > kMaxDecodedBytes) return std::nullopt;
    }
    if (pcm.data.empty()) return std::nullopt;
    pcm.data.shrink_to_fit();
    return pcm;
}

} // namespace plat
