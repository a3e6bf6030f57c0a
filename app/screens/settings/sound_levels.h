#pragma once
// The player's sound settings as the settings rows read and change them: music and effects
// volume (0 to 1) and mute, kept in the preference store under the mixer's keys.

namespace Pallix::SoundLevels {

inline constexpr const char* MusicVolumeKey = "MusicVolume";
inline constexpr const char* EffectsVolumeKey = "EffectsVolume";
inline constexpr const char* MutedKey = "SoundMuted";
inline constexpr float DefaultMusicVolume = 0.6f;
inline constexpr float DefaultEffectsVolume = 0.8f;

float music();
void music(float volume);
float effects();
void effects(float volume);
bool muted();
void muted(bool muted);

}  // namespace Pallix::SoundLevels
