#pragma once
// The game API's envelope as the server sees it. In: the form field "param", enciphered with
// the app's request key, holding {"AppVersion", "SessionId", "Data"}. Out: {"Param": ...}
// enciphered with the app's answer key, holding the six members every answer carries.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/json/value.h"
#include "platform/json/version.h"
#include "toolkit/cryptography/crypto_object.h"
#include "toolkit/cryptography/crypto_object_constants.h"
#include "toolkit/error_code.h"

namespace pallix::server {

struct ApiRequest {
    platform::json::Version appVersion{0, 0};
    std::string sessionId;
    platform::json::Object data;
};

struct ApiAnswer {
    Corvane::ErrorCode code = Corvane::ErrorCode::None;
    std::optional<std::string> sessionId;          // null when the call has none
    std::optional<platform::json::Object> result;  // null on failures
};

struct ServerVersions {
    std::string version;
    std::string supported;
};

class EnvelopeCodec {
  public:
    // `appSettings` are the app's own cipher settings: what the app enciphers with EncKey the
    // server deciphers with it, and the server answers with the app's DecKey.
    explicit EnvelopeCodec(
        const Corvane::Runtime::Cryptography::CryptoObjectConstants& appSettings);

    // The request, or the code of what is wrong with it: no "param" 3; not Base64 (while a
    // cipher is set) 4; deciphering fails (the wrong key) 8; not JSON or no JSON object 4;
    // a member missing or of the wrong type, an unreadable version 3.
    std::variant<Corvane::ErrorCode, ApiRequest> decode(const std::optional<std::string>& param);

    // The answer body: {"Param": "<enciphered inner document>"}.
    std::string encode(const ApiAnswer& answer, const ServerVersions& versions,
                       std::int64_t serverTime);

  private:
    // Cipher objects serve one call at a time.
    std::mutex mutex_;
    std::unique_ptr<Corvane::Runtime::Cryptography::CryptoObject> cipher_;
    bool enciphered_;
};

}  // namespace pallix::server
