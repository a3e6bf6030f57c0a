#pragma once
// Posts a text message to a Slack channel through the Web API method chat.postMessage. The
// token and the channel come from the caller; nothing keeps them.
//
//   Slack::post(token, "#builds", "done").subscribe([](const std::string& answer) { ... });

#include <string>

#include "platform/rx/rx.h"

namespace Corvane::Runtime {

class Slack {
  public:
    Slack() = delete;

    static constexpr const char* kPublicBaseUrl = "https://slack.com/api/";
    // Where the Web API methods live, ending in "/"; tools may aim it elsewhere.
    static inline std::string BaseUrl = kPublicBaseUrl;

    // On subscription posts the form token, channel, text and link_names=1; then the answer
    // text once, and completion. A failed request fails with
    // Corvane::Runtime::Network::WebRequestException.
    static platform::rx::Observable<std::string> post(std::string token, std::string channel,
                                                      std::string text);
};

}  // namespace Corvane::Runtime
