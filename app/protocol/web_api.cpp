#include "app/protocol/web_api.h"

#include <utility>

#include "app/core/game_config.h"
#include "app/protocol/delete_account_request.h"
#include "app/protocol/draw_request.h"
#include "app/protocol/launch_request.h"
#include "app/protocol/login_request.h"
#include "platform/crypto/bytes.h"
#include "platform/crypto/random.h"

namespace Pallix {

namespace Network = Corvane::Runtime::Network;

Network::HeaderMap WebAPI::ResponseHeaders(const Transport& transport) {
    const auto& headers = transport->responseHeaders();
    return Network::HeaderMap(headers.begin(), headers.end());
}

// A transfer without a download handler reads as an empty body, so the null does not reach the
// answer record.
std::string WebAPI::ResponseText(const Transport& transport) {
    const auto* download = transport->downloadHandler();
    return download ? download->text() : std::string();
}

// Form and headers are copied out because the operations pass a temporary request, which is gone
// before a later subscription posts it. The key is drawn here and not at subscription, so a retry,
// which subscribes again, repeats it, while a second call to Draw gets a new one.
platform::rx::Observable<WebAPI::Transport> WebAPI::post(const Network::HttpRequest& request) {
    // Enciphered once here, so that every attempt sends the same bytes.
    const Network::WebForm enciphered = request.Form();
    ObservableWebRequest::PostData form(enciphered.Fields().begin(), enciphered.Fields().end());
    // The key goes into this copy and leaves the request's own headers unchanged; its 16 random
    // bytes become 32 hex digits.
    ObservableWebRequest::Headers headers(request.Headers().begin(), request.Headers().end());
    // One key for the call, sent with each attempt: an attempt whose answer was lost after the
    // server committed it is answered again instead of drawn and charged twice.
    headers.emplace_back(kCallKeyHeader,
                         platform::crypto::toHexLower(platform::crypto::randomBytes(16)));
    return ObservableWebRequest::PostRequest(request.Url(), std::move(form), std::move(headers),
                                             {});
}

platform::rx::Observable<LaunchResponse> WebAPI::LoadAssetBundleInfo(
    const std::string& engineVersion) {
    return OnPostRequest<LaunchResponse>(
        LaunchRequest(engineVersion),
        [](const Transport& t) { return LaunchResponse(ResponseHeaders(t), ResponseText(t)); },
        GameConfig::Default_Timeout);
}

platform::rx::Observable<AssetBundleEntries> WebAPI::LoadAssetBundleEntries(
    const std::string& engineVersion) {
    return LoadAssetBundleInfo(engineVersion).select([](const LaunchResponse& response) {
        return response.Entries();
    });
}

platform::rx::Observable<LoginResponse> WebAPI::Login(const std::string& socialPlatformId,
                                                      SocialPlatformType socialPlatformType) {
    return OnPostRequest<LoginResponse>(
        LoginRequest(socialPlatformId, socialPlatformType),
        [](const Transport& t) { return LoginResponse(ResponseHeaders(t), ResponseText(t)); },
        GameConfig::Default_Timeout);
}

platform::rx::Observable<DrawResponse> WebAPI::Draw(const std::string& thameName,
                                                    DrawType drawType) {
    return OnPostRequest<DrawResponse>(
        DrawRequest(thameName, drawType),
        [](const Transport& t) { return DrawResponse(ResponseHeaders(t), ResponseText(t)); },
        GameConfig::Default_Timeout);
}

platform::rx::Observable<DeleteAccountResponse> WebAPI::DeleteAccount() {
    return OnPostRequest<DeleteAccountResponse>(
        DeleteAccountRequest(),
        [](const Transport& t) {
            return DeleteAccountResponse(ResponseHeaders(t), ResponseText(t));
        },
        GameConfig::Default_Timeout);
}

}  // namespace Pallix
