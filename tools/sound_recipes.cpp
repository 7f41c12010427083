/*
 * Builds sound effects from tone and noise events added to a Synth, and looks the recipes up by
 * bank name. Small helpers add the one or few events of a recognisable noise; recipes stack and
 * time them, with direct Add calls where a sound needs its own envelope or filter. The table is
 * built on the first lookup, but a recipe draws its random values and adds its events only when
 * its function runs. Times are in seconds, pitches in hertz. The number before each function is 0
 * or, for a looping sound, the loop length its body is timed to.
 */
#include "tools/sound_recipes.h"

#include <cmath>
#include <map>

namespace {

using F = SynthFilter;

// Building blocks, each one recognisable event.

// A struck bell: inharmonic partials, the higher ones dying sooner.
void Chime(Synth& s, double at, double f, double amp, double decay) {
    // The ratios are not whole multiples, which makes the ear hear metal instead of a string. Each
    // partial lasts 5 / d, so the faster it decays the sooner it is cut, at the same depth of its
    // fall. With decay 4, d is 4, 6.8, 9.6 and 12.4, and the partials last 1.25, 0.74, 0.52 and
    // 0.40 s.
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    const double levels[] = {1.0, 0.35, 0.15, 0.07};
    for (int i = 0; i < 4; ++i) {
        const double d = decay * (1 + 0.7 * i);
        s.Add({.at = at,
               .dur = 5.0 / d,
               .f0 = f * ratios[i],
               .amp = amp * levels[i],
               .attack = 0.002,
               .release = 0.05,
               .decay = d});
    }
}

// A dull blow: a falling low sine with a puff of low noise.
void Thud(Synth& s, double at, double f, double amp) {
    // Bend times count from the start of the event, not of the sound. With f = 65 the tone begins
    // at 117 Hz, is down to 68.25 after 0.06 s and creeps to 65 by its end, so nearly the whole
    // drop falls into the first moment of the blow.
    s.Add({.at = at,
           .dur = 0.3,
           .f0 = f * 1.8,
           .f1 = f,
           .bends = {{0.06, f * 1.05}},
           .amp = amp,
           .attack = 0.002,
           .release = 0.08,
           .decay = 14});
    // Shorter than the sine and decaying at 35 against 14, so the noise colours the impact and
    // leaves the tail to the tone.
    s.Add({.at = at,
           .dur = 0.12,
           .noise = true,
           .amp = amp * 0.6,
           .attack = 0.001,
           .release = 0.05,
           .decay = 35,
           .filter = F::LowPass,
           .fc0 = 450});
}

// A very short tick of filtered noise.
void Click(Synth& s, double at, double fc, double amp) {
    // Attack and release take up 10.5 of the 15 ms, so shortening dur means shortening them as
    // well.
    s.Add({.at = at,
           .dur = 0.015,
           .noise = true,
           .amp = amp,
           .attack = 0.0005,
           .release = 0.01,
           .filter = F::BandPass,
           .fc0 = fc,
           .q = 2});
}

// Air rushing past: band-passed noise swelling while its centre glides.
void Whoosh(Synth& s, double at, double dur, double fcFrom, double fcTo, double amp) {
    // The fades are shares of dur that add up to 1, which leaves no steady part: a whoosh of 0.35
    // s swells until 0.1925 s and then sinks to its end.
    s.Add({.at = at,
           .dur = dur,
           .noise = true,
           .amp = amp,
           .attack = dur * 0.55,
           .release = dur * 0.45,
           .smoothFades = true,
           .filter = F::BandPass,
           .fc0 = fcFrom,
           .fc1 = fcTo,
           .q = 1.2});
}

// A short pitched blip, optionally gliding.
void Blip(Synth& s, double at, double dur, double f0, double f1, double amp,
          std::vector<double> harmonics = {}) {
    // An f1 of 0 stands for no glide, and an f1 equal to f0 is turned into that case, so 660, 660
    // gives the same steady tone as 660, 0. The harmonics parameter is the function's own copy;
    // moving from it leaves a shared list such as kSoftSquare whole.
    s.Add({.at = at,
           .dur = dur,
           .f0 = f0,
           .f1 = f1 == f0 ? 0 : f1,
           .harmonics = std::move(harmonics),
           .amp = amp,
           .attack = 0.003,
           .release = dur * 0.5});
}

// Knuckles or a crate on wood.
void Knock(Synth& s, double at, double f, double amp) {
    // One number tunes both layers: f = 160 gives a tone falling from 192 to 160 Hz under noise
    // centred on 800 Hz.
    s.Add({.at = at,
           .dur = 0.12,
           .f0 = f * 1.2,
           .f1 = f,
           .amp = amp,
           .attack = 0.001,
           .release = 0.04,
           .decay = 30});
    // Half as long as the tone and decaying twice as fast, so the noise marks the hit and the tone
    // is left to ring on.
    s.Add({.at = at,
           .dur = 0.06,
           .noise = true,
           .amp = amp * 0.7,
           .attack = 0.0005,
           .release = 0.03,
           .decay = 60,
           .filter = F::BandPass,
           .fc0 = f * 5,
           .q = 1.5});
}

// A hen's cluck: a nasal tone jumping up and falling back.
void Cluck(Synth& s, double at, double f, double dur, double amp) {
    // The peak comes at 30% of the length, which keeps the shape the same for short and long
    // clucks. With f = 520 and dur = 0.09 the pitch jumps to 754 Hz at 0.027 s and ends at 442 Hz.
    s.Add({.at = at,
           .dur = dur,
           .f0 = f,
           .f1 = f * 0.85,
           .bends = {{dur * 0.3, f * 1.45}},
           .harmonics = {1, 0.8, 0.6, 0.5, 0.3, 0.2},
           .amp = amp,
           .attack = 0.004,
           .release = dur * 0.4,
           .filter = F::BandPass,
           .fc0 = 1300,
           .q = 1.4});
}

// Scattered tiny ticks (seeds, kibble, gravel).
void Scatter(Synth& s, double from, double to, int count, double fcLo, double fcHi, double amp) {
    for (int i = 0; i < count; ++i) {
        // Time and centre are drawn in statements of their own, and the call below holds a single
        // draw. C++ leaves the order in which function arguments are evaluated open, so two draws
        // in one call could swap between compilers and change the sound. The recipes keep to the
        // same rule; inside a braced Add list several draws are fine, as those are evaluated left
        // to right.
        const double at = s.Rng().Range(from, to);
        const double fc = s.Rng().Range(fcLo, fcHi);
        // Only the start lies between from and to, so a late tick can sound up to 15 ms beyond to.
        Click(s, at, fc, amp * s.Rng().Range(0.4, 1.0));
    }
}

// A bed of noise over a whole loop, running past the end so that its fade-out
// crossfades with its own fade-in at the seam.
void LoopBed(Synth& s, double loop, double amp, F filter, double fc, double q, double tremHz,
             double tremDepth) {
    // With loop = 4 the bed lasts 4.6 s: it fades in from 0 to 0.6 and out from 4.0 to 4.6, which
    // is the same stretch once the end is laid over the start. The extra length and both fades
    // must stay equal, or the level jumps or dips at the seam.
    s.Add({.at = 0,
           .dur = loop + 0.6,
           .noise = true,
           .amp = amp,
           .attack = 0.6,
           .release = 0.6,
           .smoothFades = true,
           .tremHz = tremHz,
           .tremDepth = tremDepth,
           .filter = filter,
           .fc0 = fc,
           .q = q});
}

// Each entry is the level of one harmonic, starting with the fundamental. The recipes read these
// lists when they run, not while the table is being built.
const std::vector<double> kNasal = {1, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2};
const std::vector<double> kBrass = {1, 0.7, 0.5, 0.35, 0.2, 0.1};
const std::vector<double> kPluck = {1, 0.5, 0.3, 0.2, 0.1};
// Odd harmonics only, at about 1/n: 1, 1/3 and 1/5 are the first terms of a square wave, and
// stopping there keeps the edge off.
const std::vector<double> kSoftSquare = {1, 0, 0.33, 0, 0.2};

// The local static is filled once, on the first call, and lives until the program ends. In the Add
// calls below, designated initialisers must follow the order in which the fields are declared, so
// a new field has to go into its proper place to compile.
const std::map<std::string, SoundRecipe>& Recipes() {
    static const std::map<std::string, SoundRecipe> recipes = {
        // Interface.
        {"BUTTONCLICK",
         {0,
          [](Synth& s) {
              // Three layers start together: noise for the contact, a falling blip for the snap
              // and a low tone for some body. The longest ends after 0.04 s, which keeps quick
              // clicks apart.
              Click(s, 0, 3000, 0.6);
              Blip(s, 0, 0.03, 1800, 1500, 0.4);
              s.Add({.at = 0,
                     .dur = 0.04,
                     .f0 = 420,
                     .amp = 0.3,
                     .attack = 0.001,
                     .release = 0.02,
                     .decay = 80});
          }}},
        {"BUTTONMO",
         {0,
          [](Synth& s) {
              Blip(s, 0, 0.06, 1000, 1250, 0.3, {1, 0.2});
          }}},
        {"OPENWINDOW",
         {0,
          [](Synth& s) {
              Whoosh(s, 0, 0.35, 400, 3000, 0.7);
              // Enters after the whoosh has peaked at 0.1925 s and ends at 0.37 s, just behind it,
              // so the rising blip closes the movement.
              Blip(s, 0.25, 0.12, 700, 1050, 0.25);
          }}},
        {"OPENDIALOG",
         {0,
          [](Synth& s) {
              // The second blip starts 10 ms before the first one ends, so no gap is heard. The
              // step from 660 to 990 Hz is a ratio of 3 to 2, a fifth.
              Blip(s, 0, 0.09, 660, 660, 0.4, {1, 0.3});
              Blip(s, 0.08, 0.14, 990, 990, 0.4, {1, 0.3});
          }}},
        {"WINDOWLAND",
         {0,
          [](Synth& s) {
              Thud(s, 0, 65, 0.9);
              // Begins 5 ms after the thud and outlasts the thud's own 0.12 s of noise, which
              // spreads the landing out.
              s.Add({.at = 0.005,
                     .dur = 0.2,
                     .noise = true,
                     .amp = 0.3,
                     .attack = 0.001,
                     .release = 0.1,
                     .decay = 20,
                     .filter = F::LowPass,
                     .fc0 = 300});
          }}},
        {"ZOOM",
         {0,
          [](Synth& s) {
              Whoosh(s, 0, 0.7, 300, 4000, 0.6);
              // Climbs alongside the whoosh for the same 0.7 s. The two long fades leave only 0.1
              // s at full level, so the tone is felt as a rise and not as a note.
              s.Add({.at = 0,
                     .dur = 0.7,
                     .f0 = 200,
                     .f1 = 1200,
                     .amp = 0.2,
                     .attack = 0.3,
                     .release = 0.3,
                     .smoothFades = true});
          }}},
        {"SCREENSHOT",
         {0,
          [](Synth& s) {
              s.Add({.at = 0,
                     .dur = 0.03,
                     .noise = true,
                     .amp = 0.8,
                     .attack = 0.001,
                     .release = 0.02,
                     .filter = F::BandPass,
                     .fc0 = 3000,
                     .q = 1});
              // The shutter is two bursts, at 0 to 0.03 s and, lower and softer, at 0.09 to 0.13
              // s. This faint falling blip spans most of the pause between them.
              Blip(s, 0.02, 0.06, 600, 300, 0.1, kSoftSquare);
              s.Add({.at = 0.09,
                     .dur = 0.04,
                     .noise = true,
                     .amp = 0.6,
                     .attack = 0.001,
                     .release = 0.03,
                     .filter = F::BandPass,
                     .fc0 = 2000,
                     .q = 1});
          }}},
        {"STATSSCREEN",
         {1.0,
          [](Synth& s) {
              // Twelve counting ticks a second; each dies away before the next.
              for (int k = 0; k < 12; ++k) {
                  // The last tick starts at 11/12 = 0.917 s and is over by 0.947 s. The next pass
                  // starts at 1.0 s, one twelfth later, so the count goes on evenly over the seam.
                  Blip(s, k / 12.0, 0.03, 2200, 2000, 0.35);
                  Click(s, k / 12.0, 5000, 0.25);
              }
          }}},
        {"TIMER",
         {0,
          [](Synth& s) {
              s.Add({.at = 0,
                     .dur = 0.06,
                     .f0 = 1800,
                     .amp = 0.5,
                     .attack = 0.001,
                     .release = 0.02,
                     .decay = 70});
              // One and a half times the pitch of the main tone, at half its level and with a
              // faster decay, so it brightens only the start of the tick.
              s.Add({.at = 0,
                     .dur = 0.05,
                     .f0 = 2700,
                     .amp = 0.25,
                     .attack = 0.001,
                     .release = 0.02,
                     .decay = 90});
              // The click gives the tick a hard front that the two pure tones lack.
              Click(s, 0, 4000, 0.3);
          }}},

        // Rewards and results.
        {"REVEALTROPHY",
         {0,
          [](Synth& s) {
              // The notes form a C major chord, struck 0.08 s apart. At decay 4 a fundamental
              // lasts 1.25 s, so the early bells still ring when the last one is struck at 0.24 s.
              const int notes[] = {84, 88, 91, 96};
              for (int i = 0; i < 4; ++i)
                  Chime(s, i * 0.08, MidiToHz(notes[i]), 0.5, 4);
              // The sparkle starts at 0.3 s at the earliest, after the last strike. An f1 of 0
              // keeps each blip at one pitch.
              for (int i = 0; i < 8; ++i) {
                  const double at = s.Rng().Range(0.3, 0.9);
                  Blip(s, at, 0.05, s.Rng().Range(3000, 6000), 0, 0.08);
              }
          }}},
        {"BONUS",
         {0,
          [](Synth& s) {
              // A G major chord run upwards in steps of 0.06 s. Each note lasts 0.35 s, so all
              // five overlap for a moment.
              const int notes[] = {79, 83, 86, 91, 95};
              for (int i = 0; i < 5; ++i)
                  s.Add({.at = i * 0.06,
                         .dur = 0.35,
                         .f0 = MidiToHz(notes[i]),
                         .harmonics = {1, 0.5, 0.25},
                         .amp = 0.35,
                         .attack = 0.003,
                         .release = 0.1,
                         .decay = 6});
              // 0.3 s is the sixth step of the same run, 5 * 0.06, so the bell lands in time as
              // its top note. A change of the step has to move it too.
              Chime(s, 0.3, MidiToHz(98), 0.3, 5);
          }}},
        {"FIELD",
         {0,
          [](Synth& s) {
              // The second, higher bell decays a little faster: the fundamentals last 0.625 s and
              // 0.556 s, and with the later start both end at almost the same time.
              Chime(s, 0, 1568, 0.5, 8);
              Chime(s, 0.05, 2093, 0.3, 9);
          }}},
        {"STAMP",
         {0,
          [](Synth& s) {
              Thud(s, 0, 90, 0.8);
              Click(s, 0, 1500, 0.7);
              // Starts while the 15 ms click is still sounding, so that click, thud and this
              // duller noise merge into one blow.
              s.Add({.at = 0.01,
                     .dur = 0.08,
                     .noise = true,
                     .amp = 0.4,
                     .attack = 0.001,
                     .release = 0.04,
                     .decay = 40,
                     .filter = F::LowPass,
                     .fc0 = 1200});
          }}},
        {"APPLAUSE",
         {0,
          [](Synth& s) {
              // Dense clapping that thins out towards the end.
              for (int i = 0; i < 200; ++i) {
                  // Drawn before the split, so each clap uses the same number of random values
                  // whichever branch it takes.
                  const double u = s.Rng().Uniform();
                  // The first 160 claps share 1.6 s, about 100 a second, so some three claps of
                  // 0.03 s overlap at a time. The other 40 share the last 0.5 s, about 80 a
                  // second, at half the loudness. For u = 0.5 that gives 0.8 s or 1.85 s.
                  const double at = i < 160 ? u * 1.6 : 1.6 + u * 0.5;
                  const double amp = s.Rng().Range(0.2, 0.5) * (i < 160 ? 1.0 : 0.5);
                  s.Add({.at = at,
                         .dur = 0.03,
                         .noise = true,
                         .amp = amp,
                         .attack = 0.001,
                         .release = 0.015,
                         .decay = 90,
                         .filter = F::BandPass,
                         .fc0 = s.Rng().Range(900, 2500),
                         .q = 1.5});
              }
          }}},
        {"ROUNDDONE",
         {0,
          [](Synth& s) {
              // The notes C, E, G and high C follow each other without a pause, as each start is
              // the sum of the lengths before it. Only the last is longer than 0.5 s, the limit
              // below that decides which note gets vibrato.
              const struct {
                  int note;
                  double at, dur;
              } fanfare[] = {{72, 0, 0.15}, {76, 0.15, 0.15}, {79, 0.3, 0.15}, {84, 0.45, 0.9}};
              for (const auto& n : fanfare)
                  s.Add({.at = n.at,
                         .dur = n.dur,
                         .f0 = MidiToHz(n.note),
                         .harmonics = kBrass,
                         .amp = 0.4,
                         .attack = 0.02,
                         .release = 0.06,
                         .vibHz = n.dur > 0.5 ? 5.5 : 0,
                         .vibDepth = 0.006,
                         .filter = F::LowPass,
                         .fc0 = 2500});
              // A quiet C major triad joins the final fanfare note at 0.45 s and ends with it at
              // 1.35 s. Its slower attack and long release keep it behind the brass.
              for (int note : {60, 64, 67})
                  s.Add({.at = 0.45,
                         .dur = 0.9,
                         .f0 = MidiToHz(note),
                         .harmonics = {1, 0.4, 0.2},
                         .amp = 0.15,
                         .attack = 0.05,
                         .release = 0.4});
          }}},
        {"ROUNDFAILED",
         {0,
          [](Synth& s) {
              // Four sagging trombone notes, the last one wobbling.
              const int notes[] = {67, 66, 65, 64};
              for (int i = 0; i < 4; ++i) {
                  // With notes 0.32 s apart, the first three leave a pause of 20 ms and only the
                  // last may be held: it runs from 0.96 to 1.86 s. The glide to 97% of the pitch
                  // sags by about half a semitone, half the step to the next note.
                  const double dur = i < 3 ? 0.3 : 0.9;
                  const double f = MidiToHz(notes[i]);
                  s.Add({.at = i * 0.32,
                         .dur = dur,
                         .f0 = f,
                         .f1 = f * 0.97,
                         .harmonics = {1, 0.5, 0.33, 0.25, 0.2, 0.16},
                         .amp = 0.45,
                         .attack = 0.03,
                         .release = 0.1,
                         .vibHz = i < 3 ? 0.0 : 5.0,
                         .vibDepth = 0.025,
                         .filter = F::LowPass,
                         .fc0 = 1500});
              }
          }}},
        {"POINTS1",
         {0,
          [](Synth& s) {
              // The blips overlap by 10 ms, and the second is louder and longer, which puts the
              // weight on the higher note.
              Blip(s, 0, 0.08, 988, 988, 0.4, {1, 0.5});
              Blip(s, 0.07, 0.18, 1319, 1319, 0.45, {1, 0.5});
          }}},
        {"POINTS2",
         {0,
          [](Synth& s) {
              // Begins on 1319 Hz, the note POINTS1 ends on, and climbs two steps further, so the
              // two rewards sound related. Only the third note is held, for 0.25 s.
              const double notes[] = {1319, 1568, 2093};
              for (int i = 0; i < 3; ++i)
                  Blip(s, i * 0.07, i < 2 ? 0.08 : 0.25, notes[i], notes[i], 0.4, {1, 0.5});
          }}},

        // Carrying, buying and moving things.
        {"ITEMLAND",
         {0,
          [](Synth& s) {
              // The quick fall from 700 to 250 Hz makes a light plop; the noise below covers only
              // its first third.
              s.Add({.at = 0,
                     .dur = 0.12,
                     .f0 = 700,
                     .f1 = 250,
                     .amp = 0.6,
                     .attack = 0.002,
                     .release = 0.05,
                     .decay = 20});
              s.Add({.at = 0,
                     .dur = 0.04,
                     .noise = true,
                     .amp = 0.2,
                     .attack = 0.001,
                     .release = 0.02,
                     .filter = F::LowPass,
                     .fc0 = 800});
          }}},
        {"LANDINBARN",
         {0,
          [](Synth& s) {
              // A whoosh of flight ending in a thump on the hay.
              Whoosh(s, 0, 0.3, 2000, 500, 0.5);
              // The whoosh has been sinking since 0.165 s and stops at 0.3 s, so the thump comes
              // in over its tail and flight and landing join up.
              Thud(s, 0.25, 110, 0.6);
              s.Add({.at = 0.25,
                     .dur = 0.2,
                     .noise = true,
                     .amp = 0.25,
                     .attack = 0.002,
                     .release = 0.1,
                     .decay = 15,
                     .filter = F::LowPass,
                     .fc0 = 2000});
          }}},
        {"LANDONMAKER",
         {0,
          [](Synth& s) {
              // Uneven partials make the clang of sheet metal. Unlike in Chime they share one
              // length; the higher ones fade through decay rates of 12, 17, 22 and 27, at levels
              // of 0.4, 0.27, 0.2 and 0.16.
              const double partials[] = {420, 1130, 1890, 2710};
              for (int i = 0; i < 4; ++i)
                  s.Add({.at = 0,
                         .dur = 0.5,
                         .f0 = partials[i],
                         .amp = 0.4 / (1 + i * 0.5),
                         .attack = 0.001,
                         .release = 0.1,
                         .decay = 12.0 + 5 * i});
              Click(s, 0, 3500, 0.5);
          }}},
        {"CRATESLAND",
         {0,
          [](Synth& s) {
              // The second knock, higher and softer, comes before the first has ended, like a
              // crate settling. The loose ticks start after it, from 0.1 s on.
              Knock(s, 0, 160, 0.8);
              Knock(s, 0.07, 190, 0.6);
              Scatter(s, 0.1, 0.22, 4, 800, 1500, 0.4);
          }}},
        {"BUY",
         {0,
          [](Synth& s) {
              // Coins: two bright chimes with a clink on each.
              Chime(s, 0, 1319, 0.5, 7);
              Chime(s, 0.09, 1976, 0.5, 6);
              // These times repeat the starts of the two chimes and have to be moved with them.
              for (double at : {0.0, 0.09})
                  s.Add({.at = at,
                         .dur = 0.1,
                         .f0 = 4200,
                         .amp = 0.15,
                         .attack = 0.001,
                         .release = 0.03,
                         .decay = 40});
          }}},
        {"MOVE1",
         {0,
          [](Synth& s) {
              // The pitch doubles here and halves in MOVE2, over the same 0.12 s, so the two moves
              // are heard as opposites.
              Blip(s, 0, 0.12, 400, 800, 0.5, {1, 0.3});
              Whoosh(s, 0, 0.15, 800, 2500, 0.2);
          }}},
        {"MOVE2",
         {0,
          [](Synth& s) {
              Blip(s, 0, 0.12, 800, 400, 0.5, {1, 0.3});
              // Comes in for the last 20 ms of the falling blip, so the descent ends in a
              // touch-down.
              Thud(s, 0.1, 120, 0.4);
          }}},
        {"NOMORESEED",
         {0,
          [](Synth& s) {
              // Two low buzzes with 50 ms of silence between them. The low-pass at 1200 Hz takes
              // the edge off the upper harmonics of the 160 Hz tone.
              for (double at : {0.0, 0.2})
                  s.Add({.at = at,
                         .dur = 0.15,
                         .f0 = 160,
                         .harmonics = {1, 0.7, 0.5, 0.4, 0.3, 0.2},
                         .amp = 0.5,
                         .attack = 0.005,
                         .release = 0.03,
                         .filter = F::LowPass,
                         .fc0 = 1200});
          }}},

        // Field work.
        {"DIG",
         {0,
          [](Synth& s) {
              for (int k = 0; k < 3; ++k) {
                  // Strokes start every 0.16 s and last 0.12 s, so a 40 ms pause keeps them
                  // countable. The crumbs fall in the first 0.08 s of each stroke, while the noise
                  // is strongest.
                  const double at = k * 0.16;
                  s.Add({.at = at,
                         .dur = 0.12,
                         .noise = true,
                         .amp = 0.6,
                         .attack = 0.01,
                         .release = 0.05,
                         .decay = 12,
                         .filter = F::BandPass,
                         .fc0 = 700,
                         .fc1 = 400,
                         .q = 1.2});
                  Scatter(s, at, at + 0.08, 3, 1500, 3000, 0.3);
              }
          }}},
        {"SPLASH",
         {0,
          [](Synth& s) {
              s.Add({.at = 0,
                     .dur = 0.6,
                     .noise = true,
                     .amp = 0.8,
                     .attack = 0.005,
                     .release = 0.2,
                     .decay = 6,
                     .filter = F::LowPass,
                     .fc0 = 4000,
                     .fc1 = 600});
              // A shorter, brighter layer for the moment of impact, while the low-passed noise
              // above goes on and darkens from 4000 to 600 Hz.
              s.Add({.at = 0,
                     .dur = 0.25,
                     .noise = true,
                     .amp = 0.4,
                     .attack = 0.002,
                     .release = 0.1,
                     .decay = 15,
                     .filter = F::BandPass,
                     .fc0 = 1500});
              for (int i = 0; i < 6; ++i) {
                  // Drawn into a variable because the glide needs it twice: a droplet starting at
                  // 2000 Hz must end at 3200, not at a pitch of its own.
                  const double f = s.Rng().Range(1200, 2500);
                  Blip(s, s.Rng().Range(0.05, 0.4), 0.03, f, f * 1.6, 0.15);
              }
          }}},
        {"BUCKET",
         {0,
          [](Synth& s) {
              // Tremolo at 7 Hz gives the half second three and a half swells, which makes steady
              // noise slosh.
              s.Add({.at = 0,
                     .dur = 0.5,
                     .noise = true,
                     .amp = 0.6,
                     .attack = 0.03,
                     .release = 0.2,
                     .tremHz = 7,
                     .tremDepth = 0.8,
                     .filter = F::BandPass,
                     .fc0 = 400,
                     .fc1 = 900,
                     .q = 1.5});
              s.Add({.at = 0,
                     .dur = 0.2,
                     .f0 = 2600,
                     .amp = 0.2,
                     .attack = 0.001,
                     .release = 0.05,
                     .decay = 30});
              // Two rising gulps, the second higher and quieter, placed in the second half of the
              // slosh.
              Blip(s, 0.2, 0.06, 300, 600, 0.2);
              Blip(s, 0.32, 0.06, 350, 700, 0.15);
          }}},
        {"SOW",
         {0,
          [](Synth& s) {
              // About 31 grains a second; the high, faint whoosh below ties them into one throw of
              // the hand.
              Scatter(s, 0, 0.45, 14, 3000, 6000, 0.5);
              Whoosh(s, 0, 0.3, 3000, 5000, 0.1);
          }}},
        {"BROOM",
         {0,
          [](Synth& s) {
              // Sweeps last 0.18 s and start every 0.2 s. The fades fill 0.16 s of each, so the
              // strokes are separate without a hard edge.
              for (double at : {0.0, 0.2, 0.4})
                  s.Add({.at = at,
                         .dur = 0.18,
                         .noise = true,
                         .amp = 0.5,
                         .attack = 0.06,
                         .release = 0.1,
                         .smoothFades = true,
                         .filter = F::BandPass,
                         .fc0 = 2500,
                         .fc1 = 5000,
                         .q = 0.8});
          }}},
        {"CLOUD",
         {0,
          [](Synth& s) {
              s.Add({.at = 0,
                     .dur = 0.8,
                     .noise = true,
                     .amp = 0.6,
                     .attack = 0.15,
                     .release = 0.4,
                     .smoothFades = true,
                     .filter = F::LowPass,
                     .fc0 = 1200,
                     .fc1 = 400});
              // Its centre rises from 600 to 2400 Hz while the low noise sinks from 1200 to 400,
              // so the cloud seems to open up as it spreads.
              Whoosh(s, 0.05, 0.5, 600, 2400, 0.3);
              for (int i = 0; i < 10; ++i) {
                  // The latest sparkle starts at 0.7 s and is gone by 0.78 s, inside the 0.8 s of
                  // the cloud.
                  const double at = s.Rng().Range(0.1, 0.7);
                  Blip(s, at, 0.08, s.Rng().Range(2000, 5000), 0, 0.1);
              }
          }}},

        // Magic.
        {"PEMMYMAGIC",
         {0,
          [](Synth& s) {
              for (int i = 0; i < 24; ++i) {
                  // Equal ratios, not equal steps in hertz, make the climb sound even: from 800 Hz
                  // at i = 0 to 4000 at i = 23, about 7% a note. The random 5% either way can put
                  // a note below the one before it, which keeps the run from sounding like a
                  // scale. The divisor is the count less one, so a change of 24 must change 23.0
                  // too.
                  const double f = 800 * std::pow(5.0, i / 23.0) * s.Rng().Range(0.95, 1.05);
                  s.Add({.at = i * 0.035,
                         .dur = 0.15,
                         .f0 = f,
                         .amp = 0.25,
                         .attack = 0.003,
                         .release = 0.05,
                         .decay = 15});
              }
              // A soft tone rising underneath for 1 s. The last sparkle starts at 0.805 s and ends
              // at 0.955 s, so this tone is what fades out last.
              s.Add({.at = 0,
                     .dur = 1.0,
                     .f0 = 400,
                     .f1 = 1600,
                     .amp = 0.15,
                     .attack = 0.3,
                     .release = 0.4,
                     .smoothFades = true});
          }}},
        {"SPELLMAGIC",
         {0,
          [](Synth& s) {
              for (int i = 0; i < 20; ++i) {
                  // The mirror of PEMMYMAGIC: the run falls from 5000 Hz at i = 0 to 1200 at i =
                  // 19, about 7% a note. The double divisor matters, as i / 19 in integers would
                  // stay 0 until the last note.
                  const double f = 5000 * std::pow(1200.0 / 5000.0, i / 19.0) * s.Rng().Range(0.95, 1.05);
                  s.Add({.at = i * 0.04,
                         .dur = 0.15,
                         .f0 = f,
                         .amp = 0.2,
                         .attack = 0.003,
                         .release = 0.05,
                         .decay = 14});
              }
              Whoosh(s, 0, 0.9, 3000, 600, 0.35);
              s.Add({.at = 0.1,
                     .dur = 0.9,
                     .f0 = 220,
                     .harmonics = {1, 0.3},
                     .amp = 0.2,
                     .attack = 0.3,
                     .release = 0.5,
                     .smoothFades = true});
          }}},
        {"PEMMYREVEAL",
         {0,
          [](Synth& s) {
              // A harp running up the pentatonic scale, out of a puff of smoke.
              s.Add({.at = 0,
                     .dur = 0.4,
                     .noise = true,
                     .amp = 0.35,
                     .attack = 0.01,
                     .release = 0.25,
                     .smoothFades = true,
                     .filter = F::LowPass,
                     .fc0 = 900});
              // Semitone steps within one octave. i / 5 picks the octave and i % 5 the step, so i
              // = 7 gives 60 + 12 + 4 = 76, and the run goes from 60 to 93. With starts 0.03 s
              // apart and notes of 0.6 s, all strings ring together by the end.
              const int steps[] = {0, 2, 4, 7, 9};
              for (int i = 0; i < 15; ++i) {
                  const int note = 60 + 12 * (i / 5) + steps[i % 5];
                  s.Add({.at = 0.05 + i * 0.03,
                         .dur = 0.6,
                         .f0 = MidiToHz(note),
                         .harmonics = kPluck,
                         .amp = 0.3,
                         .attack = 0.002,
                         .release = 0.15,
                         .decay = 6});
              }
          }}},
        {"ICEWARNING",
         {0,
          [](Synth& s) {
              // Two pitches in turn, each 0.12 s with a 30 ms pause, so the alarm stays four clear
              // beeps.
              const double tones[] = {880, 660, 880, 660};
              for (int i = 0; i < 4; ++i)
                  s.Add({.at = i * 0.15,
                         .dur = 0.12,
                         .f0 = tones[i],
                         .harmonics = kSoftSquare,
                         .amp = 0.4,
                         .attack = 0.004,
                         .release = 0.02});
          }}},

        // Animals.
        {"GETEGGS",
         {0,
          [](Synth& s) {
              // The gaps shrink from 50 to 20 ms and the last cluck is higher, louder and twice as
              // long, the usual shape of a hen's call.
              Cluck(s, 0, 520, 0.09, 0.5);
              Cluck(s, 0.14, 540, 0.08, 0.45);
              Cluck(s, 0.24, 600, 0.18, 0.55);
          }}},
        {"PECKEDBYCHICKEN",
         {0,
          [](Synth& s) {
              for (double at : {0.0, 0.08, 0.16}) {
                  // Click and knock share each start: the click is the beak's tip, the quieter
                  // knock the body of the peck.
                  Click(s, at, 2500, 0.8);
                  Knock(s, at, 400, 0.3);
              }
              // The squawk starts while the third knock, which lasts until 0.28 s, is dying away.
              // Fast vibrato at 30 Hz roughens the tone instead of being heard as a waver.
              s.Add({.at = 0.25,
                     .dur = 0.25,
                     .f0 = 900,
                     .f1 = 800,
                     .bends = {{0.08, 1300}},
                     .harmonics = kNasal,
                     .amp = 0.4,
                     .attack = 0.005,
                     .release = 0.1,
                     .vibHz = 30,
                     .vibDepth = 0.05,
                     .filter = F::BandPass,
                     .fc0 = 1600,
                     .q = 1.2});
          }}},
        {"OBJCHICKENFOOD",
         {0,
          [](Synth& s) {
              // The feed may fall until 0.3 s, and that is when the hen answers.
              Scatter(s, 0, 0.3, 12, 2000, 5000, 0.5);
              Cluck(s, 0.3, 560, 0.12, 0.5);
          }}},
        {"OBJCOWFOOD",
         {0,
          [](Synth& s) {
              // A moo: a rich low tone rising and sinking while it opens up.
              s.Add({.at = 0,
                     .dur = 1.3,
                     .f0 = 105,
                     .f1 = 95,
                     .bends = {{0.35, 150}, {1.0, 120}},
                     .harmonics = {1, 0.8, 0.6, 0.5, 0.4, 0.3, 0.2, 0.15, 0.1},
                     .amp = 0.7,
                     .attack = 0.15,
                     .release = 0.3,
                     .vibHz = 5,
                     .vibDepth = 0.01,
                     .filter = F::LowPass,
                     .fc0 = 350,
                     .fc1 = 900,
                     .q = 1.2});
          }}},
        {"OBJANIMALCHEW",
         {0,
          [](Synth& s) {
              for (int k = 0; k < 5; ++k) {
                  // Bites start every 0.17 s and last 0.1 s. The crunch is spread over the first
                  // 0.06 s of each, so it belongs to the bite and not to the pause after it.
                  const double at = k * 0.17;
                  s.Add({.at = at,
                         .dur = 0.1,
                         .noise = true,
                         .amp = 0.5,
                         .attack = 0.005,
                         .release = 0.04,
                         .decay = 25,
                         .filter = F::BandPass,
                         .fc0 = 600,
                         .q = 1});
                  Scatter(s, at, at + 0.06, 3, 1500, 3000, 0.3);
              }
          }}},
        {"OBJSHEEPFOOD",
         {0,
          [](Synth& s) {
              // Baa: a nasal tone trembling fast.
              s.Add({.at = 0,
                     .dur = 0.8,
                     .f0 = 310,
                     .f1 = 290,
                     .harmonics = kNasal,
                     .amp = 0.6,
                     .attack = 0.03,
                     .release = 0.2,
                     .vibHz = 6,
                     .vibDepth = 0.03,
                     .tremHz = 12,
                     .tremDepth = 0.7,
                     .filter = F::BandPass,
                     .fc0 = 1100,
                     .q = 0.8});
          }}},
        {"OBJSHEEPPRODUCED",
         {0,
          [](Synth& s) {
              // The bleat of OBJSHEEPFOOD made shorter and higher, with the same vibrato and
              // tremolo depth, so it is heard as the same animal.
              s.Add({.at = 0,
                     .dur = 0.45,
                     .f0 = 380,
                     .f1 = 360,
                     .harmonics = kNasal,
                     .amp = 0.55,
                     .attack = 0.02,
                     .release = 0.12,
                     .vibHz = 6,
                     .vibDepth = 0.03,
                     .tremHz = 13,
                     .tremDepth = 0.7,
                     .filter = F::BandPass,
                     .fc0 = 1300,
                     .q = 0.8});
              // Waits until the bleat has ended at 0.45 s, so the bell stands alone as the sign
              // that something is ready.
              Chime(s, 0.5, 1568, 0.4, 7);
          }}},
        {"OBJSHEEPSHAVE",
         {0,
          [](Synth& s) {
              // Electric clippers: a mains buzz rich in odd harmonics, a little hiss.
              s.Add({.at = 0,
                     .dur = 0.9,
                     .f0 = 120,
                     .harmonics = {1, 0, 0.5, 0, 0.4, 0, 0.3, 0, 0.25, 0, 0.2},
                     .amp = 0.4,
                     .attack = 0.03,
                     .release = 0.1,
                     .tremHz = 9,
                     .tremDepth = 0.3,
                     .filter = F::BandPass,
                     .fc0 = 900,
                     .q = 0.7});
              // At a tenth of the buzz's level the hiss only adds air; it shares the buzz's length
              // and fades so that both switch on and off as one machine.
              s.Add({.at = 0,
                     .dur = 0.9,
                     .noise = true,
                     .amp = 0.04,
                     .attack = 0.03,
                     .release = 0.1,
                     .filter = F::HighPass,
                     .fc0 = 3000});
          }}},
        {"OBJCATFOOD",
         {0,
          [](Synth& s) {
              Scatter(s, 0, 0.5, 18, 2000, 4500, 0.5);
              // At decay 10 the fundamental lasts 0.5 s, as long as the kibble falls, like a bowl
              // ringing quietly under it.
              Chime(s, 0, 1700, 0.15, 10);
          }}},
        {"OBJPEACOCKPRODUCED",
         {0,
          [](Synth& s) {
              // "May-awe": a shrill call leaping up and falling.
              s.Add({.at = 0,
                     .dur = 0.55,
                     .f0 = 750,
                     .f1 = 650,
                     .bends = {{0.15, 1300}},
                     .harmonics = {1, 0.8, 0.5, 0.3, 0.2},
                     .amp = 0.55,
                     .attack = 0.01,
                     .release = 0.15,
                     .vibHz = 9,
                     .vibDepth = 0.03,
                     .filter = F::BandPass,
                     .fc0 = 1800,
                     .q = 1});
              // A breath of noise 50 ms after the call has ended.
              s.Add({.at = 0.6,
                     .dur = 0.2,
                     .noise = true,
                     .amp = 0.2,
                     .attack = 0.05,
                     .release = 0.1,
                     .smoothFades = true,
                     .filter = F::HighPass,
                     .fc0 = 3000});
          }}},
        {"OBJPEACOCKWATER",
         {0,
          [](Synth& s) {
              // The four gulps end at 0.43 s, within the half second of water noise below.
              for (double at : {0.0, 0.12, 0.24, 0.36})
                  Blip(s, at, 0.07, 350, 800, 0.4);
              s.Add({.at = 0,
                     .dur = 0.5,
                     .noise = true,
                     .amp = 0.15,
                     .attack = 0.05,
                     .release = 0.2,
                     .smoothFades = true,
                     .filter = F::BandPass,
                     .fc0 = 1200,
                     .q = 1});
          }}},

        // Makers and the cauldron.
        {"OBJMACHINEWORKING",
         {0,
          [](Synth& s) {
              s.Add({.at = 0,
                     .dur = 1.4,
                     .f0 = 110,
                     .harmonics = {1, 0.5, 0.3, 0.2},
                     .amp = 0.35,
                     .attack = 0.1,
                     .release = 0.2,
                     .tremHz = 8,
                     .tremDepth = 0.5});
              // The spacing is the length divided by the count, 1.4 / 8 = 0.175 s. The last click
              // comes at 1.275 s, before the hum has faded out.
              for (int k = 0; k < 8; ++k)
                  Click(s, 0.05 + k * 0.175, 2500, 0.4);
              s.Add({.at = 0,
                     .dur = 1.4,
                     .noise = true,
                     .amp = 0.06,
                     .attack = 0.1,
                     .release = 0.2,
                     .filter = F::HighPass,
                     .fc0 = 4000});
          }}},
        {"OBJMACHINEPRODUCED",
         {0,
          [](Synth& s) {
              // The blip's rise runs into the bells, which are struck together 20 ms before it
              // ends. Their pitches are a major third apart.
              Blip(s, 0, 0.08, 300, 900, 0.4);
              Chime(s, 0.06, 1760, 0.45, 6);
              Chime(s, 0.06, 2217, 0.3, 6);
          }}},
        {"OBJSWEATERWORKING",
         {0,
          [](Synth& s) {
              for (int k = 0; k < 10; ++k) {
                  // Even beats are higher and odd ones lower in both layers, which gives the
                  // click-clack of needles. The tenth beat starts at 1.08 s and its knock ends at
                  // 1.2 s, within the hum of 1.25 s.
                  Click(s, k * 0.12, k % 2 ? 2200 : 3500, 0.5);
                  Knock(s, k * 0.12, k % 2 ? 500 : 650, 0.15);
              }
              s.Add({.at = 0,
                     .dur = 1.25,
                     .f0 = 180,
                     .harmonics = {1, 0.3},
                     .amp = 0.08,
                     .attack = 0.1,
                     .release = 0.2});
          }}},
        {"OBJMACHINEOUTOFPOWDER",
         {0,
          [](Synth& s) {
              s.Add({.at = 0,
                     .dur = 0.6,
                     .f0 = 400,
                     .f1 = 90,
                     .harmonics = {1, 0.5, 0.3},
                     .amp = 0.45,
                     .attack = 0.01,
                     .release = 0.2,
                     .filter = F::LowPass,
                     .fc0 = 1500});
              // The puff starts while the tone is still sinking and outlasts it by 0.15 s, so the
              // machine gives up with a cough.
              s.Add({.at = 0.4,
                     .dur = 0.35,
                     .noise = true,
                     .amp = 0.35,
                     .attack = 0.005,
                     .release = 0.2,
                     .decay = 8,
                     .filter = F::LowPass,
                     .fc0 = 800});
          }}},
        {"OBJCAULDRONWORKING",
         {0,
          [](Synth& s) {
              for (int i = 0; i < 16; ++i) {
                  // One draw serves both ends of the glide: a bubble starting at 300 Hz pops at
                  // 660. Start and length are drawn on their own so that the call keeps a single
                  // draw.
                  const double f = s.Rng().Range(200, 500);
                  const double at = s.Rng().Range(0, 1.3);
                  const double dur = s.Rng().Range(0.05, 0.09);
                  Blip(s, at, dur, f, f * 2.2, s.Rng().Range(0.3, 0.5));
              }
              // The latest bubble is over by 1.39 s, so the low rumble, which lasts 1.5 s, closes
              // the sound.
              s.Add({.at = 0,
                     .dur = 1.5,
                     .noise = true,
                     .amp = 0.2,
                     .attack = 0.1,
                     .release = 0.3,
                     .smoothFades = true,
                     .filter = F::LowPass,
                     .fc0 = 300});
          }}},

        // Bonus round.
        {"BONUSCROWD",
         {4.0,
          [](Synth& s) {
              // A murmuring crowd: a voiced bed and many short mumbles.
              LoopBed(s, 4.0, 0.25, F::BandPass, 600, 0.8, 0, 0);
              // With a mean length of 0.275 s, 48 mumbles fill about 13 of the loop's 4 s, so some
              // three voices overlap at a time. Starts are drawn over the whole loop, so a late
              // mumble crosses the seam as the bed does.
              for (int i = 0; i < 48; ++i) {
                  const double f = s.Rng().Range(140, 300);
                  const double dur = s.Rng().Range(0.15, 0.4);
                  s.Add({.at = s.Rng().Range(0, 4.0),
                         .dur = dur,
                         .f0 = f,
                         .f1 = f * s.Rng().Range(0.8, 1.2),
                         .harmonics = kNasal,
                         .amp = s.Rng().Range(0.05, 0.12),
                         .attack = dur * 0.3,
                         .release = dur * 0.5,
                         .smoothFades = true,
                         .filter = F::BandPass,
                         .fc0 = s.Rng().Range(500, 900),
                         .q = 1.5});
              }
          }}},
        {"BONUSOVER",
         {0,
          [](Synth& s) {
              // A whistle: a high tone warbling at 25 Hz. The noise below is centred on the same
              // 2800 Hz and has the same length and fades, so it is heard as breath in the
              // whistle.
              s.Add({.at = 0,
                     .dur = 0.7,
                     .f0 = 2800,
                     .amp = 0.5,
                     .attack = 0.02,
                     .release = 0.1,
                     .vibHz = 25,
                     .vibDepth = 0.03});
              s.Add({.at = 0,
                     .dur = 0.7,
                     .noise = true,
                     .amp = 0.1,
                     .attack = 0.02,
                     .release = 0.1,
                     .filter = F::BandPass,
                     .fc0 = 2800,
                     .q = 2});
          }}},
        {"BONUSSALE",
         {0,
          [](Synth& s) {
              // Ka-ching: the drawer's rattle, then the bell.
              Click(s, 0, 1800, 0.6);
              s.Add({.at = 0,
                     .dur = 0.08,
                     .noise = true,
                     .amp = 0.35,
                     .attack = 0.002,
                     .release = 0.03,
                     .filter = F::BandPass,
                     .fc0 = 1500,
                     .q = 1});
              // Both bells start at 0.08 s, exactly where the rattle stops.
              Chime(s, 0.08, 2637, 0.5, 5);
              Chime(s, 0.08, 3136, 0.3, 5);
          }}},

        // Comic strips.
        {"COMICDOOR1",
         {0,
          [](Synth& s) {
              // The pitch wanders from 90 to 120, 85, 140 and back to 100 Hz, so the hinge seems
              // to stick and slip; tremolo at 18 Hz breaks the tone into a creak.
              s.Add({.at = 0,
                     .dur = 0.9,
                     .f0 = 90,
                     .f1 = 100,
                     .bends = {{0.2, 120}, {0.45, 85}, {0.7, 140}},
                     .harmonics = {1, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2},
                     .amp = 0.5,
                     .attack = 0.05,
                     .release = 0.1,
                     .tremHz = 18,
                     .tremDepth = 0.6,
                     .filter = F::BandPass,
                     .fc0 = 1000,
                     .q = 2});
              // The latch and the door's knock fall together, 50 ms after the creak has ended.
              Click(s, 0.95, 2000, 0.6);
              Knock(s, 0.95, 200, 0.5);
          }}},
        {"COMICKNOCK1",
         {0,
          [](Synth& s) {
              for (double at : {0.0, 0.22, 0.44})
                  Knock(s, at, 150, 0.8);
          }}},
        {"COMICFIGHT1",
         {2.0,
          [](Synth& s) {
              // A brawl in a dust cloud: thumps, swishes and slaps, all round.
              LoopBed(s, 2.0, 0.1, F::LowPass, 500, 0.7, 0, 0);
              // Starts are drawn over the full 2 s, so a late blow runs on over the seam. The 2.0
              // in these ranges, in the LoopBed call and in front of the function must be changed
              // together.
              for (int i = 0; i < 6; ++i) {
                  const double at = s.Rng().Range(0, 2.0);
                  Thud(s, at, s.Rng().Range(80, 130), 0.6);
              }
              for (int i = 0; i < 5; ++i) {
                  // Drawn once so that each swish rises by exactly an octave, for example from 900
                  // to 1800 Hz.
                  const double fc = s.Rng().Range(800, 2000);
                  const double at = s.Rng().Range(0, 2.0);
                  Whoosh(s, at, s.Rng().Range(0.15, 0.3), fc, fc * 2, 0.35);
              }
              for (int i = 0; i < 4; ++i)
                  s.Add({.at = s.Rng().Range(0, 2.0),
                         .dur = 0.05,
                         .noise = true,
                         .amp = 0.5,
                         .attack = 0.001,
                         .release = 0.03,
                         .decay = 50,
                         .filter = F::HighPass,
                         .fc0 = 1500});
              // Two yelps above the thumps; their 20 Hz vibrato makes them flutter.
              for (int i = 0; i < 2; ++i)
                  s.Add({.at = s.Rng().Range(0, 2.0),
                         .dur = 0.25,
                         .f0 = 300,
                         .f1 = 600,
                         .amp = 0.2,
                         .attack = 0.005,
                         .release = 0.1,
                         .vibHz = 20,
                         .vibDepth = 0.05});
          }}},
        {"COMICNATURE1",
         {4.0,
          [](Synth& s) {
              // Wind in the grass and a few birds.
              LoopBed(s, 4.0, 0.3, F::LowPass, 500, 0.7, 0.5, 0.4);
              for (int call = 0; call < 5; ++call) {
                  // Start, number of chirps and pitch are drawn once for each call, so the chirps
                  // of a call keep to one bird. With f = 3000 each rises to 4200 Hz; they start
                  // 0.1 s apart and last 0.07 s. The bed's tremolo of 0.5 Hz makes two whole
                  // cycles in the 4 s loop, so it meets itself at the seam.
                  const double at = s.Rng().Range(0, 4.0);
                  const int chirps = s.Rng().Int(2, 4);
                  const double f = s.Rng().Range(2600, 3400);
                  for (int c = 0; c < chirps; ++c)
                      s.Add({.at = at + c * 0.1,
                             .dur = 0.07,
                             .f0 = f,
                             .f1 = f * 1.4,
                             .amp = 0.2,
                             .attack = 0.005,
                             .release = 0.04});
              }
              // One longer trill at a random time, its pitch shaken at 28 Hz, breaks up the
              // pattern of short chirps.
              s.Add({.at = s.Rng().Range(0, 4.0),
                     .dur = 0.4,
                     .f0 = 3500,
                     .amp = 0.15,
                     .attack = 0.02,
                     .release = 0.1,
                     .vibHz = 28,
                     .vibDepth = 0.08});
          }}},
        {"COMICCAT1",
         {0,
          [](Synth& s) {
              // A miaow: the pitch leaps from 480 to 820 Hz at 0.25 s and sinks to 520, while the
              // filter goes on opening from 800 to 1400 Hz like a mouth.
              s.Add({.at = 0,
                     .dur = 0.7,
                     .f0 = 480,
                     .f1 = 520,
                     .bends = {{0.25, 820}},
                     .harmonics = {1, 0.6, 0.45, 0.3, 0.2, 0.15},
                     .amp = 0.5,
                     .attack = 0.04,
                     .release = 0.2,
                     .vibHz = 6,
                     .vibDepth = 0.02,
                     .filter = F::BandPass,
                     .fc0 = 800,
                     .fc1 = 1400,
                     .q = 1});
          }}},
    };
    return recipes;
}

} // namespace

const SoundRecipe* FindSoundRecipe(const std::string& bankName) {
    const auto& recipes = Recipes();
    // The match is exact, letter case included. An unknown name gives a null pointer, which the
    // caller has to test; a pointer that was found leads into the static, constant table, so it
    // stays valid and must not be freed.
    const auto it = recipes.find(bankName);
    return it == recipes.end() ? nullptr : &it->second;
}
