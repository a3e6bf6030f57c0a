#pragma once
// The sign-in SDK's sheet over the app: a veil that takes every tap, and a panel with the
// account line and the "Sign in" and "Cancel" buttons. After Sign in it shows "Signing in..."
// for a moment, then reports; Cancel reports at once. It destroys itself when it reports.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/rx/composite_disposable.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace platform::social {

class SignInSheet : public Component {
  public:
    enum class Choice { SignIn, Cancel };

    static SignInSheet& open(Engine& engine, const std::string& accountName, double signInSeconds,
                             std::function<void(Choice)> chosen);

    Handle<ui::Button> SignIn;
    Handle<ui::Button> Cancel;
    Handle<ui::Text> Status;

  protected:
    void onDestroy() override { subscriptions_.dispose(); }

  private:
    void choose(Choice choice);

    std::function<void(Choice)> chosen_;
    double signInSeconds_ = 0;
    bool chose_ = false;
    rx::CompositeDisposable subscriptions_;
};

}  // namespace platform::social
