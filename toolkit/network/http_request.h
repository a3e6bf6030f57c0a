#pragma once
// The outgoing half of every server call: the endpoint address with the client version in
// its query, the form header, and the JSON body that travels enciphered as the form field
// "param". Endpoint records derive from it and fill "SessionId" and "Data" into Body.

#include <string>
#include <utility>

#include "platform/json/value.h"
#include "platform/json/version.h"
#include "toolkit/network/header_map.h"
#include "toolkit/network/web_form.h"

namespace Corvane::Runtime::Network {

class HttpRequest {
  public:
    // `url` is the endpoint address without a query; `appVersion` the client's version,
    // sent as its text form ("1.2.4.0") both in the query and as the body's "AppVersion".
    // Logs "[HttpRequest] URL: " and the final address.
    HttpRequest(const std::string& url, const platform::json::Version& appVersion);
    virtual ~HttpRequest();

    const std::string& Url() const { return url_; }
    void Url(std::string url) { url_ = std::move(url); }
    const HeaderMap& Headers() const { return headers_; }
    void Headers(HeaderMap headers) { headers_ = std::move(headers); }
    // Insertion-ordered, as the members reach the server.
    const platform::json::Object& Body() const { return body_; }
    platform::json::Object& Body() { return body_; }
    void Body(platform::json::Object body) { body_ = std::move(body); }

    // Body as JSON text in the writer's fixed layout. A record whose body has a fixed shape
    // may write it its own, faster way, to the same bytes.
    virtual std::string BodyJson() const;

    // Writes Body as JSON (BodyJson) and enciphers it with the shared cipher, anew on every read,
    // into a form with the one field "param". Logs "[WebAPI::Form] JSON: " with the body (session
    // id masked) and "[WebAPI::Form] Send Text: " with the length of the enciphered text,
    // which carries the session id.
    WebForm Form() const;

  private:
    std::string url_;
    HeaderMap headers_;
    platform::json::Object body_;
};

}  // namespace Corvane::Runtime::Network
