#pragma once
// The settings screen itself: its way back to the main menu. The rows are components of
// their own (sound_settings.h, account_settings.h, about_settings.h).

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"

namespace Pallix {

class SettingsUI : public platform::Component {
  public:
    platform::Handle<platform::ui::Button> back;  // set in the screen layout

  protected:
    void start() override;
};

}  // namespace Pallix
