/*
 * Sends a request on subscription and turns its end into stream signals. A request already done
 * after send() is delivered at once; otherwise a per-frame check waits for isDone() and then
 * delivers. An empty error text means one value and completion, any other text a
 * WebRequestException.
 */
#include "toolkit/network/web_request_stream.h"

#include <utility>

namespace Corvane::Runtime::Network {

namespace rx = platform::rx;

// Copies status and body out, so the exception does not need the request later; a request without
// a download handler gives an empty text.
WebRequestException::WebRequestException(const platform::net::WebRequest& request)
    : std::runtime_error(request.error()),
      statusCode_(request.responseCode()),
      text_(request.downloadHandler() ? request.downloadHandler()->text() : std::string()) {}

rx::Observable<WebRequestStream::Request> WebRequestStream::send(
    std::function<Request()> makeRequest) {
    return rx::create<Request>(
        [makeRequest = std::move(makeRequest)](rx::ObserverPtr<Request> observer) {
            Request request = makeRequest();
            request->send();
            auto deliver = [request, observer] {
                if (request->error().empty()) {
                    observer->onNext(request);
                    observer->onCompleted();
                } else {
                    observer->onError(std::make_exception_ptr(WebRequestException(*request)));
                }
            };
            if (request->isDone()) {  // answered without network
                deliver();
                return rx::Disposable{};
            }
            auto poll = std::make_shared<rx::Disposable>();
            *poll = rx::everyUpdate().subscribe([request, deliver, poll](std::int64_t) {
                if (!request->isDone()) return;
                // Polling ends before delivery, so no later frame can deliver again; the empty
                // Disposable left in *poll keeps a later disposal from stopping it twice.
                std::exchange(*poll, rx::Disposable{}).dispose();
                deliver();
            });
            return rx::Disposable::create([request, poll] {
                std::exchange(*poll, rx::Disposable{}).dispose();
                request->abort();
            });
        });
}

}  // namespace Corvane::Runtime::Network
