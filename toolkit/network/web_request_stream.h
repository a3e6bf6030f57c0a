#pragma once
// A web request as a cold stream for the toolkit's own clients: subscribing makes and sends
// one request, the stream checks it once per frame, then delivers the finished request and
// completes, or fails with WebRequestException. Disposing aborts the transfer.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/net/web_request.h"
#include "platform/rx/rx.h"

namespace Corvane::Runtime::Network {

// A request that ended with an error text: a transport failure or an HTTP error status.
class WebRequestException : public std::runtime_error {
  public:
    explicit WebRequestException(const platform::net::WebRequest& request);
    long StatusCode() const { return statusCode_; }
    const std::string& Text() const { return text_; }  // the response body as UTF-8

  private:
    long statusCode_;
    std::string text_;
};

struct WebRequestStream {
    WebRequestStream() = delete;
    using Request = std::shared_ptr<platform::net::WebRequest>;

    // `makeRequest` runs at each subscription; what it throws is the stream's error.
    static platform::rx::Observable<Request> send(std::function<Request()> makeRequest);
};

}  // namespace Corvane::Runtime::Network
