#pragma once
// What a server call brought back: the envelope of the answer (versions, result code, server
// time, session id, the endpoint's "Result") or, for a failed transport, its error text; and
// the HTTP headers either way. Built once per answer by SuccessResponse or ErrorResponse,
// then only read.

#include <optional>
#include <string>

#include "platform/json/date_time.h"
#include "platform/json/value.h"
#include "platform/json/version.h"
#include "toolkit/error_code.h"
#include "toolkit/network/header_map.h"

namespace Corvane::Runtime::Network {

class HttpResponse {
  public:
    virtual ~HttpResponse();

    const platform::json::Version& Version() const { return version_; }
    const platform::json::Version& SupportedVersion() const { return supportedVersion_; }
    Corvane::ErrorCode ResultCode() const { return resultCode_; }
    const platform::json::DateTime& ServerTime() const { return serverTime_; }
    // "" when the server sent null.
    const std::string& SessionId() const { return sessionId_; }
    // The endpoint's answer object; nullptr when the server sent null (or for an error).
    const platform::json::Object* Result() const { return result_ ? &*result_ : nullptr; }
    // The transport's error text; "" unless this is an ErrorResponse.
    const std::string& Error() const { return error_; }
    // Names in upper case, whatever case the transport used.
    const HeaderMap& Headers() const { return headers_; }

    virtual bool isError() const { return false; }

    // The headers "STATUS", "CACHE-CONTROL", "CONTENT-TYPE", "EXPIRES" and "CONTENT-LENGTH";
    // a missing one is a KeyNotFoundException (Corvane::Extensions).
    const std::string& Status() const;
    const std::string& CacheControl() const;
    const std::string& ContentType() const;
    const std::string& Expires() const;
    const std::string& ContentLength() const;

  protected:
    explicit HttpResponse(const HeaderMap& headers);

    platform::json::Version version_{0, 0};
    platform::json::Version supportedVersion_{0, 0};
    Corvane::ErrorCode resultCode_ = Corvane::ErrorCode::None;
    platform::json::DateTime serverTime_;
    std::string sessionId_;
    std::optional<platform::json::Object> result_;
    std::string error_;

  private:
    const std::string& header(const std::string& name) const;

    HeaderMap headers_;
};

}  // namespace Corvane::Runtime::Network
