// Damaged WAV and Ogg Vorbis files: whole decodes and the streaming reader.
#include "platform/sound_decode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (const auto pcm = plat::DecodePcm(bytes)) {
        if (pcm->data.empty() || pcm->data.size() % pcm->format.FrameBytes() != 0) __builtin_trap();
    }
    // As a looping stream reads it: small pieces, a rewind, more pieces.
    if (auto decoder = plat::OpenPcmDecoder(bytes)) {
        std::vector<uint8_t> piece(257 * decoder->Format().FrameBytes());
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 64 && decoder->Read(piece.data(), 257) > 0; ++i) {
            }
            if (!decoder->Rewind()) break;
        }
    }
    return 0;
}
