/*
 * Tests the audio layer in four settings: decoding alone, no device at all, OpenAL's silent device
 * in real time, and a loopback device on which time passes only when the test renders it. The
 * helpers build WAV and Ogg Vorbis files in memory with a chosen number of frames, so the expected
 * lengths follow by arithmetic. The open device is shared state: whichever test or fixture opens
 * one shuts it down again. Streams play only as far as they are queued, so the tests alternate
 * between letting time pass and calling UpdateAudioStreams.
 */
#include "platform/audio.h"
#include "platform/byte_stream.h"
#include "platform/files.h"
#include "platform/sound_decode.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

using namespace plat;

namespace {

// Run by hand the binary still gets OpenAL's silent back end; ctest sets it too.
const bool kNullDriver = (setenv("ALSOFT_DRIVERS", "null", 0), true);

// Eight frames make a millisecond, so 800 frames last 100 ms. Most lengths below rest on this.
constexpr int kRate = 8000;
using Bytes = std::vector<uint8_t>;

// --- Test files ---------------------------------------------------------------

Bytes Chunk(const std::string& id, const Bytes& body) {
    ByteWriter w;
    w.WriteString(id);
    // The size leaves out the pad byte: a body of five bytes is announced as 5 but takes up six.
    w.WriteInt(int32_t(body.size()));
    w.WriteBytes(body.data(), body.size());
    if (body.size() & 1) w.WriteByte(0);
    return w.Bytes();
}

Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    ByteWriter w;
    w.WriteString("RIFF");
    // Counts the WAVE mark and the chunks but not the eight bytes before them, so it is 8 less
    // than the file's length.
    w.WriteInt(int32_t(body.size()));
    w.WriteBytes(body.data(), body.size());
    return w.Bytes();
}

// Tag 1 is PCM. Left at -1, the block align is worked out from the rest, 4 for 16-bit stereo; a
// case that wants a contradictory header passes its own.
Bytes Fmt(int tag, int channels, int rate, int bits, int blockAlign = -1) {
    if (blockAlign < 0) blockAlign = channels * bits / 8;
    ByteWriter w;
    w.WriteShort(int16_t(tag));
    w.WriteShort(int16_t(channels));
    w.WriteInt(rate);
    // Multiplied unsigned because the absurd rate of 2000000000 with 2 bytes per frame gives
    // 4000000000, which would overflow a signed int.
    w.WriteInt(int32_t(uint32_t(rate) * uint32_t(blockAlign)));
    w.WriteShort(int16_t(blockAlign));
    w.WriteShort(int16_t(bits));
    return w.Bytes();
}

Bytes FmtExtensible(int channels, int rate, int bits, int subFormat) {
    // The extended header adds its own length, 22, and then that many bytes: 2 for the valid bits,
    // 4 for the speaker mask and 16 for the GUID, whose first two bytes hold the real format tag.
    Bytes b = Fmt(0xFFFE, channels, rate, bits);
    ByteWriter w;
    w.WriteShort(22);
    w.WriteShort(int16_t(bits));
    // The speaker mask: 3 is front left and front right, 4 is front centre.
    w.WriteInt(channels == 2 ? 3 : 4);
    w.WriteShort(int16_t(subFormat));
    for (int i = 0; i < 14; ++i)
        w.WriteByte(uint8_t(i)); // rest of the GUID
    b.insert(b.end(), w.Bytes().begin(), w.Bytes().end());
    return b;
}

// The same arguments give the same bytes each time, so a test can call this again to get the
// expected data. 8-bit samples are unsigned around 128. 16-bit ones run from -10000 to 9999 and
// are stored low byte first: sample 300 is 11100 - 10000 = 1100.
Bytes Frames(int channels, int bits, int frames) {
    Bytes b;
    for (int i = 0; i < frames * channels; ++i) {
        if (bits == 8)
            b.push_back(uint8_t(128 + (i % 50)));
        else {
            const int16_t v = int16_t((i * 37) % 20000 - 10000);
            b.push_back(uint8_t(v & 0xFF));
            b.push_back(uint8_t((v >> 8) & 0xFF));
        }
    }
    return b;
}

