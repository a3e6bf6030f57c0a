#pragma once
// Web requests as streams. Each operation returns a cold stream: subscribing creates and sends
// one request (or sends the given one), steps a routine once per frame until the transfer is
// over, then delivers one value and completes, or fails with WebRequestErrorException.
// Disposing the subscription aborts the transfer; nothing is delivered after.
//
//   ObservableWebRequest::Get(url).subscribe([](const std::string& body) { ... });

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/content/web_request_error_exception.h"
#include "platform/engine/routine.h"
#include "platform/net/asset_bundle.h"
#include "platform/net/hash128.h"
#include "platform/net/web_request.h"
#include "platform/rx/routine_stepper.h"
#include "platform/rx/rx.h"

namespace Pallix {

class ObservableWebRequest {
  public:
    using Request = std::shared_ptr<platform::net::WebRequest>;
    using Bytes = std::vector<std::uint8_t>;
    using Bundle = std::shared_ptr<platform::net::AssetBundle>;
    using Headers = platform::net::HeaderList;
    using PostData = platform::net::FormFields;
    // Receives progress values between 0 and 1; empty for none. What it throws fails the stream.
    using Progress = std::function<void(float)>;
    // Set when the subscription has been disposed.
    using Cancel = std::shared_ptr<const bool>;
    template <class T>
    using Dispatch = std::function<void(const Request&, const platform::rx::ObserverPtr<T>&)>;

    // Delivery actions.
    static const Dispatch<Request> dispatchRequest;
    static const Dispatch<std::string> dispatchText;    // the bytes as UTF-8, whatever the charset
    static const Dispatch<Bundle> dispatchAssetBundle;  // null unless an asset-bundle handler
    static const Dispatch<Bytes> dispatchBytes;

    // On a request of one's own: every subscription uses it, and the first run releases it.
    static platform::rx::Observable<Request> ToRequestObservable(Request request,
                                                                 Progress progress = {});
    static platform::rx::Observable<std::string> ToObservable(Request request,
                                                              Progress progress = {});
    static platform::rx::Observable<Bytes> ToBytesObservable(Request request,
                                                             Progress progress = {});

    static platform::rx::Observable<std::string> Get(std::string url, Headers headers = {},
                                                     Progress progress = {});
    static platform::rx::Observable<Bytes> GetAndGetBytes(std::string url, Headers headers = {},
                                                          Progress progress = {});
    static platform::rx::Observable<Request> GetRequest(std::string url, Headers headers = {},
                                                        Progress progress = {});

    static platform::rx::Observable<std::string> Post(std::string url, PostData postData,
                                                      Headers headers = {}, Progress progress = {});
    static platform::rx::Observable<Bytes> PostAndGetBytes(std::string url, PostData postData,
                                                           Progress progress = {});
    static platform::rx::Observable<Bytes> PostAndGetBytes(std::string url, PostData postData,
                                                           Headers headers, Progress progress);
    static platform::rx::Observable<Request> PostRequest(std::string url, PostData postData,
                                                         Progress progress = {});
    static platform::rx::Observable<Request> PostRequest(std::string url, PostData postData,
                                                         Headers headers, Progress progress);

    // The cached bundle download: a copy under the same 128-bit hash is used without network.
    // A CRC of 0 checks nothing.
    static platform::rx::Observable<Bundle> LoadFromCacheOrDownload(std::string url,
                                                                    platform::net::Hash128 hash,
                                                                    std::uint32_t crc,
                                                                    Progress progress = {});
    static platform::rx::Observable<Bundle> LoadFromCacheOrDownload(std::string url,
                                                                    std::uint32_t version,
                                                                    std::uint32_t crc,
                                                                    Progress progress = {});

    // The routines the streams run.
    static platform::Routine FetchRequest(Request request, Headers headers,
                                          platform::rx::ObserverPtr<Request> observer,
                                          Progress reportProgress, Cancel cancel);
    static platform::Routine FetchText(Request request, Headers headers,
                                       platform::rx::ObserverPtr<std::string> observer,
                                       Progress reportProgress, Cancel cancel);
    static platform::Routine FetchAssetBundle(Request request, Headers headers,
                                              platform::rx::ObserverPtr<Bundle> observer,
                                              Progress reportProgress, Cancel cancel);
    static platform::Routine FetchBytes(Request request, Headers headers,
                                        platform::rx::ObserverPtr<Bytes> observer,
                                        Progress reportProgress, Cancel cancel);
    // Delivery: runs FetchBase, then one value and completion, or the request's failure.
    // Releases the request when it ends.
    template <class T>
    static platform::Routine Fetch(Dispatch<T> action, Request request, Headers headers,
                                   platform::rx::ObserverPtr<T> observer, Progress reportProgress,
                                   Cancel cancel);
    // Transfer: sets the headers, sends, waits (reporting progress each frame when asked).
    // A failure of the progress receiver comes out of it.
    static platform::Routine FetchBase(Request request, Headers headers, Progress reportProgress,
                                       Cancel cancel);

  private:
    template <class T>
    static platform::rx::Observable<T> run(std::function<Request()> makeRequest, Headers headers,
                                           Progress progress, Dispatch<T> action);
};

// ---- templates --------------------------------------------------------------------------------

template <class T>
platform::Routine ObservableWebRequest::Fetch(Dispatch<T> action, Request request, Headers headers,
                                              platform::rx::ObserverPtr<T> observer,
                                              Progress reportProgress, Cancel cancel) {
    struct Release {
        Request request;
        ~Release() {
            if (request) request->dispose();
        }
    } release{request};
    std::exception_ptr failure;
    try {
        co_await FetchBase(request, std::move(headers), std::move(reportProgress), cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (*cancel) co_return;
    if (failure) {
        observer->onError(failure);
    } else if (request->error().empty()) {
        action(request, observer);
        observer->onCompleted();
    } else {
        observer->onError(std::make_exception_ptr(WebRequestErrorException(request)));
    }
}

template <class T>
platform::rx::Observable<T> ObservableWebRequest::run(std::function<Request()> makeRequest,
                                                      Headers headers, Progress progress,
                                                      Dispatch<T> action) {
    return platform::rx::create<T>(
        [makeRequest = std::move(makeRequest), headers = std::move(headers),
         progress = std::move(progress),
         action = std::move(action)](platform::rx::ObserverPtr<T> observer) {
            Request request = makeRequest();
            auto cancel = std::make_shared<bool>(false);
            auto stepper = std::make_shared<platform::rx::RoutineStepper>(
                Fetch<T>(action, request, headers, observer, progress, cancel));
            auto stop = platform::rx::Disposable::create([cancel, stepper, request] {
                *cancel = true;
                request->abort();
                stepper->stop();
            });
            stepper->start();
            return stop;
        });
}

}  // namespace Pallix
