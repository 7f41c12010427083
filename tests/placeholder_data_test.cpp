// The placeholder data set as built: every sound, song and font the game
// loads by name is there and readable, and the builders are repeatable.
#include "core/sound_registry.h"
#include "framework/bitmap_font_format.h"
#include "platform/files.h"
#include "platform/pixmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace {

// The build passes the data folder in as a macro.
const std::string kData = ZF_TEST_DATA_DIR;

// Decoded sound in one form for both file types, so the checks need not know where it came from. A
// frame is one sample for each channel: six stereo samples are three frames, and channel 1 of
// frame 2 is sample 5. Without channels the frame count is 0, which avoids a division by zero.
struct Audio {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples; // interleaved

    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    float At(size_t frame, int channel) const { return samples[frame * size_t(channels) + size_t(channel)]; }
};

// Puts the number together from single bytes, lowest first, so the host's byte order plays no
// part: 0x22 0x56 gives 0x5622, which is 22050. At most four bytes fit, and the caller makes sure
// that they exist.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(b[at + size_t(i)]) << (8 * i);
    return v;
}

// 16-bit PCM WAV, walking the chunks.
std::optional<Audio> DecodeWav(const std::vector<uint8_t>& b, std::string& why) {
    // The length test comes first because the comparisons read the first twelve bytes.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        why = "no RIFF/WAVE header";
        return std::nullopt;
    }
    Audio a;
    int bits = 0;
    bool haveData = false;
    // A chunk is a 4-byte name, a 4-byte size and its body. The walk ends when fewer than eight
    // bytes are left.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le(b, at + 4, 4);
        // Written as a subtraction because adding a huge size to the position could overflow. The
        // loop condition keeps the right side from going below zero.
        if (size > b.size() - at - 8) {
            why = "chunk runs past the end";
            return std::nullopt;
        }
        const uint8_t* id = b.data() + at;
        // The body starts at offset 8, so the bit depth at 22 ends exactly with the 16 bytes asked
        // for here. A shorter fmt chunk is passed over, and the data chunk is then refused because
        // bits is still 0.
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            if (Le(b, at + 8, 2) != 1) {
                why = "not PCM";
                return std::nullopt;
            }
            a.channels = int(Le(b, at + 10, 2));
            a.rate = int(Le(b, at + 12, 4));
            bits = int(Le(b, at + 22, 2));
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (bits != 16 || a.channels == 0) {
                why = "data before a 16-bit fmt chunk";
                return std::nullopt;
            }
            // An odd last byte is dropped. The cast to int16_t restores the sign, so 0xFFFF
            // becomes -1, and the division brings every sample into the range from -1 to just
            // below 1.
            for (size_t i = 0; i + 1 < size; i += 2)
                a.samples.push_back(float(int16_t(Le(b, at + 8 + i, 2))) / 32768.0f);
            haveData = true;
        }
        // Chunks are padded to an even length and the pad byte is not in the size: a body of 5
        // moves on by 14.
        at += 8 + size + (size & 1);
    }
    if (!haveData) {
        why = "no data chunk";
        return std::nullopt;
    }
    return a;
}

// The source behind the vorbisfile callbacks. It only borrows the bytes, and pos must never exceed
// their size, because MemRead subtracts the two.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t pos = 0;
};

// Follows fread: it returns whole items, fewer when the data runs out, and 0 at the end.
size_t MemRead(void* out, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    const size_t want = size * count;
    const size_t n = std::min(want, f->bytes->size() - f->pos);
    std::memcpy(out, f->bytes->data() + f->pos, n);
    f->pos += n;
    return size ? n / size : 0;
}

// Any whence other than the first two counts from the end. A target outside the data is refused
// and leaves the position alone, while the very end is allowed, as the library goes there to find
// the length.
int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? ogg_int64_t(f->pos)
                                                  : ogg_int64_t(f->bytes->size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(f->bytes->size())) return -1;
    f->pos = size_t(to);
    return 0;
}

long MemTell(void* source) {
    return long(static_cast<MemoryFile*>(source)->pos);
}

std::optional<Audio> DecodeOgg(const std::vector<uint8_t>& bytes, std::string& why) {
    MemoryFile file{&bytes};
    OggVorbis_File vf;
    // There is no close callback because the caller owns the bytes. The seek callback is needed
    // for ov_pcm_total, which works only on seekable streams.
    const ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        why = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    Audio a;
    // Channels and rate are copied now, since the info belongs to the stream and goes away with
    // ov_clear.
    const vorbis_info* info = ov_info(&vf, -1);
    a.channels = info->channels;
    a.rate = int(info->rate);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Returns the frames decoded per channel, 0 at the end and a negative number for an error
        // or a gap. The buffers belong to the library and hold one array per channel, so the loop
        // below interleaves them.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            why = "damaged stream";
            ov_clear(&vf);
            return std::nullopt;
        }
        if (n == 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < a.channels; ++c)
                a.samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    // Catches a stream that decodes without an error yet yields fewer or more frames than it
    // declares.
    if (ogg_int64_t(a.Frames()) != total) {
        why = "decoded length differs from the stream's own";
        return std::nullopt;
    }
    return a;
}

