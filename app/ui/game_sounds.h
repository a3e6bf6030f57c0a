#pragma once
// The game's sounds by what they mark, and the music of each screen: the files of
// StreamingAssets/Sound (made by tools/make_sounds), played through the engine's sound player.
// Timing is the caller's: a sound starts in the frame it is asked for.

#include <string>

#include "platform/engine/engine.h"

namespace Pallix::GameSounds {

inline constexpr const char* Tap = "Tap";
inline constexpr const char* CardFly = "CardFly";
inline constexpr const char* CardTurn = "CardTurn";
inline constexpr const char* NewCard = "NewCard";
inline constexpr const char* RareCard = "RareCard";  // the 11th and 12th card
inline constexpr const char* SecretCard = "SecretCard";
inline constexpr const char* Complete = "Complete";
inline constexpr const char* Reward = "Reward";
inline constexpr const char* MainMenuMusic = "Music_MainMenu";

// "Music_Thame_03" for theme 3; themes past 8 cycle through the eight loops.
std::string thameMusic(int thame);

void play(const char* effect);
// Fades over to `loop` (the one playing already goes on).
void playMusic(const std::string& loop);
// Decodes the loop ahead on the engine's workers, for a scene about to play it.
void prepareMusic(const std::string& loop);
// Lowers the music under a movie or a video with a sound of its own, and back.
void duckMusic(bool ducked);

// Every tap that clicks a button is heard.
void hearTaps(platform::Engine& engine);

}  // namespace Pallix::GameSounds
