// Effects library archives from the fuzzer: each one loads or is refused with
// tlEffectsError; nothing else may escape, crash or leak.
#include "particles/effects_library.h"
#include "tests/particles_fixture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto lib = ReadEffectsLibrary({data, size}, particles_fixture::FakeDecode);
        // Whatever loaded must also run.
        auto manager = CreateParticleManager(64);
        for (const auto& name : lib->EffectNames())
            manager->addeffect(CopyEffect(lib->GetEffect(name), manager));
        for (int i = 0; i < 8; ++i)
            manager->Update(std::chrono::milliseconds(5));
    } catch (const tlEffectsError&) {
    }
    return 0;
}
