#pragma once
// Shows the app version as "ver.1.2.4.0" when it starts.
#include "toolkit/ui/ui_component.h"

namespace Pallix {

class VersionText : public Corvane::Runtime::UI::UIText {
  protected:
    void start() override;
};

}  // namespace Pallix
