/*
 * Ties two sliders and the mute button to SoundLevels. Each change is written there first, then
 * show() redraws all the rows from what it reads back.
 */
#include "app/screens/settings/sound_settings.h"

#include <cmath>
#include <string>

#include "app/screens/settings/settings_texts.h"
#include "app/screens/settings/sound_levels.h"

namespace Pallix {

std::string SoundSettings::percent(float volume) {
    // Rounds to the nearest whole number, where the cast alone would cut off: 0.556 gives 56%, not
    // 55%.
    return std::to_string(static_cast<int>(std::lround(volume * 100))) + "%";
}

void SoundSettings::start() {
    // Runs before the subscriptions, so this first setting of the sliders reaches none of the
    // handlers below.
    show();
    MusicVolume->onValueChanged()
        .subscribe([this](float volume) {
            SoundLevels::music(volume);
            show();
        })
        .addTo(*this);
    EffectsVolume->onValueChanged()
        .subscribe([this](float volume) {
            SoundLevels::effects(volume);
            show();
        })
        .addTo(*this);
    Mute->onClick()
        .subscribe([this](const platform::rx::Unit&) {
            SoundLevels::muted(!SoundLevels::muted());
            show();
        })
        .addTo(*this);
}

void SoundSettings::show() {
    // Equal values publish nothing, so this never loops back through the subscriptions.
    MusicVolume->setValue(SoundLevels::music());
    EffectsVolume->setValue(SoundLevels::effects());
    MusicValue->text = percent(SoundLevels::music());
    EffectsValue->text = percent(SoundLevels::effects());
    MuteLabel->text = SoundLevels::muted() ? SettingsTexts::MuteOn : SettingsTexts::MuteOff;
}

}  // namespace Pallix
