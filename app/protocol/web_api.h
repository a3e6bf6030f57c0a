#pragma once
// The app's only way to the game server: one operation per endpoint, and the request pipeline
// under them. Each operation builds its request (and the enciphered form) when called; the
// post happens at each subscription. A call then delivers one answer and completes, fails, or
// - for maintenance, an unsupported version or an expired session, which show their own notice
// and send the player to the main menu - completes without a value.

#include <functional>
#include <memory>
#include <string>

#include "app/content/observable_web_request.h"
#include "app/helper/etc_helper.h"
#include "app/protocol/delete_account_response.h"
#include "app/protocol/draw_response.h"
#include "app/protocol/draw_type.h"
#include "app/protocol/error_handler.h"
#include "app/protocol/launch_response.h"
#include "app/protocol/login_response.h"
#include "app/protocol/social_platform_type.h"
#include "platform/rx/rx.h"
#include "toolkit/corvane_exception.h"
#include "toolkit/network/http_request.h"

namespace Pallix {

struct WebAPI {
    WebAPI() = delete;

    // The finished transfer of one attempt.
    using Transport = ObservableWebRequest::Request;

    // Transport failures (no connection, HTTP status of 400 or more) are tried again, three
    // attempts in all with the same form; `timeout` seconds cover all attempts together.
    // `constractor` reads the answer; what it throws ends the stream.
    template <class T>
    static platform::rx::Observable<T> OnPostRequest(
        const Corvane::Runtime::Network::HttpRequest& request,
        std::function<T(const Transport&)> constractor, int timeout);

    static platform::rx::Observable<LaunchResponse> LoadAssetBundleInfo(
        const std::string& engineVersion);
    // The launch call as the bundle table takes it (AssetBundleTable::loadInfo).
    static platform::rx::Observable<AssetBundleEntries> LoadAssetBundleEntries(
        const std::string& engineVersion);
    static platform::rx::Observable<LoginResponse> Login(const std::string& socialPlatformId,
                                                         SocialPlatformType socialPlatformType);
    static platform::rx::Observable<DrawResponse> Draw(const std::string& thameName,
                                                       DrawType drawType);
    // Erases the player of the stored session on the server; a repeat is answered the same.
    static platform::rx::Observable<DeleteAccountResponse> DeleteAccount();

    static constexpr int kAttempts = 3;
    // The request header that carries the call's key; a server that does not know it ignores it.
    static constexpr const char* kCallKeyHeader = "Idempotency-Key";

    // The answer's headers and its body as text, as the answer records take them.
    static Corvane::Runtime::Network::HeaderMap ResponseHeaders(const Transport& transport);
    static std::string ResponseText(const Transport& transport);

  private:
    // A stream that posts `form` once per subscription.
    static platform::rx::Observable<Transport> post(
        const Corvane::Runtime::Network::HttpRequest& request);
};

// ---- templates --------------------------------------------------------------------------------

template <class T>
platform::rx::Observable<T> WebAPI::OnPostRequest(
    const Corvane::Runtime::Network::HttpRequest& request,
    std::function<T(const Transport&)> constractor, int timeout) {
    // Parsing comes after the attempts: an answer the server did send is never asked again.
    return Helper::EtcHelper::attachTimeout(post(request).retry(kAttempts), timeout)
        .select([constractor = std::move(constractor)](const Transport& transport) {
            return constractor(transport);
        })
        .template catchIgnore<Corvane::MaintenanceException>(
            [](const Corvane::MaintenanceException&) { PipelineNotices::onMaintenance(); })
        .template catchIgnore<Corvane::VersionNotSupportedException>(
            [](const Corvane::VersionNotSupportedException&) {
                PipelineNotices::onVersionNotSupported();
            })
        .template catchIgnore<Corvane::SessionTimeoutException>(
            [](const Corvane::SessionTimeoutException&) { PipelineNotices::onSessionTimeout(); });
}

}  // namespace Pallix