// The file ending alone picks the decoder, and anything but .wav is read as Ogg Vorbis. On failure
// the reason is left in why for the test's message.
std::optional<Audio> LoadAudio(const std::string& path, std::string& why) {
    const auto bytes = plat::ReadFileBytes(path);
    if (!bytes) {
        why = "missing";
        return std::nullopt;
    }
    if (path.ends_with(".wav")) return DecodeWav(*bytes, why);
    return DecodeOgg(*bytes, why);
}

// A loop clicks where its last sample jumps to its first by more than the
// sound's own steps between neighbouring samples.
void ExpectSeamless(const Audio& a, const std::string& name) {
    for (int c = 0; c < a.channels; ++c) {
        double sum = 0;
        // Needs at least two frames, since the sum is divided by their number less one.
        for (size_t i = 1; i < a.Frames(); ++i)
            sum += std::pow(a.At(i, c) - a.At(i - 1, c), 2);
        const double rmsStep = std::sqrt(sum / double(a.Frames() - 1));
        const double jump = std::abs(a.At(a.Frames() - 1, c) - a.At(0, c));
        // The limit grows with the sound's own roughness: a typical step of 0.01 allows a jump of
        // 0.06. The fixed 0.02 leaves some room for very smooth sounds.
        EXPECT_LE(jump, 0.02 + 4 * rmsStep) << name << " channel " << c;
    }
}

void ExpectAudible(const Audio& a, const std::string& name) {
    float peak = 0;
    for (float s : a.samples)
        peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.3f) << name << " is nearly silent";
    // WAV samples cannot exceed 1, but Vorbis decodes to floats that can, so this limit matters
    // for the Ogg files.
    EXPECT_LE(peak, 1.0f) << name << " clips";
}

TEST(PlaceholderData, EverySoundOfTheListDecodes) {
    for (const TSoundFileEntry& entry : AllSounds()) {
        const std::string name(entry.diskFile);
        std::string why;
        const auto a = LoadAudio(kData + "/sound/" + name, why);
        ASSERT_TRUE(a) << name << ": " << why;
        EXPECT_EQ(a->channels, 1) << name;
        EXPECT_EQ(a->rate, 22050) << name;
        // An assertion, because the seam check and the reads of the first and last sample below
        // need frames to work on.
        ASSERT_GT(a->Frames(), 100u) << name;
        EXPECT_LT(a->Frames(), size_t(5 * a->rate)) << name;
        ExpectAudible(*a, name);
        if (entry.loop) {
            ExpectSeamless(*a, name);
        } else {
            // One-shots begin and end in silence, so they start and stop without a click.
            EXPECT_LT(std::abs(a->samples.front()), 0.05f) << name;
            EXPECT_LT(std::abs(a->samples.back()), 0.05f) << name;
        }
    }
}

// The screens loop their music; a level plays its five songs one after the
// other, so they are longer and each its own.
TEST(PlaceholderData, EveryMusicFileIsASeamlessStereoSongOfItsLength) {
    std::vector<std::vector<float>> levelSongs;
    for (std::string_view file : AllMusicFiles()) {
        const std::string name(file);
        std::string why;
        const auto a = LoadAudio(kData + "/music/" + name, why);
        ASSERT_TRUE(a) << name << ": " << why;
        EXPECT_EQ(a->channels, 2) << name;
        EXPECT_EQ(a->rate, 44100) << name;
        // A prefix test: rfind from position 0 can only match at the start of the name.
        const bool inLevel = name.rfind("music", 0) == 0;
        const double seconds = double(a->Frames()) / a->rate;
        EXPECT_GE(seconds, inLevel ? 20.0 : 10.0) << name;
        EXPECT_LE(seconds, inLevel ? 40.0 : 20.0) << name;
        ExpectAudible(*a, name);
        ExpectSeamless(*a, name);
        if (inLevel) levelSongs.push_back(a->samples);
    }
    ASSERT_EQ(levelSongs.size(), 5u);
    // Compares each pair once, ten comparisons for five songs.
    for (size_t i = 0; i < levelSongs.size(); ++i)
        for (size_t j = i + 1; j < levelSongs.size(); ++j)
            EXPECT_NE(levelSongs[i], levelSongs[j]) << "songs " << i + 1 << " and " << j + 1;
}

