#include "tools/content/game_sounds.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/media/wav_file.h"
#include "tools/content/parallel.h"

namespace Pallix::Content {
namespace {

using namespace Synth;

// A bell: a sine with two inharmonic partials, ringing away.
Signal bell(double midi, double seconds, double decay) {
    const double f = hertz(midi);
    Signal s = tone(Wave::Sine, seconds, f);
    mixAt(s, tone(Wave::Sine, seconds, f * 2.76), 0, 0.35);
    mixAt(s, tone(Wave::Sine, seconds, f * 5.40), 0, 0.12);
    percussive(s, 0.002, decay);
    return s;
}

// A soft brass voice: a saw whose brightness follows its loudness, with a slow vibrato.
Signal brass(double midi, double seconds) {
    const double f = hertz(midi);
    Signal s = tone(Wave::Saw, seconds, [f](double t) {
        return f * (1.0 + 0.004 * std::sin(6.283185307179586 * 5.0 * t) * std::min(t * 2, 1.0));
    });
    lowPass(s, [seconds](double t) {
        const double rise = std::min(t / 0.06, 1.0);
        return 700.0 + 2600.0 * rise * std::exp(-t / (seconds * 0.8));
    });
    adsr(s, 0.03, 0.15, 0.75, 0.25);
    return s;
}

Signal tap() {
    Signal s =
        tone(Wave::Sine, 0.09, [](double t) { return 700.0 + 500.0 * std::exp(-t / 0.012); });
    Signal click = noise(0.01, 11);
    highPass(click, 2500);
    mixAt(s, click, 0, 0.25);
    percussive(s, 0.0008, 0.018);
    lowPass(s, 7000);
    return s;
}

Signal cardFly() {
    Signal s = noise(0.42, 23);
    lowPass(s, [](double t) {
        return 700.0 + 3800.0 * std::sin(3.14159265 * std::min(t / 0.42, 1.0));
    });
    highPass(s, 350);
    adsr(s, 0.14, 0.1, 0.8, 0.2);
    return s;
}

Signal cardTurn() {
    Signal swish = noise(0.08, 37);
    highPass(swish, 1800);
    lowPass(swish, 9000);
    percussive(swish, 0.001, 0.022);
    Signal tock =
        tone(Wave::Sine, 0.12, [](double t) { return 420.0 + 260.0 * std::exp(-t / 0.01); });
    percussive(tock, 0.0005, 0.03);
    Signal s;
    mixAt(s, swish, 0, 0.8);
    mixAt(s, tock, 0, 0.9);
    return s;
}

Signal newCard() {
    Signal s;
    mixAt(s, bell(88, 0.9, 0.25), 0.0, 0.7);   // E6
    mixAt(s, bell(95, 1.0, 0.35), 0.07, 0.8);  // B6
    reverb(s, 0.28, 0.6, 0.6);
    return s;
}

// The 11th and 12th card: a glide up an octave and a half to a bright ring.
Signal rareCard() {
    const double seconds = 0.75;
    auto glide = [seconds](double t) {
        const double x = std::min(t / seconds, 1.0);
        return hertz(60.0 + 24.0 * (1.0 - std::pow(1.0 - x, 2.0)));
    };
    Signal s = tone(Wave::Saw, seconds, glide);
    mixAt(s, tone(Wave::Triangle, seconds, [glide](double t) { return glide(t) * 1.005; }), 0, 0.8);
    lowPass(s, [seconds](double t) { return 600.0 + 5200.0 * std::min(t / seconds, 1.0); });
    adsr(s, 0.05, 0.1, 0.9, 0.15);
    gain(s, 0.5);
    mixAt(s, bell(96, 1.0, 0.3), seconds - 0.05, 0.6);     // C7
    mixAt(s, bell(100, 0.9, 0.25), seconds + 0.06, 0.45);  // E7
    reverb(s, 0.3, 0.8, 0.7);
    return s;
}

// The secret card: a longer, lower rise of two voices and a run of bells at its top.
Signal secretCard() {
    const double seconds = 1.2;
    auto glide = [seconds](double t) {
        const double x = std::min(t / seconds, 1.0);
        return hertz(48.0 + 36.0 * x * x * (3.0 - 2.0 * x));
    };
    Signal s = tone(Wave::Saw, seconds, glide);
    mixAt(s, tone(Wave::Saw, seconds, [glide](double t) { return glide(t) * 1.008; }), 0, 0.9);
    mixAt(s, tone(Wave::Square, seconds, [glide](double t) { return glide(t) * 0.5; }), 0, 0.3);
    lowPass(s, [seconds](double t) {
        return 400.0 + 6000.0 * std::pow(std::min(t / seconds, 1.0), 1.5);
    });
    adsr(s, 0.1, 0.1, 0.9, 0.2);
    gain(s, 0.45);
    const std::array<double, 5> run{84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
    for (std::size_t i = 0; i < run.size(); ++i)
        mixAt(s, bell(run[i], 1.2, 0.4), seconds - 0.1 + 0.07 * static_cast<double>(i), 0.5);
    reverb(s, 0.35, 1.2, 0.85);
    return s;
}

// A complete theme: three quick notes up to a held major chord, over a soft drum.
Signal fanfare() {
    Signal s;
    const std::array<double, 3> pickup{67, 72, 76};  // G4 C5 E5
    for (std::size_t i = 0; i < pickup.size(); ++i)
        mixAt(s, brass(pickup[i], 0.16), 0.13 * static_cast<double>(i), 0.5);
    for (double note : {72.0, 76.0, 79.0, 84.0})  // C major, held
        mixAt(s, brass(note, 1.6), 0.42, 0.32);
    Signal drum = tone(Wave::Sine, 1.0, [](double t) { return 55.0 + 50.0 * std::exp(-t / 0.05); });
    percussive(drum, 0.002, 0.35);
    mixAt(s, drum, 0.42, 0.8);
    mixAt(s, bell(96, 1.4, 0.5), 0.42, 0.25);
    reverb(s, 0.3, 1.2, 0.8);
    return s;
}

// The video's reward: two bright coin tings and a sparkle.
Signal reward() {
    Signal s;
    Signal first = tone(Wave::Square, 0.09, hertz(83));  // B5
    percussive(first, 0.001, 0.05);
    Signal second = tone(Wave::Square, 0.5, hertz(88));  // E6
    percussive(second, 0.001, 0.16);
    mixAt(s, first, 0, 0.35);
    mixAt(s, second, 0.08, 0.35);
    lowPass(s, 6000);
    mixAt(s, bell(100, 0.8, 0.25), 0.2, 0.3);
    mixAt(s, bell(103, 0.7, 0.2), 0.28, 0.25);
    reverb(s, 0.25, 0.6, 0.6);
    return s;
}

// ---- music ---------------------------------------------------------------------------------

struct MusicStyle {
    double bpm;
    int key;                               // the MIDI note of the tonic near middle C
    std::array<std::vector<int>, 4> bars;  // chord tones of each bar, in semitones over the key
    double brightness;                     // of the plucked arpeggio
    std::array<int, 8> pattern;            // which chord tone each eighth plays; -1 rests
    std::uint32_t seed;
};

const MusicStyle& musicStyle(const std::string& name) {
    static const std::array<std::pair<std::string, MusicStyle>, 9> styles{{
        {"Music_MainMenu",
         {84,
          60,
          {{{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}}},
          0.5,
          {0, 2, 1, 3, 2, 1, 3, 4},
          101}},
        {"Music_Thame_01",  // sky: open and bright
         {88,
          62,
          {{{0, 4, 7, 14}, {5, 9, 12}, {9, 12, 16}, {7, 11, 14}}},
          0.7,
          {0, 1, 2, 4, 3, 2, 4, 5},
          201}},
        {"Music_Thame_02",  // sea: slow, wide major sevenths
         {72,
          57,
          {{{0, 4, 7, 11}, {5, 9, 12, 16}, {0, 4, 7, 11}, {5, 9, 12, 16}}},
          0.35,
          {0, -1, 2, 1, 3, -1, 2, 1},
          301}},
        {"Music_Thame_03",  // forest: a gentle minor with its flat seventh
         {76,
          62,
          {{{0, 3, 7}, {5, 9, 12}, {0, 3, 7, 10}, {-2, 2, 5}}},
          0.45,
          {0, 2, 1, 2, 3, 2, 1, -1},
          401}},
        {"Music_Thame_04",  // city lights: sevenths round the circle
         {90,
          61,
          {{{2, 5, 9, 12}, {7, 11, 14, 17}, {0, 4, 7, 11}, {9, 12, 16, 19}}},
          0.55,
          {0, 3, 2, -1, 1, 3, 2, 4},
          501}},
        {"Music_Thame_05",  // flower garden: light and quick
         {96,
          65,
          {{{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}}},
          0.8,
          {0, 2, 4, 2, 1, 3, 5, 3},
          601}},
        {"Music_Thame_06",  // starlit voyage: slow suspended chords
         {66,
          58,
          {{{0, 2, 7}, {-2, 0, 5}, {5, 7, 12}, {7, 12, 14}}},
          0.3,
          {0, -1, 3, -1, 2, -1, 4, 1},
          701}},
        {"Music_Thame_07",  // shapes in rhythm: bouncing on the beat
         {100,
          64,
          {{{0, 4, 7}, {9, 12, 16}, {2, 5, 9}, {7, 11, 14}}},
          0.75,
          {0, 0, 2, 1, 3, 3, 2, 1},
          801}},
        {"Music_Thame_08",  // four seasons: pentatonic colours
         {80,
          63,
          {{{0, 4, 7, 14}, {9, 12, 16, 21}, {5, 9, 14}, {0, 7, 14}}},
          0.5,
          {0, 2, 3, 1, 4, 2, 3, -1},
          901}},
    }};
    for (const auto& [styleName, style] : styles)
        if (styleName == name) return style;
    throw std::invalid_argument("no music named " + name);
}

// Eight bars (the four chords twice): a soft pad, a plucked bass on beats one and three, and
// a plucked arpeggio in eighths, in one room, folded into a seamless loop.
Signal music(const MusicStyle& style) {
    const double beat = 60.0 / style.bpm;
    const double bar = 4 * beat;
    const int bars = 8;
    Signal s;
    std::uint32_t seed = style.seed;
    for (int b = 0; b < bars; ++b) {
        const auto& chord = style.bars[static_cast<std::size_t>(b % 4)];
        const double start = b * bar;
        for (int tone : chord) {
            const double midi = style.key + tone;
            for (double detune : {-0.07, 0.07}) {
                Signal pad = Synth::tone(Wave::Triangle, bar + 0.5, hertz(midi + detune));
                adsr(pad, 0.5, 0.6, 0.7, 0.6);
                lowPass(pad, 1500);
                mixAt(s, pad, start, 0.06);
            }
        }
        for (int half = 0; half < 2; ++half) {
            Signal bass = pluck(hertz(style.key - 24 + chord[0]), 2 * beat, 0.25, ++seed);
            lowPass(bass, 900);
            mixAt(s, bass, start + 2 * beat * half, 0.45);
        }
        std::vector<int> tones(chord.begin(), chord.end());
        for (int t : chord)
            tones.push_back(t + 12);
        for (int e = 0; e < 8; ++e) {
            // The second time round the pattern runs backwards, for a little variety.
            const int step = b < 4 ? e : 7 - e;
            const int pick = style.pattern[static_cast<std::size_t>(step)];
            if (pick < 0) continue;
            const int tone = tones[static_cast<std::size_t>(pick) % tones.size()];
            Signal note = pluck(hertz(style.key + 12 + tone), 1.4, style.brightness, ++seed);
            percussive(note, 0.003, 0.45);
            lowPass(note, 2500 + 3000 * style.brightness);  // soft, not glassy
            mixAt(s, note, start + e * beat / 2, e % 2 ? 0.16 : 0.22);
        }
    }
    reverb(s, 0.32, 2.5, 0.85);
    highPass(s, 25);  // no offset, no rumble
    foldLoop(s, bars * bar);
    return s;
}

}  // namespace

const std::vector<GameSound>& gameSounds() {
    static const std::vector<GameSound> sounds = [] {
        std::vector<GameSound> list{{"Tap"},      {"CardFly"},  {"CardTurn"},
                                    {"NewCard"},  {"RareCard"}, {"SecretCard"},
                                    {"Complete"}, {"Reward"},   {"Music_MainMenu", true}};
        for (int thame = 1; thame <= 8; ++thame)
            list.push_back({"Music_Thame_0" + std::to_string(thame), true});
        return list;
    }();
    return sounds;
}

Signal makeGameSound(const std::string& name) {
    struct Effect {
        const char* name;
        Signal (*make)();
        double level;  // peak, of full scale
    };
    static const std::array<Effect, 8> effects{{{"Tap", tap, 0.5},
                                                {"CardFly", cardFly, 0.4},
                                                {"CardTurn", cardTurn, 0.6},
                                                {"NewCard", newCard, 0.55},
                                                {"RareCard", rareCard, 0.6},
                                                {"SecretCard", secretCard, 0.7},
                                                {"Complete", fanfare, 0.75},
                                                {"Reward", reward, 0.55}}};
    for (const Effect& effect : effects) {
        if (name != effect.name) continue;
        Signal s = effect.make();
        normalise(s, effect.level);
        softEnd(s, 0.01);
        return s;
    }
    Signal loop = music(musicStyle(name));
    normalise(loop, 0.6);
    return loop;
}

std::vector<std::filesystem::path> writeGameSounds(const std::filesystem::path& dir,
                                                   unsigned workers) {
    std::filesystem::create_directories(dir);
    const auto& sounds = gameSounds();
    std::vector<std::filesystem::path> files(sounds.size());
    runParallel(sounds.size(), workers, [&](std::size_t i) {
        const auto& sound = sounds[i];
        const platform::media::AudioClip clip(sound.name, kRate, 1,
                                              toPcm(makeGameSound(sound.name)));
        const auto file = dir / (sound.name + ".wav");
        const auto staged = dir / (sound.name + ".wav.part");
        platform::media::writeWav(staged, clip);
        std::filesystem::rename(staged, file);
        files[i] = file;
    });
    return files;
}

}  // namespace Pallix::Content
