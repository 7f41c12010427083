// zf-make-audio: synthesizes every sound of the game's sound list into
// <data>/sound and the music files into <data>/music. Same build, same bytes.
//
//   zf-make-audio --out DATA_DIR
#include "core/sound_registry.h"
#include "platform/files.h"
#include "tools/audio_synth.h"
#include "tools/music_composer.h"
#include "tools/sound_recipes.h"

#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace {

constexpr int kSoundRate = 22050;
constexpr int kMusicRate = 44100;

bool EndsWith(std::string_view s, std::string_view tail) {
    // The size check comes first, because the subtraction would wrap round for a name shorter than
    // the tail.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::vector<uint8_t> Encode(const std::string& fileName, const std::vector<float>& samples, int channels,
                            int rate, float quality) {
    // The name's ending picks the format, in lower case only. Quality matters to Ogg alone, and
    // there the file name becomes the title tag.
    if (EndsWith(fileName, ".wav")) return EncodeWav16(samples, channels, rate);
    if (EndsWith(fileName, ".ogg")) return EncodeOggVorbis(samples, channels, rate, quality, fileName);
    throw std::runtime_error("no encoder for " + fileName);
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!plat::WriteFileAtomic(path, bytes, 0644)) throw std::runtime_error("cannot write " + path);
}

void MakeSounds(const std::string& folder) {
    if (!plat::CreateFolders(folder)) throw std::runtime_error("cannot create " + folder);
    for (const TSoundFileEntry& entry : AllSounds()) {
        const std::string key(entry.bankName);
        const SoundRecipe* recipe = FindSoundRecipe(key);
        if (!recipe) throw std::runtime_error("no recipe for the sound " + key);
        // The list decides whether a sound loops and the recipe gives the length, so the two must
        // agree; a loop of 0 seconds would have no frames to wrap in.
        if ((recipe->loopSeconds > 0) != entry.loop)
            throw std::runtime_error("the recipe for " + key + " disagrees with the sound list on looping");
        Synth synth =
            entry.loop ? Synth::Loop(kSoundRate, 1, recipe->loopSeconds) : Synth::OneShot(kSoundRate, 1);
        // Seeding must come before build draws numbers. With the key as seed, adding or reordering
        // sounds leaves the random numbers of the others alone.
        synth.Seed(SeedOf(key));
        recipe->build(synth);
        const std::string file(entry.diskFile);
        // Finish brings a sound to a peak of 0.8, so only the proportions between a recipe's
        // voices count, not their absolute level.
        Write(folder + "/" + file, Encode(file, synth.Finish(0.8), 1, kSoundRate, 0.4f));
    }
}

void MakeMusic(const std::string& folder) {
    if (!plat::CreateFolders(folder)) throw std::runtime_error("cannot create " + folder);
    for (std::string_view name : AllMusicFiles()) {
        const std::string file(name);
        // The song's synth carries its own channel count, which the encoder must be told.
        Synth synth = ComposeSong(file, kMusicRate);
        Write(folder + "/" + file, Encode(file, synth.Finish(0.8), synth.Channels(), kMusicRate, 0.2f));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: zf-make-audio --out DATA_DIR\n");
        return 2;
    }
    const std::string out = argv[2];
    // The first failure ends the run: files written before it stay, and a failed sound means no
    // music is made.
    try {
        MakeSounds(out + "/sound");
        MakeMusic(out + "/music");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zf-make-audio: %s\n", e.what());
        return 1;
    }
    return 0;
}
