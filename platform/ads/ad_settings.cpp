/*
 * Turns the settings asset, with the caller's overrides, into an AdSettings value. The JSON text
 * and the overrides go into one SettingsObject, and each field is then read from it with the
 * struct's own initial value as the fallback, so the defaults are written only in the header.
 */
#include "platform/ads/ad_settings.h"

#include "platform/engine/resources.h"
#include "platform/json/settings_object.h"

namespace platform::ads {

AdSettings AdSettings::load(const std::vector<std::string>& overrides) {
    // An asset that can't be loaded counts as an empty object, so overrides still apply.
    const std::string text = Resources::loadText("Services/RewardedVideo").value_or("{}");
    // A new setting needs its name in this list as well as a read below, because unknown names are
    // rejected.
    const json::SettingsObject s(
        "Rewarded video settings", text, overrides,
        {"ConnectDelaySeconds", "ConnectFails", "ConnectRetrySeconds", "ReconnectEverySeconds",
         "Placements", "RequestDelaySeconds", "FailNextRequests", "VideoFails", "PlayerClosesEarly",
         "CloseEarlyAfterSeconds", "PlayerClosesAtEnd", "Clip"});
    AdSettings a;
    a.connectDelaySeconds = s.number("ConnectDelaySeconds", a.connectDelaySeconds);
    a.connectFails = s.boolean("ConnectFails", a.connectFails);
    a.connectRetrySeconds = s.number("ConnectRetrySeconds", a.connectRetrySeconds, 0.001);
    a.reconnectEverySeconds = s.number("ReconnectEverySeconds", a.reconnectEverySeconds);
    a.placements = s.texts("Placements", a.placements);
    a.requestDelaySeconds = s.number("RequestDelaySeconds", a.requestDelaySeconds);
    a.failNextRequests = s.integer("FailNextRequests", a.failNextRequests);
    a.videoFails = s.boolean("VideoFails", a.videoFails);
    a.playerClosesEarly = s.boolean("PlayerClosesEarly", a.playerClosesEarly);
    a.closeEarlyAfterSeconds = s.number("CloseEarlyAfterSeconds", a.closeEarlyAfterSeconds);
    a.playerClosesAtEnd = s.boolean("PlayerClosesAtEnd", a.playerClosesAtEnd);
    a.clip = s.text("Clip", a.clip);
    return a;
}

}  // namespace platform::ads
