/*
 * Composes a piece of music from a fixed song description plus random choices seeded from its file
 * name. ComposeSong finds the song, opens a looping Synth of the song's full length and draws two
 * melody motifs, then walks the bars adding bass, chords, melody and, where wanted, drums. Chords
 * and melody are held as scale degrees that DegreeNote turns into MIDI notes, and Play joins a
 * note with its instrument's sound. The motifs draw from the Synth's own generator, so seeding
 * must come first and the order of the draws shapes the tune.
 */
#include "tools/music_composer.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

// The settings Play copies into every note of an instrument. The initialisers below are positional
// and may stop early, leaving vibrato and filter off; kStringPad writes two zeros for vibrato just
// to reach its lowpass.
struct Instrument {
    std::vector<double> harmonics;
    double attack, release, decay;
    double vibHz = 0, vibDepth = 0;
    double lowpass = 0; // 0: no filter
};

const Instrument kPluck{{1, 0.5, 0.3, 0.15, 0.1}, 0.005, 0.08, 4};
const Instrument kMarimba{{1, 0, 0, 0.35}, 0.002, 0.06, 7};
const Instrument kFlute{{1, 0.25, 0.08}, 0.04, 0.08, 0, 5, 0.006};
const Instrument kAccordion{{1, 0.6, 0.5, 0.4, 0.3, 0.25, 0.2}, 0.02, 0.05, 0, 6, 0.004, 2500};
const Instrument kBell{{1, 0, 0.4, 0, 0.2}, 0.002, 0.1, 3};
const Instrument kHorn{{1, 0.7, 0.5, 0.35, 0.2, 0.1}, 0.03, 0.08, 0, 5, 0.004, 1800};
const Instrument kPizzicato{{1, 0.6, 0.4, 0.3, 0.2}, 0.003, 0.05, 10};
const Instrument kOrganPad{{1, 0.5, 0, 0.25}, 0.15, 0.35, 0};
const Instrument kStringPad{{1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14}, 0.25, 0.4, 0, 0, 0, 1200};
const Instrument kBass{{1, 0.5, 0.2}, 0.005, 0.05, 3};

struct Song {
    const char* file;
    double bpm;
    int beatsPerBar;
    // Its length also sets the number of bars, and with it how long the song lasts.
    std::vector<int> progression; // scale degree of each bar's chord, 0 = tonic
    int root;                     // MIDI note of the key's tonic, around middle C
    bool minor;
    const Instrument* lead;
    const Instrument* chords;
    bool arpeggio;    // chords as a running arpeggio instead of held
    int stepsPerBeat; // melody grid: 1 quarters, 2 eighths
    bool drums;
};

// A song lasts bars * beatsPerBar * 60 / bpm: the level's songs, played one
// after the other, 20-40 s; the screens' looped music 10-20 s.
const Song kSongs[] = {
    {"music1.ogg",
     120,
     4,
     {0, 4, 5, 3, 0, 4, 5, 3, 5, 3, 0, 4, 5, 3, 4, 0},
     60,
     false,
     &kPluck,
     &kOrganPad,
     false,
     2,
     true},
    {"music2.ogg",
     108,
     4,
     {0, 3, 1, 4, 0, 3, 1, 4, 5, 1, 3, 4, 0, 3, 4, 0},
     67,
     false,
     &kMarimba,
     &kStringPad,
     false,
     2,
     false},
    {"music3.ogg",
     126,
     4,
     {0, 5, 3, 4, 0, 5, 3, 4, 3, 4, 5, 0, 3, 5, 4, 0},
     65,
     false,
     &kFlute,
     &kPluck,
     true,
     2,
     true},
    {"music4.ogg",
     96,
     3,
     {0, 0, 4, 4, 3, 3, 4, 0, 5, 5, 3, 3, 4, 4, 0, 0},
     62,
     false,
     &kAccordion,
     &kPizzicato,
     true,
     1,
     false},
    {"music5.ogg",
     116,
     4,
     {0, 2, 3, 4, 0, 2, 3, 4, 5, 3, 2, 4, 0, 2, 4, 0},
     63,
     false,
     &kBell,
     &kOrganPad,
     false,
     2,
     true},
    {"title.ogg", 100, 4, {0, 3, 4, 0, 5, 3, 4, 4}, 58, false, &kHorn, &kStringPad, false, 1, true},
    {"screens.ogg", 90, 4, {0, 5, 3, 4, 0, 5}, 57, false, &kFlute, &kMarimba, true, 1, false},
    {"comic.ogg", 112, 4, {0, 5, 2, 6, 0, 5, 2, 6}, 62, true, &kPizzicato, &kStringPad, false, 2, false},
    {"bonus.ogg", 140, 4, {0, 3, 4, 3, 0, 3, 4, 4}, 64, false, &kMarimba, &kPluck, true, 2, true},
};