Bytes Wav(int channels, int bits, int rate, int frames) {
    return Riff({Chunk("fmt ", Fmt(1, channels, rate, bits)), Chunk("data", Frames(channels, bits, frames))});
}

// Encodes frames of a tone with libvorbisenc; headerBytes gets the size of the
// header pages.
Bytes Ogg(int channels, int rate, int frames, size_t* headerBytes = nullptr) {
    Bytes out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.2f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // Each Ogg stream carries a serial number; a fixed one keeps the output repeatable.
    ogg_stream_init(&os, 7);
    ogg_page og;
    ogg_packet op, comments, codes;
    auto append = [&] {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    vorbis_analysis_headerout(&vd, &vc, &op, &comments, &codes);
    ogg_stream_packetin(&os, &op);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    // Flushing closes the page even if it is not full. The audio then starts on a page of its own,
    // as Vorbis demands, and the size taken next is the exact border that the damage test cuts at.
    while (ogg_stream_flush(&os, &og))
        append();
    if (headerBytes) *headerBytes = out.size();

    int done = 0;
    bool eos = false;
    while (!eos) {
        // At most 1024 frames go in per round. Once all are in, n is 0 and the write of 0 frames
        // tells the encoder that the sound is over. With no frames at all this happens in the
        // first round and still gives a valid, empty stream.
        const int n = std::min(1024, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, n);
            // The phase runs on across rounds through done + i, so there is no break every 1024
            // frames. The second channel has twice the pitch of the first.
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = 0.5f * std::sin(float(done + i) * 0.05f * float(c + 1));
            vorbis_analysis_wrote(&vd, n);
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        // Blocks do not match the writes one to one: a write may complete none or several, so
        // everything that is ready is drained each time.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    append();
                    // The outer loop ends only here, when the page carrying the end mark has been
                    // appended, so nothing of the tail is lost.
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // Cleared from the dependent parts down to vorbis_info, which the encoder state refers to and
    // which must go last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// A folder of its own for each test that needs real files, since streams are opened by path. It is
// deleted with all its files when the object goes out of scope, also after a failed assertion.
class TempFolder {
public:
    TempFolder() {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X characters.
        char tmpl[] = "/tmp/zf_audio_XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string p = path_ + "/" + name;
        EXPECT_TRUE(WriteFileAtomic(p, bytes));
        return p;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// --- Decoding ---------------------------------------------------------------

TEST(SoundDecode, WavFilesDecodeOrAreRefused) {
    // The LIST body has five bytes, so the fmt chunk is found only if its pad byte is skipped too.
    Bytes padded = Riff({Chunk("LIST", Bytes(5, 'x')), Chunk("fmt ", Fmt(1, 1, kRate, 16)),
                         Chunk("data", Frames(1, 16, 800))});
    // 403 bytes are 100 whole stereo frames and three bytes over. 100 frames last 12.5 ms,
    // reported as 12.
    Bytes ragged = Riff({Chunk("fmt ", Fmt(1, 2, kRate, 16)), Chunk("data", Bytes(4 * 100 + 3, 0))});
    // Written by hand because Chunk would fill in the true size. This header claims 0xFFFFFFF0
    // bytes and only 64 follow.
    ByteWriter hugeData;
    hugeData.WriteString("data");
    hugeData.WriteInt(int32_t(0xFFFFFFF0u));
    Bytes huge = Riff({Chunk("fmt ", Fmt(1, 1, kRate, 16))});
    huge.insert(huge.end(), hugeData.Bytes().begin(), hugeData.Bytes().end());
    huge.insert(huge.end(), 64, 0);

    struct Case {
        const char* name;
        Bytes bytes;
        int lengthMs; // -1: refused
    };
    // Lengths are frames divided by rate: 2205 frames at 22050 make 100 ms. In the case with the
    // wrong block align, 2 is given where 16-bit stereo needs 4.
    const Case cases[] = {
        {"16-bit mono", Wav(1, 16, kRate, 4000), 500},
        {"8-bit stereo", Wav(2, 8, 11025, 11025), 1000},
        {"16-bit stereo", Wav(2, 16, 22050, 2205), 100},
        {"extensible PCM",
         Riff({Chunk("fmt ", FmtExtensible(2, kRate, 16, 1)), Chunk("data", Frames(2, 16, 800))}), 100},
        {"odd chunk before fmt", padded, 100},
        {"partial last frame dropped", ragged, 12},
        {"data claims more than there is", huge, -1},
        {"float samples", Riff({Chunk("fmt ", Fmt(3, 1, kRate, 32)), Chunk("data", Bytes(400, 0))}), -1},
        {"extensible float",
         Riff({Chunk("fmt ", FmtExtensible(1, kRate, 16, 3)), Chunk("data", Bytes(400, 0))}), -1},
        {"24-bit", Riff({Chunk("fmt ", Fmt(1, 1, kRate, 24)), Chunk("data", Bytes(300, 0))}), -1},
        {"three channels", Riff({Chunk("fmt ", Fmt(1, 3, kRate, 16)), Chunk("data", Bytes(600, 0))}), -1},
        {"rate zero", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), Chunk("data", Bytes(600, 0))}), -1},
        {"absurd rate", Riff({Chunk("fmt ", Fmt(1, 1, 2000000000, 16)), Chunk("data", Bytes(600, 0))}), -1},
        {"wrong block align", Riff({Chunk("fmt ", Fmt(1, 2, kRate, 16, 2)), Chunk("data", Bytes(600, 0))}),
         -1},
        {"short fmt chunk", Riff({Chunk("fmt ", Bytes(10, 1)), Chunk("data", Bytes(600, 0))}), -1},
        {"no fmt chunk", Riff({Chunk("data", Bytes(600, 0))}), -1},
        {"no data chunk", Riff({Chunk("fmt ", Fmt(1, 1, kRate, 16))}), -1},
        {"empty data", Riff({Chunk("fmt ", Fmt(1, 1, kRate, 16)), Chunk("data", {})}), -1},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, -1},
        {"nothing", Bytes{}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Looping is asked for each time, so every file that decodes also shows that the flag is
        // kept.
        const SoundPtr sound = LoadSound(c.bytes, true);
        if (c.lengthMs < 0) {
            EXPECT_EQ(sound, nullptr);
            continue;
        }
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(SoundLength(*sound), c.lengthMs);
        EXPECT_TRUE(SoundLoops(*sound));
    }
}

TEST(SoundDecode, WavSamplesComeOutAsWritten) {
    for (const int bits : {8, 16}) {
        SCOPED_TRACE(bits);
        const auto pcm = DecodePcm(Wav(2, bits, kRate, 333));
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->format.channels, 2);
        EXPECT_EQ(pcm->format.bits, bits);
        EXPECT_EQ(pcm->format.rate, kRate);
        // Frames is called again for the expected bytes: 666 for 8 bits and 1332 for 16. Samples
        // are therefore handed on as stored, with 8-bit ones still unsigned.
        EXPECT_EQ(pcm->data, Frames(2, bits, 333));
    }
}

TEST(SoundDecode, EveryTruncatedWavIsRefused) {
    // 44 bytes of headers and 100 of samples. Even a cut of the last byte alone is refused,
    // because the data chunk then claims more than is there; the ragged file above passes because
    // its size is honest.
    const Bytes wav = Wav(1, 16, kRate, 50);
    for (size_t cut = 0; cut < wav.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(LoadSound(std::span(wav).first(cut), false), nullptr);
    }
}

TEST(SoundDecode, OggVorbisDecodesToItsLength) {
    struct Case {
        int channels, rate, frames, lengthMs;
    };
    for (const Case c : {Case{1, kRate, 4000, 500}, Case{2, 22050, 2205, 100}, Case{2, 44100, 44100, 1000}}) {
        SCOPED_TRACE(c.rate);
        const Bytes ogg = Ogg(c.channels, c.rate, c.frames);
        const auto pcm = DecodePcm(ogg);
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->format.channels, c.channels);
        EXPECT_EQ(pcm->format.bits, 16);
        // Vorbis encodes in blocks, but the stream records where the sound ends, so the frame
        // count comes back exactly.
        EXPECT_EQ(pcm->Frames(), size_t(c.frames));
        const SoundPtr sound = LoadSound(ogg, false);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(SoundLength(*sound), c.lengthMs);
        EXPECT_FALSE(SoundLoops(*sound));
    }
}

