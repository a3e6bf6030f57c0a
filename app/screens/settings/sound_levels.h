#pragma once
// The player's sound settings as the settings rows read and change them: music and effects
// volume (0 to 1) and mute, as the mixer of the running engine applies and stores them.

namespace Pallix::SoundLevels {

float music();
void music(float volume);
float effects();
void effects(float volume);
bool muted();
void muted(bool muted);

}  // namespace Pallix::SoundLevels
