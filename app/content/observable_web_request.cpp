#include "app/content/observable_web_request.h"

#include <utility>

namespace Pallix {

using platform::net::DownloadHandlerAssetBundle;
using platform::net::WebRequest;
namespace rx = platform::rx;

// ---- delivery actions -------------------------------------------------------------------------

const ObservableWebRequest::Dispatch<ObservableWebRequest::Request>
    ObservableWebRequest::dispatchRequest =
        [](const Request& request, const rx::ObserverPtr<Request>& observer) {
            // The request is the value, so the observer reads from it whatever it needs.
            observer->onNext(request);
        };

const ObservableWebRequest::Dispatch<std::string> ObservableWebRequest::dispatchText =
    [](const Request& request, const rx::ObserverPtr<std::string>& observer) {
        const auto* handler = request->downloadHandler();
        // A request without a download handler yields an empty string, so the observer still gets
        // one value. The bytes are copied as they are, with no character set conversion.
        observer->onNext(handler ? std::string(handler->data().begin(), handler->data().end())
                                 : std::string());
    };

const ObservableWebRequest::Dispatch<ObservableWebRequest::Bundle>
    ObservableWebRequest::dispatchAssetBundle =
        [](const Request& request, const rx::ObserverPtr<Bundle>& observer) {
            // The cast gives null both for a missing handler and for one of another kind; either
            // way the observer receives a default Bundle instead of an error.
            const auto* handler =
                dynamic_cast<const DownloadHandlerAssetBundle*>(request->downloadHandler());
            observer->onNext(handler ? handler->assetBundle() : Bundle());
        };

const ObservableWebRequest::Dispatch<ObservableWebRequest::Bytes>
    ObservableWebRequest::dispatchBytes =
        [](const Request& request, const rx::ObserverPtr<Bytes>& observer) {
            const auto* handler = request->downloadHandler();
            // No handler means an empty array, as with the text action.
            observer->onNext(handler ? handler->data() : Bytes());
        };

// ---- operations -------------------------------------------------------------------------------

namespace {

// The null check runs when the operation is called, not when the returned function is, so the
// caller gets the exception directly. Each call of that function returns the same request, whereas
// getting() and posting() make a new one each time.
std::function<ObservableWebRequest::Request()> given(ObservableWebRequest::Request request) {
    if (!request) throw std::invalid_argument("ObservableWebRequest: no request");
    return [request] { return request; };
}

// The address is moved into the function, which may be called after the caller's own string is
// gone.
std::function<ObservableWebRequest::Request()> getting(std::string url) {
    return [url = std::move(url)] { return WebRequest::get(url); };
}

std::function<ObservableWebRequest::Request()> posting(std::string url,
                                                       ObservableWebRequest::PostData data) {
    // The data is passed on without being moved out, so the function can be called again and still
    // post the full body.
    return [url = std::move(url), data = std::move(data)] { return WebRequest::post(url, data); };
}

}  // namespace

rx::Observable<ObservableWebRequest::Request> ObservableWebRequest::ToRequestObservable(
    Request request, Progress progress) {
    // The empty braces are the headers: a caller who brings a finished request sets them on it
    // beforehand.
    return run<Request>(given(std::move(request)), {}, std::move(progress), dispatchRequest);
}

rx::Observable<std::string> ObservableWebRequest::ToObservable(Request request, Progress progress) {
    return run<std::string>(given(std::move(request)), {}, std::move(progress), dispatchText);
}

rx::Observable<ObservableWebRequest::Bytes> ObservableWebRequest::ToBytesObservable(
    Request request, Progress progress) {
    return run<Bytes>(given(std::move(request)), {}, std::move(progress), dispatchBytes);
}

rx::Observable<std::string> ObservableWebRequest::Get(std::string url, Headers headers,
                                                      Progress progress) {
    return run<std::string>(getting(std::move(url)), std::move(headers), std::move(progress),
                            dispatchText);
}

rx::Observable<ObservableWebRequest::Bytes> ObservableWebRequest::GetAndGetBytes(
    std::string url, Headers headers, Progress progress) {
    return run<Bytes>(getting(std::move(url)), std::move(headers), std::move(progress),
                      dispatchBytes);
}

rx::Observable<ObservableWebRequest::Request> ObservableWebRequest::GetRequest(std::string url,
                                                                               Headers headers,
                                                                               Progress progress) {
    return run<Request>(getting(std::move(url)), std::move(headers), std::move(progress),
                        dispatchRequest);
}

rx::Observable<std::string> ObservableWebRequest::Post(std::string url, PostData postData,
                                                       Headers headers, Progress progress) {
    return run<std::string>(posting(std::move(url), std::move(postData)), std::move(headers),
                            std::move(progress), dispatchText);
}

rx::Observable<ObservableWebRequest::Bytes> ObservableWebRequest::PostAndGetBytes(
    std::string url, PostData postData, Progress progress) {
    // Forwards with no extra headers, so both overloads share one implementation.
    return PostAndGetBytes(std::move(url), std::move(postData), {}, std::move(progress));
}

rx::Observable<ObservableWebRequest::Bytes> ObservableWebRequest::PostAndGetBytes(
    std::string url, PostData postData, Headers headers, Progress progress) {
    return run<Bytes>(posting(std::move(url), std::move(postData)), std::move(headers),
                      std::move(progress), dispatchBytes);
}

rx::Observable<ObservableWebRequest::Request> ObservableWebRequest::PostRequest(std::string url,
                                                                                PostData postData,
                                                                                Progress progress) {
    return PostRequest(std::move(url), std::move(postData), {}, std::move(progress));
}

rx::Observable<ObservableWebRequest::Request> ObservableWebRequest::PostRequest(std::string url,
                                                                                PostData postData,
                                                                                Headers headers,
                                                                                Progress progress) {
    return run<Request>(posting(std::move(url), std::move(postData)), std::move(headers),
                        std::move(progress), dispatchRequest);
}

rx::Observable<ObservableWebRequest::Bundle> ObservableWebRequest::LoadFromCacheOrDownload(
    std::string url, platform::net::Hash128 hash, std::uint32_t crc, Progress progress) {
    // The hash and checksum travel with the address into the function, so a request made later
    // still asks for the same content. This operation takes no headers.
    return run<Bundle>(
        [url = std::move(url), hash, crc] { return WebRequest::getAssetBundle(url, hash, crc); },
        {}, std::move(progress), dispatchAssetBundle);
}

rx::Observable<ObservableWebRequest::Bundle> ObservableWebRequest::LoadFromCacheOrDownload(
    std::string url, std::uint32_t version, std::uint32_t crc, Progress progress) {
    // The version number becomes a hash, and from there on both overloads follow the same path.
    return LoadFromCacheOrDownload(std::move(url), platform::net::Hash128::fromVersion(version),
                                   crc, std::move(progress));
}

// ---- routines ---------------------------------------------------------------------------------

platform::Routine ObservableWebRequest::FetchRequest(Request request, Headers headers,
                                                     rx::ObserverPtr<Request> observer,
                                                     Progress reportProgress, Cancel cancel) {
    // Unlike the observable operations, the routines take a ready request, the observer and the
    // cancel flag from the caller.
    return Fetch<Request>(dispatchRequest, std::move(request), std::move(headers),
                          std::move(observer), std::move(reportProgress), std::move(cancel));
}

platform::Routine ObservableWebRequest::FetchText(Request request, Headers headers,
                                                  rx::ObserverPtr<std::string> observer,
                                                  Progress reportProgress, Cancel cancel) {
    return Fetch<std::string>(dispatchText, std::move(request), std::move(headers),
                              std::move(observer), std::move(reportProgress), std::move(cancel));
}

platform::Routine ObservableWebRequest::FetchAssetBundle(Request request, Headers headers,
                                                         rx::ObserverPtr<Bundle> observer,
                                                         Progress reportProgress, Cancel cancel) {
    return Fetch<Bundle>(dispatchAssetBundle, std::move(request), std::move(headers),
                         std::move(observer), std::move(reportProgress), std::move(cancel));
}

platform::Routine ObservableWebRequest::FetchBytes(Request request, Headers headers,
                                                   rx::ObserverPtr<Bytes> observer,
                                                   Progress reportProgress, Cancel cancel) {
    return Fetch<Bytes>(dispatchBytes, std::move(request), std::move(headers), std::move(observer),
                        std::move(reportProgress), std::move(cancel));
}

// The parameters are taken by value and so live in the coroutine itself, where they survive every
// suspension. The references captured by the wait condition below rely on this.
platform::Routine ObservableWebRequest::FetchBase(Request request, Headers headers,
                                                  Progress reportProgress, Cancel cancel) {
    // Headers must be in place before send(), as they go out with the request.
    for (const auto& [name, value] : headers)
        request->setRequestHeader(name, value);
    auto operation = request->send();
    if (!reportProgress) {
        // With nobody to report to, one wait on both conditions is enough.
        co_await platform::wait::until([&] { return operation->isDone() || *cancel; });
    } else {
        // Reports once per frame while the request runs. Completion and cancellation are tested
        // before each report, so a request already done on the first test is never reported from
        // this loop.
        while (!operation->isDone() && !*cancel) {
            reportProgress(operation->progress());
            co_await platform::wait::nextFrame();
        }
    }
    // Cancellation wins even if the request has finished in the same frame: the routine ends
    // without a last report.
    if (*cancel) co_return;
    // The loop leaves without reporting the finished state, so this closing call supplies it.
    if (reportProgress) reportProgress(request->downloadProgress());
}

}  // namespace Pallix
