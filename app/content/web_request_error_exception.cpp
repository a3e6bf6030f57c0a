#include "app/content/web_request_error_exception.h"

#include "platform/json/utf8.h"

namespace Pallix {

WebRequestErrorException::WebRequestErrorException(
    std::shared_ptr<platform::net::WebRequest> request)
    : request_(std::move(request)) {
    if (request_) {
        rawErrorMessage_ = request_->error();
        responseHeaders_ = request_->responseHeaders();
        statusCode_ = static_cast<HttpStatusCode>(request_->responseCode());
        if (auto* handler = request_->downloadHandler(); handler && handler->offersText())
            text_ = handler->text();
        hasResponse_ = request_->responseCode() != 0;
    }
    text_form_ = ToString();
}

std::string WebRequestErrorException::ToString() const {
    // The body may be anything the peer sent, up to the transfer's limit: the text quotes the
    // start of it only.
    if (!text_ || text_->empty()) return rawErrorMessage_;
    return rawErrorMessage_ + " " + platform::json::excerpt(*text_);
}

}  // namespace Pallix
