// Damaged WAV and Ogg Vorbis files: the streaming reader and whole decodes.
#include "platform/sound_decode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    // One open per input that fails: libvorbisfile keeps a few bytes of each
    // failed open, and the fuzzer's memory would grow with them.
    auto decoder = plat::OpenPcmDecoder(bytes);
    if (!decoder) return 0;
    // As a looping stream reads it: small pieces, a rewind, more pieces.
    std::vector<uint8_t> piece(257 * decoder->Format().FrameBytes());
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 64 && decoder->Read(piece.data(), 257) > 0; ++i) {
        }
        if (!decoder->Rewind()) break;
    }
    if (const auto pcm = plat::DecodePcm(bytes)) {
        if (pcm->data.empty() || pcm->data.size() % pcm->format.FrameBytes() != 0) __builtin_trap();
    }
    return 0;
}
