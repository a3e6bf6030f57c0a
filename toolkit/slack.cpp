/*
 * Builds the form post anew for each subscription, hands it to WebRequestStream, and maps the
 * finished request to its body text.
 */
#include "toolkit/slack.h"

#include <utility>

#include "platform/net/web_request.h"
#include "toolkit/network/web_request_stream.h"

namespace Corvane::Runtime {

platform::rx::Observable<std::string> Slack::post(std::string token, std::string channel,
                                                  std::string text) {
    using Network::WebRequestStream;
    return WebRequestStream::send([token = std::move(token), channel = std::move(channel),
                                   text = std::move(text)] {
               // BaseUrl is read here, at subscription, not when post is called.
               return platform::net::WebRequest::post(
                   BaseUrl + "chat.postMessage",
                   {{"token", token}, {"channel", channel}, {"text", text}, {"link_names", "1"}});
           })
        .select([](const WebRequestStream::Request& request) {
            // A refusal in the body, such as "ok":false, is passed on as an ordinary value; only
            // the request's own error fails the stream.
            return request->downloadHandler()->text();
        });
}

}  // namespace Corvane::Runtime
