/*
 * Converts between the text on the wire and the structs the server works with, enciphering when
 * the settings name a cipher. decode deciphers, parses and checks a request, and returns an error
 * code at the first step that fails; encode writes an answer as JSON, enciphers it and wraps the
 * outcome in an outer object. Both directions use one cipher object, and a mutex lets one thread
 * at a time into it.
 */
#include "server/envelope.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/error.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/server_clock.h"
#include "toolkit/cryptography/crypto_object_factory.h"
#include "toolkit/extensions/string_extensions.h"

namespace pallix::server {

using Corvane::ErrorCode;
using Corvane::Runtime::Cryptography::CryptoObjectConstants;
using Corvane::Runtime::Cryptography::CryptoObjectFactory;
using Corvane::Runtime::Cryptography::CryptoType;
using platform::json::Object;
using platform::json::Value;

namespace {

// Members are matched as the app matches an answer's (snake_case reads as PascalCase); a
// number that is no plain 64-bit integer stays a number of another kind, so that an integer
// member given as 1e0 or beyond 64 bits is refused instead of read as 0.
constexpr platform::json::KeyRewrite kPascalCaseKeys{
    &Corvane::Extensions::StringExtensions::SnakeToPascalInto, /*insideNestedArrays=*/false};

// What the app encrypts with, the server must decrypt with, and the reverse. The settings are
// taken by value, so the caller's copy keeps the app's order.
CryptoObjectConstants serverSide(CryptoObjectConstants app) {
    std::swap(app.EncKey, app.DecKey);
    return app;
}

}  // namespace

EnvelopeCodec::EnvelopeCodec(const CryptoObjectConstants& appSettings)
    : cipher_(CryptoObjectFactory::create(serverSide(appSettings))),
      enciphered_(appSettings.Type != CryptoType::None) {}

std::variant<ErrorCode, ApiRequest> EnvelopeCodec::decode(const std::optional<std::string>& param) {
    if (!param || param->empty()) return ErrorCode::Invalid_Argument;
    std::string json;
    if (enciphered_) {
        // Malformed Base64 is answered here as a parse failure, which leaves Authentication_Failed
        // to errors thrown by the cipher.
        if (platform::crypto::base64Problem(*param)) return ErrorCode::Parse_Failed;
        try {
            // The lock ends with the try block, so parsing runs outside it and requests wait for
            // each other only while deciphering.
            const std::lock_guard lock(mutex_);
            json = cipher_->decrypto(*param);
        } catch (const platform::crypto::CryptoError&) {
            return ErrorCode::Authentication_Failed;
        }
    } else {
        json = *param;
    }
    Value document;
    try {
        document =
            platform::json::parse(json, kPascalCaseKeys, platform::json::WideNumbers::Double);
    } catch (const platform::json::ParseError&) {
        return ErrorCode::Parse_Failed;
    }
    Object* body = document.ifObject();
    if (!body) return ErrorCode::Parse_Failed;
    const Value* version = body->find("AppVersion");
    const Value* session = body->find("SessionId");
    Value* data = body->find("Data");
    // Each pointer is tested before it is used. "SessionId" has to be present as a string, but an
    // empty one passes this check.
    if (!version || !version->isString() || !session || !session->isString() || !data ||
        !data->isObject()) {
        return ErrorCode::Invalid_Argument;
    }
    auto parsed = platform::json::Version::parse(version->asString());
    if (!parsed) return ErrorCode::Invalid_Argument;
    ApiRequest request;
    request.appVersion = *parsed;
    request.sessionId = session->asString();
    // Moved out of the parsed document, which is dropped on return; the version and session have
    // been copied by now.
    request.data = std::move(data->asObject());
    return request;
}

std::string EnvelopeCodec::encode(const ApiAnswer& answer, const ServerVersions& versions,
                                  std::int64_t serverTime) {
    // "SessionId" and "Result" are written even when the answer has none, with a default Value in
    // their place.
    Object inner{
        {"Version", versions.version},
        {"Supported", versions.supported},
        {"ResultCode", static_cast<std::int32_t>(answer.code)},
        {"ServerTime", wireTime(serverTime)},
        {"SessionId", answer.sessionId ? Value(*answer.sessionId) : Value()},
        {"Result", answer.result ? Value(*answer.result) : Value()},
    };
    const std::string text = platform::json::write(inner);
    std::string param;
    if (enciphered_) {
        const std::lock_guard lock(mutex_);
        param = cipher_->encrypto(text);
    } else {
        param = text;
    }
    // The inner JSON travels as a string, not as a nested object, so without a cipher this second
    // write escapes its quotes.
    return platform::json::write(Object{{"Param", std::move(param)}});
}

}  // namespace pallix::server