TEST(SoundDecode, DamagedOggVorbisIsRefusedOrCutShort) {
    size_t headerBytes = 0;
    // 8000 frames make 1000 ms, the upper limit for whatever the damaged copies below still yield.
    const Bytes ogg = Ogg(1, kRate, 8000, &headerBytes);
    // Anything up to the end of the headers holds no sound at all.
    for (const size_t cut : {size_t(0), size_t(4), size_t(27), size_t(28), size_t(58), headerBytes / 2,
                             headerBytes - 1, headerBytes}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(LoadSound(std::span(ogg).first(cut), false), nullptr);
    }
    // Cut inside the audio: at most what was there, and no crash.
    for (size_t cut = headerBytes + 1; cut < ogg.size(); cut += 97) {
        const SoundPtr sound = LoadSound(std::span(ogg).first(cut), false);
        if (sound) {
            EXPECT_LE(SoundLength(*sound), 1000);
        }
    }
    // Scrambled pages after the headers.
    Bytes scrambled = ogg;
    // Leaves the headers intact so that decoding gets as far as the audio. XOR with a value other
    // than zero changes every byte it touches. A refusal and a shorter sound are both accepted.
    for (size_t i = headerBytes + 40; i < scrambled.size(); i += 13)
        scrambled[i] ^= 0x5A;
    if (const SoundPtr sound = LoadSound(scrambled, false)) {
        EXPECT_LE(SoundLength(*sound), 1000);
    }
    // Starts with the mark of an Ogg page, so the data looks like Ogg at first and must be refused
    // further in.
    Bytes garbage = {'O', 'g', 'g', 'S'};
    garbage.resize(500, 0x33);
    EXPECT_EQ(LoadSound(garbage, false), nullptr);
}

