/*
 * Builds the draw call's request and writes its JSON body by a direct path made for that one
 * shape. The constructors fill the body; BodyJson() hands it to WriteBody(), which first checks
 * count, order, keys and types of the members, then copies fixed pieces and values into one
 * buffer. Whatever fails a check, or holds text that must be escaped, goes to the generic writer,
 * whose output the direct path has to match to the byte.
 */
#include "app/protocol/draw_request.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/json/writer.h"
#include "toolkit/cryptography/cipher.h"

namespace Pallix {

using platform::json::Object;
using platform::json::Value;

namespace {

// The body's text around its four values, as the generic writer lays it out.
constexpr std::string_view kBeforeAppVersion = "{\n\t\"AppVersion\":\"";
constexpr std::string_view kBeforeSessionId = "\",\n\t\"SessionId\":\"";
constexpr std::string_view kBeforeThame = "\",\n\t\"Data\":{\n\t\t\"Thame\":\"";
constexpr std::string_view kBeforeDrawType = "\",\n\t\t\"DrawType\":";
constexpr std::string_view kAfterDrawType = "\n\t}\n}";

// Of the literal's length, so that the comparison is a few loads rather than a memcmp call.
template <std::size_t N>
bool isKey(const std::string& key, const char (&name)[N]) {
    // N counts the literal's closing NUL: for "Data" it is 5 and four bytes are compared. The size
    // test comes first, so memcmp stays within the key.
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// The string of `member` when its key is `name`.
template <std::size_t N>
const std::string* stringOf(const platform::json::Member& member, const char (&name)[N]) {
    return isKey(member.key, name) ? member.value.ifString() : nullptr;
}

// Returns the place after the piece so that calls chain. It checks no bounds, so the buffer must
// already have room.
char* put(char* at, std::string_view piece) {
    std::memcpy(at, piece.data(), piece.size());
    return at + piece.size();
}

}  // namespace

DrawRequest::DrawRequest(const std::string& thameName, DrawType drawType)
    : DrawRequest(thameName, drawType, RequestEnvelope::Current()) {}

DrawRequest::DrawRequest(const std::string& thameName, DrawType drawType,
                         const RequestEnvelope& envelope)
    : HttpRequest(envelope.serverUrl + std::string(Path), envelope.appVersion) {
    // AppVersion comes from the base, so setting SessionId and then Data gives the order
    // WriteBody() looks for.
    Body().set("SessionId", envelope.sessionId);
    Body().set("Data", Object{{"Thame", Corvane::Runtime::Cryptography::Cipher::md5(thameName)},
                              {"DrawType", static_cast<std::int32_t>(drawType)}});
}

std::string DrawRequest::BodyJson() const {
    return WriteBody(Body());
}

std::string DrawRequest::WriteBody(const Object& body) {
    if (body.size() != 3) return platform::json::write(body);
    const auto top = body.begin();
    const std::string* appVersion = stringOf(top[0], "AppVersion");
    const std::string* sessionId = stringOf(top[1], "SessionId");
    const Object* data = isKey(top[2].key, "Data") ? top[2].value.ifObject() : nullptr;
    // The count of two must hold before inner[0] and inner[1] are read.
    if (!appVersion || !sessionId || !data || data->size() != 2) return platform::json::write(body);
    const auto inner = data->begin();
    const std::string* thame = stringOf(inner[0], "Thame");
    const Value& drawType = inner[1].value;
    if (!thame || !isKey(inner[1].key, "DrawType") || !drawType.isInteger())
        return platform::json::write(body);

    // The longest 64-bit number, -9223372036854775808, takes 20 characters, so the conversion
    // always fits.
    char digits[24];
    const char* digitsEnd =
        std::to_chars(std::begin(digits), std::end(digits), drawType.asInteger()).ptr;
    const std::string_view number(digits, static_cast<std::size_t>(digitsEnd - digits));

    // Exact only while no text is escaped, as each value then counts for its own length.
    const std::size_t size = kBeforeAppVersion.size() + appVersion->size() +
                             kBeforeSessionId.size() + sessionId->size() + kBeforeThame.size() +
                             thame->size() + kBeforeDrawType.size() + number.size() +
                             kAfterDrawType.size();
    // The copies may store fifteen bytes past their end.
    std::string text(size + 15, '\0');
    char* at = put(text.data(), kBeforeAppVersion);
    at = platform::json::copyWrittenAsItStands(at, *appVersion);
    if (at) at = put(at, kBeforeSessionId);
    if (at) at = platform::json::copyWrittenAsItStands(at, *sessionId);
    if (at) at = put(at, kBeforeThame);
    if (at) at = platform::json::copyWrittenAsItStands(at, *thame);
    // Text that needs escaping is rare enough to be written again, by the generic writer.
    if (!at) return platform::json::write(body);
    at = put(at, kBeforeDrawType);
    at = put(at, number);
    put(at, kAfterDrawType);
    // Cuts off the fifteen spare bytes.
    text.resize(size);
    return text;
}

}  // namespace Pallix
