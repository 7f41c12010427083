// Effects descriptions from the fuzzer, packed into an archive beside two
// pictures: each loads or is refused with tlEffectsError.
#include "particles/effects_library.h"
#include "particles/effects_writer.h"
#include "tests/particles_fixture.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Uses the input as the XML text of an otherwise valid archive, then copies each named effect into
// a particle manager and steps it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<tlArchiveMember> shapes = {{"spark.png", particles_fixture::FakePng(4, 4)},
                                                        {"strip.png", particles_fixture::FakePng(16, 4)}};
    const std::string xml(reinterpret_cast<const char*>(data), size);
    try {
        auto lib = ReadEffectsLibrary(WriteEffectsArchive(xml, shapes), particles_fixture::FakeDecode);
        auto manager = CreateParticleManager(64);
        for (const auto& name : lib->EffectNames())
            manager->addeffect(CopyEffect(lib->GetEffect(name), manager));
        // Eight steps of 5 ms advance the effects by 40 ms. The try block covers this run as well
        // as the load, so a tlEffectsError thrown here also ends the input normally.
        for (int i = 0; i < 8; ++i)
            manager->Update(std::chrono::milliseconds(5));
    } catch (const tlEffectsError&) {
    }
    return 0;
}