TEST(PlaceholderData, EveryFontParsesWithItsPage) {
    for (const char* name : {"font13", "font16", "font20", "font25", "font25b", "font45", "fontPrice"}) {
        SCOPED_TRACE(name);
        const std::string base = kData + "/resources/" + name;
        // The descriptor and its page share the base name and differ only in their endings.
        const auto text = plat::ReadFileBytes(base + std::string(BITMAP_FONT_DESCRIPTOR_EXT));
        ASSERT_TRUE(text);
        const auto parsed = ParseBitmapFontDescriptor(std::string(text->begin(), text->end()));
        ASSERT_TRUE(parsed.font) << parsed.error;
        const TBitmapFontDescriptor& font = *parsed.font;

        const auto page = plat::LoadPixmapFile(base + std::string(BITMAP_FONT_PAGE_EXT));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->width, font.pageWidth);
        EXPECT_EQ(page->height, font.pageHeight);

        std::vector<uint32_t> wanted;
        for (uint32_t c = 32; c <= 126; ++c)
            wanted.push_back(c);
        wanted.push_back(0xE9);   // é
        wanted.push_back(0x20AC); // €
        for (uint32_t c : wanted) {
            const TBitmapFontGlyph* g = FindBitmapFontGlyph(font, c);
            ASSERT_NE(g, nullptr) << "code point " << c;
            EXPECT_GT(g->xadvance, 0) << "code point " << c;
            // These two stop the test, because the loop below reads pixels over the whole box and
            // must not leave the page.
            ASSERT_LE(g->x + g->w, page->width) << "code point " << c;
            ASSERT_LE(g->y + g->h, page->height) << "code point " << c;
            // A visible glyph has ink in its box, and white ink at that.
            if (c == ' ') continue;
            int ink = 0;
            for (int y = g->y; y < g->y + g->h; ++y)
                for (int x = g->x; x < g->x + g->w; ++x) {
                    const uint8_t* px = page->At(x, y);
                    if (px[3] > 0) {
                        ++ink;
                        // The AND of the three channels is 255 only if each of them is 255.
                        EXPECT_EQ(px[0] & px[1] & px[2], 255) << "code point " << c;
                    }
                }
            EXPECT_GT(ink, 0) << "code point " << c;
        }
    }
}

TEST(PlaceholderData, FactorySettings) {
    const auto bytes = plat::ReadFileBytes(kData + "/default.ini");
    ASSERT_TRUE(bytes);
    // Compared byte for byte, so the order of the lines and the plain newlines count too. The two
    // literals join into FULLSCREEN=0.
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()),
              "MUSICVOLUME=25\nSOUNDVOLUME=60\nSPEECHVOLUME=80\nMUSIC=1\nSOUND=1\nSPEECH=1\nFULLSCREEN="
              "0\nFADE=1\n");
}

// Every file below the folder, by relative path, with its bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> Snapshot(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files.emplace_back(std::filesystem::relative(e.path(), folder).string(),
                               plat::ReadFileBytes(e.path().string()).value_or(std::vector<uint8_t>{}));
    // A directory is walked in no fixed order, so the list is sorted to let two runs be compared
    // entry by entry.
    std::sort(files.begin(), files.end());
    return files;
}

class BuilderRepeatability : public ::testing::Test {
protected:
    void SetUp() override {
        // Process number and test name keep tests that run side by side out of each other's
        // folder.
        root_ = std::filesystem::temp_directory_path() /
                ("zf-data-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same number may have left. The folder is not
        // created again, so the builder has to make its own output path.
        std::filesystem::remove_all(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Runs the builder into two fresh folders and compares what they hold.
    void ExpectSameBytes(const std::string& commandBefore, const std::string& commandAfter) {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> runs[2];
        for (int i = 0; i < 2; ++i) {
            const std::filesystem::path out = root_ / ("run" + std::to_string(i));
            const std::string command = commandBefore + " '" + out.string() + "'" + commandAfter;
            // Stops this helper at the first failing run, before its output is looked at.
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            runs[i] = Snapshot(out);
        }
        // Two runs that wrote nothing would otherwise pass as equal.
        ASSERT_FALSE(runs[0].empty());
        ASSERT_EQ(runs[0].size(), runs[1].size());
        for (size_t i = 0; i < runs[0].size(); ++i) {
            EXPECT_EQ(runs[0][i].first, runs[1][i].first);
            // Compared inside EXPECT_TRUE so that a failure names the file instead of printing its
            // bytes.
            EXPECT_TRUE(runs[0][i].second == runs[1][i].second)
                << runs[0][i].first << " differs between runs";
        }
    }

    std::filesystem::path root_;
};

TEST_F(BuilderRepeatability, FontsComeOutTheSame) {
    // The first part ends in --out, so the quoted folder that the helper adds becomes its value.
    ExpectSameBytes(std::string("'") + ZF_MAKE_FONTS + "' --out",
                    std::string(" --regular '") + ZF_FONT_REGULAR + "' --bold '" + ZF_FONT_BOLD + "'");
}

TEST_F(BuilderRepeatability, SoundsAndMusicComeOutTheSame) {
    ExpectSameBytes(std::string("'") + ZF_MAKE_AUDIO + "' --out", "");
}

} // namespace
