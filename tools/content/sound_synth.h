#pragma once
// The pieces the game's sounds are made of: a mono signal at 48 kHz, oscillators, envelopes,
// seeded noise, filters and a small room reverb. Plain float arithmetic in a fixed order, so
// the same recipe gives the same samples on every run.

#include <cstdint>
#include <functional>
#include <vector>

namespace Pallix::Content::Synth {

inline constexpr int kRate = 48000;

using Signal = std::vector<float>;

inline std::size_t framesOf(double seconds) {
    return static_cast<std::size_t>(seconds * kRate + 0.5);
}

// A note's pitch: MIDI number 69 is A4 (440 Hz).
double hertz(double midi);

enum class Wave { Sine, Triangle, Saw, Square };

// `seconds` of a wave whose frequency at time t is freq(t), started at phase 0. Saw and square
// are band-limited (polyBLEP), so high notes do not alias.
Signal tone(Wave wave, double seconds, const std::function<double(double)>& freq);
Signal tone(Wave wave, double seconds, double freq);
// White noise in [-1, 1] from a fixed seed.
Signal noise(double seconds, std::uint32_t seed);
// A plucked string (Karplus-Strong): bright at the start, mellowing as it rings.
Signal pluck(double freq, double seconds, double brightness, std::uint32_t seed);

// Envelopes, multiplied into the signal in place.
// Rises linearly over `attack` seconds, then decays exponentially with time constant `decay`.
void percussive(Signal& s, double attack, double decay);
// Attack, decay to `sustain`, hold, release over the last `release` seconds.
void adsr(Signal& s, double attack, double decay, double sustain, double release);
void gain(Signal& s, double factor);

// One-pole filters; the cutoff may follow the time.
void lowPass(Signal& s, const std::function<double(double)>& cutoff);
void lowPass(Signal& s, double cutoff);
void highPass(Signal& s, double cutoff);

// A small bright room: four combs and two all-pass stages (Schroeder), mixed with the dry
// signal at `wet`; the signal grows by `tail` seconds to let it ring out.
void reverb(Signal& s, double wet, double tail, double roomSize = 0.8);

// Adds `part` into `into` from `at` seconds, growing `into` as needed.
void mixAt(Signal& into, const Signal& part, double at, double level = 1.0);
// Folds what lies past `seconds` back onto the start and cuts it there: a loop that plays
// on without a seam, its reverb ringing into its own beginning.
void foldLoop(Signal& s, double seconds);
// Scales to the peak `level` (of full scale); a silent signal stays silent.
void normalise(Signal& s, double level);
// A short fade over the last `seconds`, so the cut at the end never clicks (not for loops).
void softEnd(Signal& s, double seconds);

// To 16-bit samples, clipped.
std::vector<std::int16_t> toPcm(const Signal& s);

}  // namespace Pallix::Content::Synth
