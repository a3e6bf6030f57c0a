#pragma once
// The settings' account rows: whether the account is linked to the platform sign-in and as
// whom, linking now (the first start's question, then a login that links) or unlinking (the
// consent set back: the next start asks again), and deleting the account after a warning
// and a second confirmation.

#include <exception>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Pallix {

class AccountSettings : public platform::Component {
  public:
    // Set in the screen layout.
    platform::Handle<platform::ui::Text> Status;
    platform::Handle<platform::ui::Button> Link;
    platform::Handle<platform::ui::Text> LinkLabel;
    platform::Handle<platform::ui::Image> LinkPlate;
    platform::Handle<platform::ui::Button> Delete;

  protected:
    void start() override;

  private:
    void refresh();
    void link();
    void askToUnlink();
    void askToDelete();
    void deleteAccount();
    // A failed call leaves everything as it was and says so.
    void onError(const std::exception_ptr& error);
};

}  // namespace Pallix
