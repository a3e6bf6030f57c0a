/*
 * Builds the sign-in settings from a JSON asset and a list of overrides, key by key.
 */
#include "platform/social/sign_in_settings.h"

#include "platform/engine/resources.h"
#include "platform/json/settings_object.h"

namespace platform::social {

SignInSettings SignInSettings::load(const std::vector<std::string>& overrides) {
    // A missing asset reads as an empty object, leaving the defaults and the overrides.
    const std::string text = Resources::loadText("Services/GameSignIn").value_or("{}");
    // A new setting needs its key in this list as well as a read below.
    const json::SettingsObject s(
        "Sign-in settings", text, overrides,
        {"SignInFails", "Unattended", "UnattendedDelaySeconds", "StartSignedIn", "SignInSeconds"});
    SignInSettings a;
    a.signInFails = s.boolean("SignInFails", a.signInFails);
    a.unattended = s.boolean("Unattended", a.unattended);
    a.unattendedDelaySeconds = s.number("UnattendedDelaySeconds", a.unattendedDelaySeconds);
    a.startSignedIn = s.boolean("StartSignedIn", a.startSignedIn);
    a.signInSeconds = s.number("SignInSeconds", a.signInSeconds);
    return a;
}

}  // namespace platform::social
