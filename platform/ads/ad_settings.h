#pragma once
// The settings of the rewarded-video stand-in, from the settings asset "Services/RewardedVideo"
// with "Key=Value" overrides laid over it (the command line fills commandLineOverrides()).
// A setting that is unknown or of the wrong kind is std::invalid_argument.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/settings_object.h"

namespace platform::ads {

struct AdSettings : json::OverridableSettings<AdSettings> {
    double connectDelaySeconds = 1;  // from the SDK's start to its connect event
    bool connectFails = false;       // the connect event is a failure (tried again later)
    double connectRetrySeconds = 30;
    double reconnectEverySeconds = 0;  // > 0: drops and re-makes its connection this often
    std::vector<std::string> placements{"Draw"};  // the names createPlacement knows
    double requestDelaySeconds = 2;               // from requestContent to its outcome
    std::int64_t failNextRequests = 0;            // that many requests fail, then they work
    bool videoFails = false;                      // showContent ends in a video error
    bool playerClosesEarly = false;  // unattended: the sheet closes itself before the end
    double closeEarlyAfterSeconds = 1;
    bool playerClosesAtEnd = false;       // unattended: the sheet closes itself at the end
    std::string clip = "Ads/reward.mp4";  // below the streaming assets

    using OverridableSettings::load;
    static AdSettings load(const std::vector<std::string>& overrides);
};

}  // namespace platform::ads