// Semitones above the tonic for the seven degrees of the major and, below, the natural minor
// scale.
const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};

// MIDI note of a scale degree (any integer) in the song's key.
int DegreeNote(const Song& song, int degree) {
    const int* scale = song.minor ? kMinor : kMajor;
    // Division rounding down, so that the scale index below stays within 0 to 6. Degree -1 gives
    // octave -1 and index 6, in major 11 - 12 = one semitone under the root; degree 9 gives octave
    // 1 and index 2, 16 semitones above it.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return song.root + 12 * octave + scale[degree - 7 * octave];
}

// Times are in seconds. The release is cut to half the note's length, so a short note is not all
// fade.
void Play(Synth& s, const Instrument& in, double at, double dur, int note, double amp, double pan) {
    s.Add({.at = at,
           .dur = dur,
           .f0 = MidiToHz(note),
           .harmonics = in.harmonics,
           .amp = amp,
           .pan = pan,
           .attack = in.attack,
           .release = std::min(in.release, dur * 0.5),
           .decay = in.decay,
           .vibHz = in.vibHz,
           .vibDepth = in.vibDepth,
           .filter = in.lowpass > 0 ? SynthFilter::LowPass : SynthFilter::None,
           .fc0 = in.lowpass});
}

// A two-bar motif: onsets on the melody grid, lengths in steps, and pitches
// as scale degrees above the current chord's root, so it follows the chords.
struct MotifNote {
    int step, length, degree;
};

// Walks the grid of two bars and decides at each step whether a note starts there and at what
// pitch. Weak steps use a random number even when they stay silent, so changing any chance or
// range here alters the rest of this motif and the one drawn after it.
std::vector<MotifNote> MakeMotif(SynthRng& rng, int stepsPerBar, int stepsPerBeat) {
    std::vector<MotifNote> motif;
    int degree = 2 * rng.Int(0, 2);
    for (int step = 0; step < 2 * stepsPerBar; ++step) {
        const bool onBeat = step % stepsPerBeat == 0;
        // Strong steps are each bar's start and every second beat, counted through both bars. Four
        // beats in eighths give steps 0, 4, 8 and 12; three beats in quarters give 0, 2, 3 and 4.
        const bool strong = step % stepsPerBar == 0 || (onBeat && (step / stepsPerBeat) % 2 == 0);
        // Strong steps always sound, other beats about three times in four, and steps between
        // beats a little under half the time.
        if (!strong && rng.Uniform() > (onBeat ? 0.75 : 0.45)) continue;
        if (strong) {
            // A chord tone near the previous note.
            const int tones[] = {0, 2, 4, 7};
            int best = tones[rng.Int(0, 3)];
            // A leap of more than 4 degrees is drawn once more without the top tone: from 0, a 7
            // is replaced by 0, 2 or 4.
            if (std::abs(best - degree) > 4) best = tones[rng.Int(0, 2)];
            degree = best;
        } else {
            const int moves[] = {-2, -1, 1, 2};
            // Weak notes move one or two degrees from the last one. The clamp keeps the walk from
            // drifting away from the chord.
            degree = std::clamp(degree + moves[rng.Int(0, 3)], -2, 7);
        }
        // The length of 1 is a placeholder until the next onset is known.
        motif.push_back({step, 1, degree});
    }
    // Each note is held until the next starts, the last one to the end of the second bar. Step 0
    // is strong, so the motif is never empty and never opens with a rest.
    for (size_t i = 0; i < motif.size(); ++i) {
        const int next = i + 1 < motif.size() ? motif[i + 1].step : 2 * stepsPerBar;
        motif[i].length = next - motif[i].step;
    }
    return motif;
}

} // namespace

