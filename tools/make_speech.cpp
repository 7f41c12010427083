// zf-make-speech: speaks the text of every comic and lesson bubble that
// names a voice-over with espeak-ng and writes it as Ogg Vorbis into <out>.
//
//   zf-make-speech --content content/pak --out DATA_DIR/speech --espeak /usr/bin/espeak-ng
#include "core/game_text.h"
#include "core/text_format.h"
#include "framework/text_lines.h"
#include "platform/files.h"
#include "tools/audio_synth.h"

#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. Speak passes it on so that espeak-ng inherits our
// environment.
extern char** environ;

namespace {

struct Line {
    std::string file;  // voice-over file name
    std::string text;  // one line of speech
    std::string voice; // espeak-ng voice
};

// The speaker is the talking object just before the bubble: each figure its
// own voice, so the strips do not sound like one narrator.
std::string VoiceFor(const std::string& mouthName) {
    // The letter right after the last MOUTH picks the voice: a name ending in MOUTHO gives 'O'. A
    // name without MOUTH, with nothing after it, or empty gives ' ' and so the default voice.
    const size_t at = mouthName.rfind("MOUTH");
    const char who = at != std::string::npos && at + 5 < mouthName.size() ? mouthName[at + 5] : ' ';
    switch (who) {
    case 'M':
        return "en-us+f3";
    case 'O':
        return "en-us+f2";
    case 'F':
        return "en-us+m3";
    case 'A':
        return "en-us+m1";
    case 'B':
        return "en-us+m7";
    case 'W':
        return "en-us+m4";
    case 'R':
        return "en-us+m2";
    default:
        return "en-us+f4";
    }
}

// Throws when the file cannot be read, so callers test for optional files with FileExists first.
std::string ReadText(const std::string& path) {
    auto bytes = plat::ReadFileBytes(path);
    if (!bytes) throw std::runtime_error("cannot read " + path);
    return std::string(bytes->begin(), bytes->end());
}

// Gathers the whole job list, comics first and then the lesson. Bad content throws from here,
// before main has spoken anything.
std::vector<Line> CollectLines(const std::string& content) {
    auto table = MVGameText::FromText(ReadText(content + "/comicstrip.txt"), "comicstrip.txt");
    std::vector<Line> lines;
    for (int n = 1; n <= 10; ++n) {
        const std::string path = content + "/comic" + std::to_string(n) + ".dat";
        // Gaps in the numbering are allowed; a missing strip is skipped, not the end of the list.
        if (!plat::FileExists(path)) continue;
        std::string speaker;
        for (const std::string& raw : SplitTextLines(ReadText(path))) {
            const auto parts = SplitByEquals(raw);
            if (parts.size() < 2 || StringToUpper(parts[0]) != "OBJECT") continue;
            const auto f = SplitByComma(parts[1]);
            // Remembers the latest mouth until a voiced object uses it up. It is set before the
            // voice-over test because a mouth line need not carry a voice-over itself.
            if (!f.empty() && f[0].find("MOUTH") != std::string::npos) speaker = f[0];
            // Requiring 24 fields makes f[23], the voice-over, and f[17], its text key, both valid
            // to read.
            if (f.size() < 24 || f[23].empty()) continue;
            // The name is later appended to the output folder, so anything that could lead out of
            // that folder stops the run.
            if (f[23].find_first_of("/\\:") != std::string::npos || f[23].find("..") != std::string::npos)
                throw std::runtime_error(path + ": the voice-over " + f[23] + " is not a bare file name");
            std::string text = table->FindString(f[17]);
            for (char& c : text)
                if (c == '\r' || c == '\n') c = ' ';
            if (text.empty() || text[0] == '-')
                throw std::runtime_error(path + ": no speakable text for " + f[17]);
            // An object other than a BUBBLE gets the default voice whatever mouth came before it.
            lines.push_back({f[23], text, f[0] == "BUBBLE" ? VoiceFor(speaker) : VoiceFor("")});
            // One mouth serves one voice-over. A later bubble with no mouth of its own falls back
            // to the default voice.
            speaker.clear();
        }
    }
    // The lesson's bubbles: field 10 of each OBJECT line names the voice-over
    // of the text keyed by field 4.
    const std::string lesson = content + "/tutorial.dat";
    // The lesson is optional, and tutorial.txt is only needed when tutorial.dat exists.
    if (plat::FileExists(lesson)) {
        auto said = MVGameText::FromText(ReadText(content + "/tutorial.txt"), "tutorial.txt");
        for (const std::string& raw : SplitTextLines(ReadText(lesson))) {
            const auto parts = SplitByEquals(raw);
            if (parts.size() < 2 || StringToUpper(parts[0]) != "OBJECT") continue;
            const auto f = SplitByComma(parts[1]);
            if (f.size() < 11 || f[10].empty()) continue;
            if (f[10].find_first_of("/\\:") != std::string::npos || f[10].find("..") != std::string::npos)
                throw std::runtime_error(lesson + ": the voice-over " + f[10] + " is not a bare file name");
            std::string text = said->FindString(f[4]);
            for (char& c : text)
                if (c == '\r' || c == '\n') c = ' ';
            if (text.empty() || text[0] == '-')
                throw std::runtime_error(lesson + ": no speakable text for " + f[4]);
            // The lesson has one fixed voice, the same as the 'M' figure's.
            lines.push_back({f[10], text, "en-us+f3"});
        }
    }
    return lines;
}

// Runs espeak-ng without a shell: the text is one argument. Our texts never
// start with "-", which espeak-ng would read as an option.
void Speak(const std::string& espeak, const Line& line, const std::string& wavPath) {
    // The first entry is the program name by convention; -v sets the voice, -s the speed in words
    // per minute and -w the WAV file to write.
    std::vector<std::string> args = {espeak, "-v", line.voice, "-s", "160", "-w", wavPath, line.text};
    // Holds pointers into the strings of args, so args must not change or go away before the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number instead of setting errno. A program that cannot be executed may also
    // show up only as exit status 127, which the check below catches.
    if (posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot run " + espeak);
    int status = 0;
    // Waiting also ensures the WAV is finished before main reads it. Death by a signal counts as
    // failure, like a non-zero exit status.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(espeak + " failed on " + line.file);
}

// Reads four bytes, lowest first; the caller makes sure they exist. Widening before the shift
// keeps a top byte of 128 or more from overflowing a signed int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// espeak-ng writes 16-bit mono PCM; its sizes may be left unset, so the data
// chunk runs to the end of the file.
std::vector<float> DecodeWav(const std::vector<uint8_t>& b, int& rate) {
    // 44 bytes is the smallest usual header: 12 for RIFF and WAVE, 24 for the format chunk and 8
    // for the data chunk's own header.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("espeak-ng wrote no WAV file");
    size_t at = 12;
    int channels = 1, bits = 16;
    rate = 22050;
    while (at + 8 <= b.size()) {
        const uint32_t size = Le32(b, at + 4);
        // The chunk's body starts at at + 8, which puts the channel count at + 10, the sample rate
        // at + 12 and the bits per sample at + 22.
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && at + 24 <= b.size()) {
            channels = b[at + 10] | b[at + 11] << 8;
            rate = int(Le32(b, at + 12));
            bits = b[at + 22] | b[at + 23] << 8;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (channels != 1 || bits != 16) throw std::runtime_error("unexpected WAV format");
            std::vector<float> samples;
            // Maps samples to -1 up to just under 1: 16384 becomes 0.5. An odd last byte is
            // dropped.
            for (size_t i = at + 8; i + 1 < b.size(); i += 2)
                samples.push_back(float(int16_t(uint16_t(b[i] | b[i + 1] << 8))) / 32768.0f);
            return samples;
        }
        // A size beyond the file cannot be skipped over. Stopping here also keeps the 32-bit sum
        // below from wrapping on a huge size, which could hold the loop in place.
        if (size > b.size()) break;
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error("WAV file without data");
}

} // namespace

int main(int argc, char** argv) {
    std::string content, out, espeak = "espeak-ng";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--content")
            content = argv[i + 1];
        else if (key == "--out")
            out = argv[i + 1];
        else if (key == "--espeak")
            espeak = argv[i + 1];
    }
    if (content.empty() || out.empty()) {
        std::fprintf(stderr, "usage: zf-make-speech --content DIR --out DIR [--espeak PATH]\n");
        return 2;
    }
    try {
        if (!plat::CreateFolders(out)) throw std::runtime_error("cannot create " + out);
        // One scratch file serves all lines in turn: each is spoken into it, read back and encoded
        // before the next overwrites it.
        const std::string wav = out + "/.speaking.wav";
        // CollectLines runs once, to its end, before the first pass of the loop.
        for (const Line& line : CollectLines(content)) {
            Speak(espeak, line, wav);
            auto bytes = plat::ReadFileBytes(wav);
            if (!bytes) throw std::runtime_error("espeak-ng wrote nothing for " + line.file);
            int rate = 0;
            const std::vector<float> samples = DecodeWav(*bytes, rate);
            const auto ogg = EncodeOggVorbis(samples, 1, rate, 0.3f, line.file);
            if (!plat::WriteFileAtomic(out + "/" + line.file, ogg))
                throw std::runtime_error("cannot write " + line.file);
        }
        plat::DeleteFile(wav);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zf-make-speech: %s\n", e.what());
        return 1;
    }
    return 0;
}
