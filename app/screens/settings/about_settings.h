#pragma once
// The settings' About rows: the app's version, the privacy policy page, and the licences of
// the libraries this build ships, on a panel of their own.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Pallix {

class AboutSettings : public platform::Component {
  public:
    // Set in the screen layout.
    platform::Handle<platform::ui::Text> Version;
    platform::Handle<platform::ui::Button> PrivacyPolicy;
    platform::Handle<platform::ui::Button> Licences;
    platform::Handle<platform::GameObject> LicencePanel;
    platform::Handle<platform::ui::Text> LicenceList;
    platform::Handle<platform::ui::Button> CloseLicences;

    // One line a library: "SDL 2.26.5 — zlib/libpng".
    static std::string licenceLines();

  protected:
    void start() override;
};

}  // namespace Pallix
