#pragma once
// The settings of the sign-in stand-in, from the settings asset "Services/GameSignIn" with
// "Key=Value" overrides laid over it (the command line fills commandLineOverrides()).
// A setting that is unknown or of the wrong kind is std::invalid_argument.

#include <string>
#include <vector>

#include "platform/json/settings_object.h"

namespace platform::social {

struct SignInSettings : json::OverridableSettings<SignInSettings> {
    bool signInFails = false;  // the sign-in ends in a failure
    bool unattended = false;   // no sheet: the sign-in succeeds (or fails) on its own
    double unattendedDelaySeconds = 1;
    bool startSignedIn = false;  // the SDK starts as if signed in before
    double signInSeconds = 0.5;  // the sheet's "signing in" after its sign-in button

    using OverridableSettings::load;
    static SignInSettings load(const std::vector<std::string>& overrides);
};

}  // namespace platform::social
