#pragma once
// The game's sounds, each made from its own recipe (sound_synth.h): the effects of a tap and
// of a draw, the fanfare of a complete theme, the reward of the video, and a music loop for
// the main menu and for each theme. Written as 48 kHz mono WAVE files named as the app plays
// them ("CardTurn.wav", "Music_Thame_03.wav").

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/sound_synth.h"

namespace Pallix::Content {

struct GameSound {
    std::string name;
    bool music = false;  // a seamless loop
};

// Every sound, effects first.
const std::vector<GameSound>& gameSounds();
// The samples of the named sound. Throws std::invalid_argument for a name not in the list.
Synth::Signal makeGameSound(const std::string& name);
// Writes every sound as <dir>/<name>.wav, each first under a temporary name; returns the
// files written. A failure throws; files already written stay.
std::vector<std::filesystem::path> writeGameSounds(const std::filesystem::path& dir,
                                                   unsigned workers);

}  // namespace Pallix::Content
