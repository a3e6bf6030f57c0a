#include "toolkit/network/http_request.h"

#include "platform/engine/log.h"
#include "platform/json/writer.h"
#include "toolkit/cryptography/cipher.h"
#include "toolkit/network/session_id_mask.h"

namespace Corvane::Runtime::Network {

HttpRequest::HttpRequest(const std::string& url, const platform::json::Version& appVersion)
    : url_(url + "?AppVersion=" + appVersion.toString()),
      headers_{{"Content-Type", std::string(WebForm::kContentType)}},
      body_{{"AppVersion", appVersion}} {
    platform::Log::info("[HttpRequest] URL: " + url_);
}

HttpRequest::~HttpRequest() = default;

std::string HttpRequest::BodyJson() const {
    return platform::json::write(body_);
}

WebForm HttpRequest::Form() const {
    const std::string json = BodyJson();
    // The masked copy costs a second write; skip it while the log is off (release builds).
    if (platform::Log::enabled())
        platform::Log::info("[WebAPI::Form] JSON: " +
                            platform::json::write(WithMaskedSessionId(body_)));
    std::string text = Cryptography::Cipher::StaticContext().encrypto(json);
    platform::Log::info("[WebAPI::Form] Send Text: " + std::to_string(text.size()) + " characters");
    WebForm form;
    form.AddField("param", std::move(text));
    return form;
}

}  // namespace Corvane::Runtime::Network
