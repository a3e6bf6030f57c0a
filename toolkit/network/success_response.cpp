/*
 * Turns the body of a finished answer into the fields of HttpResponse, or throws. parse() unwraps
 * "Param" into the inner answer; the constructor then reads its members, logs them with the
 * session id masked, keeps "Result" and finally judges the result code. That order lets a failed
 * answer reach the log before its exception leaves the constructor.
 */
#include "toolkit/network/success_response.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/json/utf8.h"
#include "platform/json/writer.h"
#include "toolkit/corvane_exception.h"
#include "toolkit/cryptography/cipher.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/extensions/json_extenstions.h"
#include "toolkit/extensions/string_extensions.h"
#include "toolkit/network/json_extention.h"
#include "toolkit/network/session_id_mask.h"

namespace Corvane::Runtime::Network {

using Corvane::Extensions::JsonExtenstions;
using Corvane::Extensions::StringExtensions;

namespace {

// Codes from 1 up to this one are handed to ExceptionFactory; a code added there needs this bound
// raised, or it is reported as unknown.
constexpr std::int32_t kHighestKnownCode = 15;

// A member that must be a string; null is as wrong as a number.
std::string requiredString(const platform::json::Object& self, std::string_view key) {
    // A missing key or a value of another type already throws inside ToString; only null comes
    // back as nothing.
    auto text = JsonExtenstions::ToString(self, key);
    if (!text)
        throw Corvane::Extensions::InvalidCastException("\"" + std::string(key) +
                                                        "\" is null, not a string");
    return std::move(*text);
}

}  // namespace

SuccessResponse::SuccessResponse(const HeaderMap& headers, std::string_view body)
    : HttpResponse(headers) {
    platform::json::Object inner = parse(body);

    version_ = StringExtensions::ToVersion(requiredString(inner, "Version"));
    supportedVersion_ = StringExtensions::ToVersion(requiredString(inner, "Supported"));
    resultCode_ = static_cast<Corvane::ErrorCode>(JsonExtenstions::ToInt(inner, "ResultCode"));
    serverTime_ = StringExtensions::ToDateTime(requiredString(inner, "ServerTime"));
    // Null becomes "", but a missing member still throws.
    sessionId_ = JsonExtenstions::ToString(inner, "SessionId").value_or("");
    // Only checks presence and type for now. The object stays in `inner` so that the JSON line
    // below can still show it.
    const bool hasResult = JsonExtenstions::ToJson(inner, "Result") != nullptr;

    // The session id is a credential: both lines show it masked.
    platform::Log::info("[SuccessResponse] Version: " + version_.toString() +
                        ", ResultCode: " + Corvane::to_string(resultCode_) + ", Server Time: " +
                        serverTime_.toString() + ", Session Id" + MaskSessionId(sessionId_));
    // Masking copies the document and writing it builds the full text, so this is skipped when
    // nothing would be logged.
    if (platform::Log::enabled())
        platform::Log::info(
            "[SuccessResponse] JSON: " +
            platform::json::excerpt(platform::json::write(WithMaskedSessionId(inner))));

    // Must follow the logging, since the move empties the member in `inner`.
    if (hasResult) result_ = std::move(inner.find("Result")->asObject());

    const auto code = static_cast<std::int32_t>(resultCode_);
    if (code == 0) return;
    if (code < 0 || code > kHighestKnownCode)
        throw Corvane::InternalServerErrorException("unknown result code " + std::to_string(code));
    // Throws the exception class of the code. As this happens in the constructor, the caller gets
    // no response object for a failed answer.
    Corvane::ExceptionFactory::create(resultCode_)->Raise();
}

platform::json::Object SuccessResponse::parse(std::string_view text) {
    std::optional<platform::json::Object> document = JsonExtention::ToJson(text);
    if (!document) throw Corvane::InternalServerErrorException("invalid response format");

    platform::json::Value* param = document->find("Param");
    if (!param) throw Corvane::Extensions::KeyNotFoundException("key not found: \"Param\"");
    if (param->isNull()) throw Corvane::InternalServerErrorException("invalid response format");

    if (param->isObject()) return std::move(param->asObject());  // keys already converted
    if (!param->isString()) throw Corvane::InternalServerErrorException("invalid result format");

    // Text that is plain JSON passes through the cipher unchanged. The second ToJson is needed
    // because the first saw this text as one string and converted no keys inside it.
    std::optional<platform::json::Object> result =
        JsonExtention::ToJson(Cryptography::Cipher::StaticContext().decrypto(param->asString()));
    if (!result) throw Corvane::InternalServerErrorException("invalid result format");
    return std::move(*result);
}

}  // namespace Corvane::Runtime::Network
