#include "app/content/web_request_error_exception.h"

#include <algorithm>

#include "platform/json/utf8.h"

namespace Pallix {

WebRequestErrorException::WebRequestErrorException(
    std::shared_ptr<platform::net::WebRequest> request)
    : request_(std::move(request)) {
    if (request_) {
        rawErrorMessage_ = request_->error();
        responseHeaders_ = request_->responseHeaders();
        statusCode_ = static_cast<HttpStatusCode>(request_->responseCode());
        if (auto* handler = request_->downloadHandler(); handler && handler->offersText()) {
            text_ = handler->text();
            bodyBytes_ = request_->bodyBytes();
            bodyCut_ = request_->bodyCut() && bodyBytes_ == request_->receivedBytes();
        }
        hasResponse_ = request_->responseCode() != 0;
    }
    text_form_ = ToString();
}

std::string WebRequestErrorException::ToString() const {
    // The body may be anything the peer sent, and the request kept its start only: the text
    // quotes that and says how long the body was.
    if (!text_ || text_->empty()) return rawErrorMessage_;
    return rawErrorMessage_ + " " +
           platform::json::excerptOfStart(
               *text_, std::max<std::uint64_t>(bodyBytes_, text_->size()), bodyCut_);
}

}  // namespace Pallix
