/*
 * Makes mono float signals sample by sample and reworks them in place: generators size a new
 * signal with framesOf, envelopes, filters and reverb rewrite it, mixAt lays parts over one
 * another, and toPcm turns the result into 16-bit samples. No state outlives a call, so equal
 * arguments start from equal conditions. Sums may pass 1 while mixing, so normalise belongs before
 * toPcm, which clips. foldLoop belongs after reverb, whose added tail it wraps onto the start.
 */
#include "tools/content/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Pallix::Content::Synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// xorshift32: small, seeded, the same everywhere.
struct Random {
    std::uint32_t state;
    // Xorshift can never leave zero, so a zero seed is swapped for a fixed nonzero one.
    explicit Random(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state spans 1 to 2^32 - 1; dividing by 2^31 gives up to 2, and subtracting 1 centres
        // it on zero.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// The polyBLEP correction around a step of a wave at phase `t` (0 to 1) stepping `dt`.
double blep(double t, double dt) {
    // Just after the step the correction climbs from -1 to 0: with dt 0.01, t = 0.005 gives -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the step it climbs from 0 to 1: with dt 0.01, t = 0.995 gives 0.25.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The share of the gap to its input that a one-pole filter closes per sample: about 0.116 at 1000
// Hz. Cutoffs below 1 Hz count as 1 Hz, which rules out a division by zero.
double alpha(double cutoff) {
    const double rc = 1.0 / (kTwoPi * std::max(cutoff, 1.0));
    const double dt = 1.0 / kRate;
    return dt / (rc + dt);
}

// A delay line feeding back into itself: an input returns after `length` samples, then again and
// again, scaled by `feedback`, which must stay below 1 for the echoes to die away. The length must
// not be zero.
class Comb {
  public:
    Comb(std::size_t length, float feedback) : buffer_(length), feedback_(feedback) {}
    float step(float in) {
        const float out = buffer_[at_];
        // Smoothing what is fed back makes each repeat duller than the last. The weights add up to
        // 1, so steady levels decay by `feedback` alone.
        damped_ = out * 0.8f + damped_ * 0.2f;
        buffer_[at_] = in + damped_ * feedback_;
        at_ = (at_ + 1) % buffer_.size();
        return out;
    }

  private:
    std::vector<float> buffer_;
    float feedback_;
    float damped_ = 0;
    std::size_t at_ = 0;
};

// Thickens the echoes: a single 1 comes out as -0.5 at once, then as 1, 0.5, 0.25 and so on, one
// buffer length apart.
class AllPass {
  public:
    explicit AllPass(std::size_t length) : buffer_(length) {}
    float step(float in) {
        const float delayed = buffer_[at_];
        const float out = delayed - in * 0.5f;
        buffer_[at_] = in + delayed * 0.5f;
        at_ = (at_ + 1) % buffer_.size();
        return out;
    }

  private:
    std::vector<float> buffer_;
    std::size_t at_ = 0;
};

}  // namespace

double hertz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

Signal tone(Wave wave, double seconds, const std::function<double(double)>& freq) {
    Signal s(framesOf(seconds));
    // The phase is summed step by step rather than computed from the time, so a gliding frequency
    // bends the wave without a jump.
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // At most half a cycle per sample, which also means a single subtraction below is enough
        // to wrap the phase.
        const double dt = std::min(freq(static_cast<double>(i) / kRate) / kRate, 0.5);
        double v = 0;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle:
                v = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case Wave::Saw:
                // The saw drops from 1 to -1 at the wrap; subtracting the correction makes both
                // sides meet at 0.
                v = 2.0 * phase - 1.0 - blep(phase, dt);
                break;
            case Wave::Square: {
                v = phase < 0.5 ? 1.0 : -1.0;
                // The square has two steps: up at phase 0, and down at 0.5, found by shifting the
                // phase half a cycle and corrected with the opposite sign.
                v += blep(phase, dt);
                v -= blep(std::fmod(phase + 0.5, 1.0), dt);
                break;
            }
        }
        s[i] = static_cast<float>(v);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
    return s;
}

Signal tone(Wave wave, double seconds, double freq) {
    return tone(wave, seconds, [freq](double) { return freq; });
}

Signal noise(double seconds, std::uint32_t seed) {
    Random random(seed);
    Signal s(framesOf(seconds));
    for (float& v : s)
        v = random.next();
    return s;
}

Signal pluck(double freq, double seconds, double brightness, std::uint32_t seed) {
    // The loop holds one period in whole samples (440 Hz gives 109), and at least two so that each
    // sample has a neighbour to average with.
    const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / freq + 0.5));
    Random random(seed);
    std::vector<float> line(period);
    for (float& v : line)
        v = random.next();
    // A softer pluck starts from smoothed noise.
    const auto smooth = static_cast<float>(std::clamp(brightness, 0.05, 1.0));
    // Works upwards, since each value leans on its already smoothed neighbour; a brightness of 1
    // leaves the noise as it is.
    for (std::size_t i = 1; i < period; ++i)
        line[i] = line[i - 1] + (line[i] - line[i - 1]) * smooth;
    // The string keeps whatever offset it starts with: start it from none.
    float mean = 0;
    for (float v : line)
        mean += v;
    mean /= static_cast<float>(period);
    for (float& v : line)
        v -= mean;
    Signal s(framesOf(seconds));
    std::size_t at = 0;
    for (float& v : s) {
        const std::size_t next = (at + 1) % period;
        v = line[at];
        // Averaging with the sample due next wears down high partials fastest. The two weights add
        // up to 0.997, so low ones fade slowly too.
        line[at] = 0.4985f * (line[at] + line[next]);
        at = next;
    }
    return s;
}

