#pragma once
// The settings' sound rows: music and effects volume and mute. They show the mixer's settings
// when the screen starts and hand every change to it at once; it keeps them in the preference
// store, so that they hold across runs.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace Pallix {

class SoundSettings : public platform::Component {
  public:
    // Set in the screen layout.
    platform::Handle<platform::ui::Slider> MusicVolume;
    platform::Handle<platform::ui::Text> MusicValue;
    platform::Handle<platform::ui::Slider> EffectsVolume;
    platform::Handle<platform::ui::Text> EffectsValue;
    platform::Handle<platform::ui::Button> Mute;
    platform::Handle<platform::ui::Text> MuteLabel;

    // "60%": a level as the rows show it.
    static std::string percent(float volume);

  protected:
    void start() override;

  private:
    void show();
};

}  // namespace Pallix
