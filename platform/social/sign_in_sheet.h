#pragma once
// The sign-in SDK's sheet over the app: a veil that takes every tap, and a bottom sheet with
// the account line and the sign-in ("ログイン") and cancel ("キャンセル") buttons. After
// sign-in it shows SigningInText for a moment, its buttons off, then reports; cancel reports
// at once. It destroys itself when it reports.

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
    static constexpr const char* SigningInText = "ログインしています…";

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