// --- No device ----------------------------------------------------------------

class NoDevice : public ::testing::Test {
protected:
    // Asking for a device that does not exist makes the opening fail, and the tests then run on in
    // that state.
    void SetUp() override { ASSERT_FALSE(AudioInitDevice("no such device here")); }
    void TearDown() override { AudioShutdown(); }
};

TEST_F(NoDevice, EveryCallIsASilentNoOp) {
    EXPECT_EQ(AudioDriver(), "None");
    // Decoding and lengths work without a device; only the playing is missing.
    const SoundPtr once = LoadSound(Wav(1, 16, kRate, 800), false);
    const SoundPtr looped = LoadSound(Wav(1, 16, kRate, 800), true);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(looped, nullptr);
    EXPECT_EQ(SoundLength(*once), 100);

    // A channel is handed out even though nothing can sound, so callers need no special path for a
    // machine without audio.
    Channel ch = PlaySound(once);
    ASSERT_NE(ch, nullptr);
    EXPECT_FALSE(ChannelPlaying(ch)); // a one-shot is over at once
    PlaySound(looped, ch);
    EXPECT_TRUE(ChannelPlaying(ch)); // looping sounds run until stopped
    PauseChannel(ch);
    EXPECT_TRUE(ChannelPaused(ch));
    ResumeChannel(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    SetChannelVolume(ch, 0.25f);
    EXPECT_FLOAT_EQ(ChannelVolume(ch), 0.25f);
    StopChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
    EXPECT_FALSE(ChannelPaused(ch));

    Channel cued = CueSound(once);
    EXPECT_TRUE(ChannelPaused(cued));
    // The cued one-shot waits as paused, and when resumed it is over at once, just like one that
    // was played directly.
    ResumeChannel(cued);
    EXPECT_FALSE(ChannelPlaying(cued));
    EXPECT_FALSE(ChannelPaused(cued));

    TempFolder dir;
    // The last two arguments are looping and starting paused.
    const Channel music = CreateAudioStream(dir.Write("song.ogg", Ogg(1, kRate, 1000)), false, true);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(ChannelPaused(music));
    ResumeChannel(music);
    UpdateAudioStreams();
    // As many frames as the song has, and it still counts as playing afterwards.
    AudioRender(1000);
    // Music counts as playing, so that a player waiting for its end does not
    // open the next song on every tick.
    EXPECT_TRUE(ChannelPlaying(music));
    StopChannel(music);
    EXPECT_FALSE(ChannelPlaying(music));
    EXPECT_EQ(CreateAudioStream(dir.Path() + "/missing.ogg", true, false), nullptr);

    // An empty channel is accepted by every call: it neither plays nor is paused, and its volume
    // reads 0.
    const Channel none;
    PlaySound(nullptr, none);
    StopChannel(none);
    PauseChannel(none);
    ResumeChannel(none);
    SetChannelVolume(none, 1.0f);
    EXPECT_FALSE(ChannelPlaying(none));
    EXPECT_FALSE(ChannelPaused(none));
    EXPECT_EQ(ChannelVolume(none), 0.0f);
}

TEST(NoDriver, AudioInitFailsQuietlyAndTheGameRunsOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process reads the driver list anew
    // The block runs in a child process, so the changed driver list and the failed opening do not
    // reach the other tests. Its exit code carries the result: 0 only if no device opened, the
    // driver is None and a channel was still given out.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            const bool opened = AudioInit();
            const Channel ch = PlaySound(LoadSound(Wav(1, 16, kRate, 100), true));
            UpdateAudioStreams();
            StopChannel(ch);
            AudioShutdown();
            std::exit(!opened && AudioDriver() == "None" && ch ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// --- OpenAL's silent device, in real time -----------------------------------

TEST(NullDevice, PlaysPausesAndStreams) {
    ASSERT_TRUE(AudioInit());
    EXPECT_EQ(AudioDriver(), "OpenAL");
    // Eight seconds long, so it cannot run out while the checks below are made in real time.
    const SoundPtr tone = LoadSound(Wav(1, 16, kRate, 8 * kRate), false);
    const Channel ch = PlaySound(tone);
    EXPECT_TRUE(ChannelPlaying(ch));
    PauseChannel(ch);
    EXPECT_TRUE(ChannelPaused(ch));
    EXPECT_FALSE(ChannelPlaying(ch));
    ResumeChannel(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    StopChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));

    // A short blip ends by itself.
    const Channel blip = PlaySound(LoadSound(Wav(1, 16, kRate, kRate / 20), false));
    // The blip has 400 frames, 50 ms. Polling gives up after 300 waits of 10 ms, about three
    // seconds, so a sound that never ends fails the test instead of hanging it.
    for (int i = 0; i < 300 && ChannelPlaying(blip); ++i)
        usleep(10000);
    EXPECT_FALSE(ChannelPlaying(blip));

    // Music longer than the queued buffers keeps playing through refills.
    TempFolder dir;
    const Channel music =
        CreateAudioStream(dir.Write("song.wav", Wav(2, 16, kRate, kRate * 3 / 2)), false, false);
    ASSERT_NE(music, nullptr);
    int polls = 0;
    // The refill has to be called again and again while the song plays; the limit of 500 rounds
    // only guards against an endless one.
    for (; polls < 500 && ChannelPlaying(music); ++polls) {
        UpdateAudioStreams();
        usleep(10000);
    }
    EXPECT_GE(polls, 110); // at least 1.1 s of the 1.5 s song, though only 1 s is ever queued
    EXPECT_FALSE(ChannelPlaying(music));
    AudioShutdown();
}

// --- Loopback device: the test decides how much time passes -------------------

class Loopback : public ::testing::Test {
protected:
    // The device renders at the rate of the test files, so one rendered frame uses up one frame of
    // sound.
    void SetUp() override { ASSERT_TRUE(AudioInitLoopback(kRate)); }
    void TearDown() override { AudioShutdown(); }

    // Turns milliseconds into frames to render: 100 ms are 800 frames.
    static void RunMs(int ms) { AudioRender(kRate * ms / 1000); }
    // Steps of 100 ms (mix, then refill) until the channel stops; at most maxSteps.
    static int StepsPlaying(const Channel& ch, int maxSteps) {
        // A sound that ends within a step counts that step in full. A result equal to maxSteps
        // means that the channel was still playing when the count gave up.
        int steps = 0;
        while (steps < maxSteps && ChannelPlaying(ch)) {
            RunMs(100);
            UpdateAudioStreams();
            ++steps;
        }
        return steps;
    }
    static SoundPtr Tone(int ms, bool loop) { return LoadSound(Wav(1, 16, kRate, kRate * ms / 1000), loop); }
};

TEST_F(Loopback, ASoundPlaysToItsEndUnlessPaused) {
    const SoundPtr tone = Tone(500, false);
    const Channel ch = PlaySound(tone);
    RunMs(300);
    EXPECT_TRUE(ChannelPlaying(ch));
    PauseChannel(ch);
    // Four times the length of the tone, so it would be long over if the pause did not hold it.
    RunMs(2000); // time spent paused does not count
    EXPECT_TRUE(ChannelPaused(ch));
    ResumeChannel(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    // 300 and 150 ms make 450 of 500, so it still plays; the next 100 pass the end.
    RunMs(150);
    EXPECT_TRUE(ChannelPlaying(ch));
    RunMs(100);
    EXPECT_FALSE(ChannelPlaying(ch));
    EXPECT_FALSE(ChannelPaused(ch));
    ResumeChannel(ch); // nothing left to resume
    EXPECT_FALSE(ChannelPlaying(ch));
}

TEST_F(Loopback, CueWaitsForResumeAndStopEnds) {
    const Channel ch = CueSound(Tone(300, false));
    RunMs(1000);
    EXPECT_TRUE(ChannelPaused(ch));
    EXPECT_FALSE(ChannelPlaying(ch));
    SetChannelVolume(ch, 0.5f);
    ResumeChannel(ch);
    // The second spent waiting used up nothing: the full 300 ms remain, three steps.
    EXPECT_EQ(StepsPlaying(ch, 50), 3);

    const Channel looped = PlaySound(Tone(100, true));
    // A loop of 100 ms lasts through all 20 steps, so the count stops at its limit.
    EXPECT_EQ(StepsPlaying(looped, 20), 20);
    StopChannel(looped);
    EXPECT_FALSE(ChannelPlaying(looped));
    EXPECT_FALSE(ChannelPaused(looped));
}

TEST_F(Loopback, PlayingOnAChannelReplacesWhatItPlayed) {
    Channel ch = PlaySound(Tone(100, true));
    EXPECT_EQ(PlaySound(Tone(200, false), ch), ch);
    // The new sound brings its own length and does not loop. Had the old loop gone on, this would
    // count to 50.
    EXPECT_EQ(StepsPlaying(ch, 50), 2);
    // Playing nothing on a channel stops it.
    PlaySound(nullptr, ch);
    EXPECT_FALSE(ChannelPlaying(ch));
}

TEST_F(Loopback, VolumeIsKeptWithinZeroToOne) {
    const Channel ch = AllocChannel();
    EXPECT_FLOAT_EQ(ChannelVolume(ch), 1.0f);
    // Pairs of the volume given and the volume kept. NaN is listed because it fails every
    // comparison, so a simple clamp could let it through; here it must become 0.
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}, {0.0f, 0.0f}};
    for (const auto& [given, kept] : cases) {
        SetChannelVolume(ch, given);
        EXPECT_FLOAT_EQ(ChannelVolume(ch), kept) << given;
    }
}

TEST_F(Loopback, ALetGoSoundPlaysOnAndItsSourceReturns) {
    // Only a weak pointer is kept, so the channel stays alive because the audio layer itself holds
    // it while it sounds. Once the 200 ms are over, UpdateAudioStreams lets go of it.
    std::weak_ptr<ChannelImpl> watch = PlaySound(Tone(200, false));
    ASSERT_FALSE(watch.expired());
    EXPECT_TRUE(ChannelPlaying(watch.lock()));
    RunMs(300);
    UpdateAudioStreams();
    EXPECT_TRUE(watch.expired());
}

TEST_F(Loopback, SourcesAreReusedOverALongSession) {
    const SoundPtr tone = Tone(20, false);
    // Each tone of 20 ms is over after the 30 rendered. Nothing calls UpdateAudioStreams here, so
    // starting a sound must itself find the sources of finished ones again.
    for (int i = 0; i < 500; ++i) {
        const Channel ch = PlaySound(tone);
        ASSERT_TRUE(ChannelPlaying(ch)) << i;
        RunMs(30);
    }
    // Cued sounds nobody holds any more cannot be resumed; their sources return.
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(ChannelPaused(CueSound(tone))) << i;
    // More voices than sources: the extra ones stay silent, nothing breaks.
    std::vector<Channel> held;
    // The loops are held and never end, so none of their sources may be taken back for the next
    // one.
    for (int i = 0; i < 300; ++i)
        held.push_back(PlaySound(Tone(100, true)));
    EXPECT_GE(std::count_if(held.begin(), held.end(), [](const Channel& c) { return ChannelPlaying(c); }),
              16);
    for (const auto& c : held)
        StopChannel(c);
    // The vector still holds all the channels, so it was the stopping that freed a source for this
    // sound.
    EXPECT_TRUE(ChannelPlaying(PlaySound(tone)));
}

TEST_F(Loopback, StreamsRefillToTheEnd) {
    TempFolder dir;
    const std::string files[] = {dir.Write("song.wav", Wav(2, 16, kRate, 2 * kRate)),
                                 dir.Write("song.ogg", Ogg(2, kRate, 2 * kRate))};
    for (const auto& path : files) {
        SCOPED_TRACE(path);
        const Channel music = CreateAudioStream(path, false, false);
        ASSERT_NE(music, nullptr);
        // Both songs last two seconds, 20 steps. One more is allowed because the end may be
        // noticed a step late.
        const int steps = StepsPlaying(music, 100);
        EXPECT_GE(steps, 20);
        EXPECT_LE(steps, 21);
    }
}

TEST_F(Loopback, LoopingStreamsGoOnUntilStopped) {
    TempFolder dir;
    // Each file lasts 300 ms, so the 60 steps of 100 ms go round it 20 times.
    for (const auto& path : {dir.Write("loop.wav", Wav(1, 16, kRate, kRate * 3 / 10)),
                             dir.Write("loop.ogg", Ogg(1, kRate, kRate * 3 / 10))}) {
        SCOPED_TRACE(path);
        const Channel music = CreateAudioStream(path, true, false);
        EXPECT_EQ(StepsPlaying(music, 60), 60);
        StopChannel(music);
        EXPECT_FALSE(ChannelPlaying(music));
    }
    // An empty song that loops must not spin or play forever.
    const Channel empty = CreateAudioStream(dir.Write("empty.ogg", Ogg(1, kRate, 0)), true, false);
    // The empty song opens as a normal stream and must then end by itself within one step,
    // although looping was asked for.
    ASSERT_NE(empty, nullptr);
    EXPECT_LE(StepsPlaying(empty, 10), 1);
}

TEST_F(Loopback, PausedStreamsWaitAndStarvedOnesRecover) {
    TempFolder dir;
    const std::string path = dir.Write("song.wav", Wav(1, 16, kRate, 2 * kRate));
    const Channel cued = CreateAudioStream(path, false, true);
    // Longer than the song itself. The 20 steps counted after resuming show that none of it was
    // used up while cued.
    RunMs(3000);
    UpdateAudioStreams();
    EXPECT_TRUE(ChannelPaused(cued));
    ResumeChannel(cued);
    EXPECT_GE(StepsPlaying(cued, 100), 20);

    // The main loop stalls longer than the queue lasts: the song picks up
    // where it ran dry instead of ending or replaying old buffers.
    const Channel music = CreateAudioStream(path, false, false);
    // The queue holds one second, so it runs dry here with half the song unplayed, and the channel
    // must still count as playing. The second left takes ten steps, or eleven if the end is
    // noticed late.
    RunMs(1500);
    EXPECT_TRUE(ChannelPlaying(music));
    UpdateAudioStreams();
    const int rest = StepsPlaying(music, 100);
    EXPECT_GE(rest, 10);
    EXPECT_LE(rest, 11);
}

TEST_F(Loopback, UnreadableStreamsAreRefused) {
    TempFolder dir;
    EXPECT_EQ(CreateAudioStream(dir.Path() + "/none.ogg", false, false), nullptr);
    EXPECT_EQ(CreateAudioStream(dir.Write("junk.ogg", Bytes(300, 'j')), false, false), nullptr);
    const Bytes wav = Wav(1, 16, kRate, 100);
    // 44 bytes of headers and 16 of samples, while the data chunk still claims 200.
    EXPECT_EQ(CreateAudioStream(dir.Write("cut.wav", Bytes(wav.begin(), wav.begin() + 60)), false, false),
              nullptr);
}

TEST_F(Loopback, PlayingASoundOnAStreamEndsTheStream) {
    TempFolder dir;
    const Channel ch = CreateAudioStream(dir.Write("loop.wav", Wav(1, 16, kRate, kRate)), true, false);
    PlaySound(Tone(200, false), ch);
    // Two steps are the 200 ms of the tone; the looping stream would have run to the limit of 50.
    EXPECT_EQ(StepsPlaying(ch, 50), 2);
}

TEST_F(Loopback, ChannelsOutliveTheDeviceHarmlessly) {
    const SoundPtr tone = Tone(500, true);
    const Channel ch = PlaySound(tone);
    TempFolder dir;
    const Channel music = CreateAudioStream(dir.Write("song.wav", Wav(1, 16, kRate, kRate)), true, false);
    // The device goes away while a sound and a stream are playing and their channels are still
    // held. Both must then read as stopped, and later calls on them must do no harm.
    AudioShutdown();
    EXPECT_FALSE(ChannelPlaying(ch));
    EXPECT_FALSE(ChannelPlaying(music));
    StopChannel(music);
    // A sound uploaded to the old device is uploaded again to the new one.
    ASSERT_TRUE(AudioInitLoopback(kRate));
    // Uses the channel of the old device again on the new one. The tone loops, so it lasts through
    // all five steps.
    PlaySound(tone, ch);
    EXPECT_EQ(StepsPlaying(ch, 5), 5);
}

} // namespace