void percussive(Signal& s, double attack, double decay) {
    // At least one sample of attack, so the division below is never by zero; the first sample is
    // always silent.
    const double a = std::max(attack, 1.0 / kRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double e = t < a ? t / a : std::exp(-(t - a) / decay);
        s[i] = static_cast<float>(s[i] * e);
    }
}

void adsr(Signal& s, double attack, double decay, double sustain, double release) {
    const double length = static_cast<double>(s.size()) / kRate;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double e = sustain;
        if (t < attack)
            e = t / attack;
        else if (t < attack + decay)
            e = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        // Scales whatever level has been reached, so a note too short for its attack and decay
        // still fades out. A release of zero never gets here, because t stays below the length.
        if (t > length - release) e *= std::max(0.0, (length - t) / release);
        s[i] = static_cast<float>(s[i] * e);
    }
}

void gain(Signal& s, double factor) {
    for (float& v : s)
        v = static_cast<float>(v * factor);
}

void lowPass(Signal& s, const std::function<double(double)>& cutoff) {
    double y = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        y += alpha(cutoff(static_cast<double>(i) / kRate)) * (s[i] - y);
        s[i] = static_cast<float>(y);
    }
}

// A fixed cutoff needs its coefficient only once, not for each sample as above.
void lowPass(Signal& s, double cutoff) {
    const double a = alpha(cutoff);
    double y = 0;
    for (float& v : s) {
        y += a * (v - y);
        v = static_cast<float>(y);
    }
}

void highPass(Signal& s, double cutoff) {
    const double a = alpha(cutoff);
    double low = 0;
    for (float& v : s) {
        low += a * (v - low);
        // What the low pass would keep is taken away, leaving the rest.
        v = static_cast<float>(v - low);
    }
}

void reverb(Signal& s, double wet, double tail, double roomSize) {
    const std::size_t dry = s.size();
    // The silence is added first, so the loop below runs on through it and records the ringing.
    s.resize(dry + framesOf(tail), 0.0f);
    // The clamp keeps feedback between 0.7 and 0.98, so the room always dies away; the default
    // size of 0.8 gives 0.924.
    const auto feedback = static_cast<float>(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0));
    // Unequal lengths, about 30 to 34 ms, keep the echoes from piling up on the same samples.
    std::array<Comb, 4> combs{Comb(1557, feedback), Comb(1617, feedback), Comb(1491, feedback),
                              Comb(1422, feedback)};
    std::array<AllPass, 2> passes{AllPass(225), AllPass(556)};
    // The combs run side by side on a quarter of the input each; the all-passes then run in turn
    // on their sum.
    for (float& v : s) {
        float sum = 0;
        for (Comb& c : combs)
            sum += c.step(v * 0.25f);
        for (AllPass& p : passes)
            sum = p.step(sum);
        v = static_cast<float>(v * (1.0 - wet) + sum * wet);
    }
}

void mixAt(Signal& into, const Signal& part, double at, double level) {
    const std::size_t from = framesOf(at);
    if (into.size() < from + part.size()) into.resize(from + part.size(), 0.0f);
    for (std::size_t i = 0; i < part.size(); ++i)
        into[from + i] += static_cast<float>(part[i] * level);
}

void foldLoop(Signal& s, double seconds) {
    const std::size_t length = framesOf(seconds);
    if (s.size() < length) s.resize(length, 0.0f);
    // The remainder wraps as often as needed: with a length of 10, samples 10 and 20 both land on
    // 0.
    for (std::size_t i = length; i < s.size(); ++i)
        s[i % length] += s[i];
    s.resize(length);
}

void normalise(Signal& s, double level) {
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    if (peak > 0) gain(s, level / peak);
}

void softEnd(Signal& s, double seconds) {
    const std::size_t n = std::min(framesOf(seconds), s.size());
    // Counts back from the end: over four samples the factors are 0.75, 0.5, 0.25 and 0.
    for (std::size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
}

std::vector<std::int16_t> toPcm(const Signal& s) {
    std::vector<std::int16_t> pcm(s.size());
    // Clamping first keeps the rounded value within 16 bits; full scale is 32767 either way, so
    // -32768 never occurs.
    for (std::size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

}  // namespace Pallix::Content::Synth