Synth ComposeSong(const std::string& fileName, int rate) {
    const auto it =
        std::find_if(std::begin(kSongs), std::end(kSongs), [&](const Song& s) { return fileName == s.file; });
    if (it == std::end(kSongs)) throw std::runtime_error("no song for " + fileName);
    const Song& song = *it;

    // At 120 bpm a beat is 0.5 s and a bar of four is 2 s, so music1's 16 bars make a loop of 32
    // s.
    const double beat = 60.0 / song.bpm;
    const double bar = beat * song.beatsPerBar;
    const int bars = int(song.progression.size());
    Synth s = Synth::Loop(rate, 2, bar * bars);
    // Has to precede both MakeMotif calls, which draw from this generator one after the other.
    s.Seed(SeedOf(fileName));
    SynthRng& rng = s.Rng();

    const int stepsPerBar = song.beatsPerBar * song.stepsPerBeat;
    const double step = beat / song.stepsPerBeat;
    const std::vector<MotifNote> motifA = MakeMotif(rng, stepsPerBar, song.stepsPerBeat);
    const std::vector<MotifNote> motifB = MakeMotif(rng, stepsPerBar, song.stepsPerBeat);

    for (int b = 0; b < bars; ++b) {
        const double t = b * bar;
        const int chord = song.progression[size_t(b)];

        // Bass: the root on the first beat, the fifth later in the bar.
        const int bassRoot = DegreeNote(song, chord) - 24;
        // bassRoot lies two octaves under the chord's root: 36 for music1's first bar. The + 7
        // below is a fixed seven semitones, a perfect fifth, and not a step of the scale.
        Play(s, kBass, t, beat * 0.9, bassRoot, 0.3, 0);
        // In three-beat songs the fifth falls on beats two and three; otherwise it sounds once, on
        // beat three.
        if (song.beatsPerBar == 3) {
            for (int k = 1; k < 3; ++k)
                Play(s, kBass, t + k * beat, beat * 0.6, bassRoot + 7, 0.2, 0);
        } else {
            Play(s, kBass, t + 2 * beat, beat * 0.9, bassRoot + 7, 0.25, 0);
        }

        // Chords, held over the bar or broken into an arpeggio.
        const int triad[] = {DegreeNote(song, chord), DegreeNote(song, chord + 2),
                             DegreeNote(song, chord + 4)};
        // The arpeggio plays two notes a beat in the order root, third, fifth, third, an octave
        // down except for the fifth. In music3's first bar, with the triad 65, 69, 72, that gives
        // 53, 57, 72, 57, switching sides with every note.
        if (song.arpeggio) {
            const int steps = song.beatsPerBar * 2;
            const int order[] = {0, 1, 2, 1};
            for (int k = 0; k < steps; ++k)
                Play(s, *song.chords, t + k * beat / 2, beat * 0.5,
                     triad[order[k % 4]] - 12 + (k % 4 == 2 ? 12 : 0), 0.1, k % 2 ? 0.4 : -0.4);
        } else {
            // The three notes are spread left, centre and right. The extra 0.3 s lets each chord
            // overlap the next, so no gap is heard at the bar line.
            for (int n = 0; n < 3; ++n)
                Play(s, *song.chords, t, bar + 0.3, triad[n] - 12, 0.09, -0.5 + 0.5 * n);
        }

        // Melody: motif A, A, B, A over each eight bars.
        const int pair = b / 2;
        // A motif fills two bars, so it starts only on even ones. pair % 4 == 2 picks motif B for
        // the fifth and sixth bar of every eight.
        if (b % 2 == 0) {
            const std::vector<MotifNote>& motif = pair % 4 == 2 ? motifB : motifA;
            for (const MotifNote& m : motif) {
                // A note in the motif's second bar follows that bar's chord, not the one the motif
                // began on.
                const int barOfNote = b + m.step / stepsPerBar;
                // Cuts the motif short if the song ends on an odd bar. Leaving the loop is enough
                // because the notes are in order of step.
                if (barOfNote >= bars) break;
                const int chordOfNote = song.progression[size_t(barOfNote)];
                const int note = DegreeNote(song, chordOfNote + m.degree) + 12;
                // Sounding for 92% of the length leaves a small gap, so repeated pitches stay
                // separate notes.
                Play(s, *song.lead, t + m.step * step, m.length * step * 0.92, note, 0.22, 0.2);
            }
        }

        // Drums: kick, snare on the back beats, hats on the eighths.
        if (song.drums) {
            for (int k = 0; k < song.beatsPerBar; ++k) {
                const double at = t + k * beat;
                // The even k are the first and third beat and get the kick, whose pitch goes from
                // 120 down to 45; the others get a short burst of filtered noise as the snare.
                if (k % 2 == 0)
                    s.Add({.at = at,
                           .dur = 0.18,
                           .f0 = 120,
                           .f1 = 45,
                           .amp = 0.5,
                           .attack = 0.001,
                           .release = 0.06,
                           .decay = 12});
                else
                    s.Add({.at = at,
                           .dur = 0.15,
                           .noise = true,
                           .amp = 0.18,
                           .attack = 0.001,
                           .release = 0.05,
                           .decay = 25,
                           .filter = SynthFilter::BandPass,
                           .fc0 = 1800,
                           .q = 0.7});
                // Two hats per beat, half a beat apart, the second one softer.
                for (int h = 0; h < 2; ++h)
                    s.Add({.at = at + h * beat / 2,
                           .dur = 0.04,
                           .noise = true,
                           .amp = h ? 0.04 : 0.06,
                           .pan = -0.3,
                           .attack = 0.0005,
                           .release = 0.02,
                           .decay = 60,
                           .filter = SynthFilter::HighPass,
                           .fc0 = 7000});
            }
        }
    }
    return s;
}
