/*
 * Passes each read and write straight to the sound player and keeps no copy, so there is no second
 * value to fall out of step.
 */
#include "app/screens/settings/sound_levels.h"

#include "platform/engine/engine.h"
#include "platform/media/sound_player.h"

namespace Pallix::SoundLevels {

namespace {

// Looked up on each call, so no reference is held beyond it.
platform::media::SoundPlayer& mixer() {
    return platform::Engine::current().service<platform::media::SoundPlayer>();
}

}  // namespace

float music() {
    return mixer().musicVolume();
}

void music(float volume) {
    mixer().setMusicVolume(volume);
}

float effects() {
    return mixer().effectsVolume();
}

void effects(float volume) {
    mixer().setEffectsVolume(volume);
}

bool muted() {
    return mixer().muted();
}

void muted(bool value) {
    mixer().setMuted(value);
}

}  // namespace Pallix::SoundLevels
