#pragma once
// The failure of a web request as a stream error: what the request reported when it failed.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/web_request.h"

namespace Pallix {

enum class HttpStatusCode : std::int32_t {};

class WebRequestErrorException : public std::exception {
  public:
    explicit WebRequestErrorException(std::shared_ptr<platform::net::WebRequest> request);

    const std::string& RawErrorMessage() const { return rawErrorMessage_; }
    // True exactly when the request reports a status code other than 0.
    bool HasResponse() const { return hasResponse_; }
    // The response body as text (of an error status, its first bytes only); none when the
    // download handler offers no text.
    const std::optional<std::string>& Text() const { return text_; }
    HttpStatusCode StatusCode() const { return statusCode_; }
    const platform::net::ResponseHeaders& ResponseHeaders() const { return responseHeaders_; }
    const std::shared_ptr<platform::net::WebRequest>& Request() const { return request_; }

    // The error text, then one space and the start of the body when there is one (at most a
    // few hundred bytes, with the whole body's length when it is longer).
    std::string ToString() const;
    const char* what() const noexcept override { return text_form_.c_str(); }

  private:
    std::string rawErrorMessage_;
    bool hasResponse_ = false;
    std::optional<std::string> text_;
    std::uint64_t bodyBytes_ = 0;  // the whole body's
    bool bodyCut_ = false;         // and more than that came, unread
    HttpStatusCode statusCode_{};
    platform::net::ResponseHeaders responseHeaders_;
    std::shared_ptr<platform::net::WebRequest> request_;
    std::string text_form_;
};

}  // namespace Pallix
