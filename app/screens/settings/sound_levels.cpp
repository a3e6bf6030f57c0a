#include "app/screens/settings/sound_levels.h"

#include <algorithm>

#include "toolkit/preferences.h"

namespace Pallix::SoundLevels {

using Corvane::Runtime::Preferences;

float music() {
    return std::clamp(Preferences::GetFloat(MusicVolumeKey, DefaultMusicVolume), 0.0f, 1.0f);
}

void music(float volume) {
    Preferences::SetFloat(MusicVolumeKey, std::clamp(volume, 0.0f, 1.0f));
}

float effects() {
    return std::clamp(Preferences::GetFloat(EffectsVolumeKey, DefaultEffectsVolume), 0.0f, 1.0f);
}

void effects(float volume) {
    Preferences::SetFloat(EffectsVolumeKey, std::clamp(volume, 0.0f, 1.0f));
}

bool muted() {
    return Preferences::GetBool(MutedKey, false);
}

void muted(bool value) {
    Preferences::SetBool(MutedKey, value);
}

}  // namespace Pallix::SoundLevels
