/*
 * Turns the settings JSON into a CryptoObjectConstants and maps its enumerations to those of the
 * block cipher. fromJson checks presence, JSON kind and int range, but casts the numbers without
 * asking whether they name an enumerator. An unknown padding or mode is refused by the two mapping
 * functions; an unknown Type is left to the code that reads it.
 */
#include "toolkit/cryptography/crypto_object_constants.h"

#include <string>

#include "platform/crypto/error.h"
#include "platform/json/reader.h"

namespace Corvane::Runtime::Cryptography {
namespace {

using platform::crypto::CryptoError;
using platform::json::Kind;
using platform::json::Object;
using platform::json::Value;

// [[noreturn]] tells the compiler that a branch ending here does not go on, as after the null
// check in fromJson.
[[noreturn]] void fail(const std::string& what) {
    throw CryptoError("[CryptoObjectConstants] " + what);
}

// Null comes back only for an optional member that is absent, so callers that pass required = true
// may dereference the result unchecked. A member of the wrong kind fails even when it is optional.
// Kinds must match exactly: 128.0 is a double and does not pass for an integer.
const Value* member(const Object& object, std::string_view key, Kind kind, bool required) {
    const Value* value = object.find(key);
    if (value == nullptr) {
        if (required) fail("member \"" + std::string(key) + "\" is missing");
        return nullptr;
    }
    if (value->kind() != kind) {
        fail("member \"" + std::string(key) + "\" must be " +
             std::string(platform::json::kindName(kind)) + ", not " +
             std::string(platform::json::kindName(value->kind())));
    }
    return value;
}

int integer(const Object& object, std::string_view key) {
    const std::int64_t n = member(object, key, Kind::Integer, true)->asInteger();
    // Compared while still 64 bits wide, because the cast below would drop the upper half.
    if (n < INT32_MIN || n > INT32_MAX) fail("member \"" + std::string(key) + "\" out of range");
    return static_cast<int>(n);
}

}  // namespace

CryptoObjectConstants CryptoObjectConstants::fromJson(std::string_view text) {
    Value document;
    try {
        document = platform::json::parse(text);
    } catch (const platform::json::ParseError& e) {
        fail(std::string("not JSON: ") + e.what());
    }
    const Object* object = document.ifObject();
    if (object == nullptr) fail("the settings must be a JSON object");

    CryptoObjectConstants c;
    // Members are read in this order, so when several are at fault the error names the first.
    c.Type = static_cast<CryptoType>(integer(*object, "Type"));
    c.Padding = static_cast<PaddingMode>(integer(*object, "Padding"));
    c.Mode = static_cast<CipherMode>(integer(*object, "Mode"));
    c.KeySize = integer(*object, "KeySize");
    c.BlockSize = integer(*object, "BlockSize");
    if (const Value* v = member(*object, "SendAndReceive", Kind::Bool, false)) {
        c.SendAndReceive = v->asBool();
    }
    c.EncKey = member(*object, "EncKey", Kind::String, true)->asString();
    if (const Value* v = member(*object, "DecKey", Kind::String, false)) c.DecKey = v->asString();
    return c;
}

platform::crypto::Padding toCipherPadding(PaddingMode padding) {
    using platform::crypto::Padding;
    // Numbers cast from JSON that match no case, such as 9, leave the switch and reach the throw
    // after it.
    switch (padding) {
        case PaddingMode::None:
            return Padding::None;
        case PaddingMode::PKCS7:
            return Padding::Pkcs7;
        case PaddingMode::Zeros:
            return Padding::Zeros;
        case PaddingMode::ANSIX923:
            return Padding::AnsiX923;
        case PaddingMode::ISO10126:
            return Padding::Iso10126;
    }
    throw CryptoError("unknown padding " + std::to_string(static_cast<int>(padding)) +
                      " (1 None, 2 PKCS #7, 3 Zeros, 4 ANSI X9.23, 5 ISO 10126)");
}

platform::crypto::Mode toCipherMode(CipherMode mode) {
    using platform::crypto::Mode;
    // CTS has a mapping like the others, so a cipher that cannot do it has to refuse it by itself.
    switch (mode) {
        case CipherMode::CBC:
            return Mode::Cbc;
        case CipherMode::ECB:
            return Mode::Ecb;
        case CipherMode::OFB:
            return Mode::Ofb;
        case CipherMode::CFB:
            return Mode::Cfb;
        case CipherMode::CTS:
            return Mode::Cts;
    }
    throw CryptoError("unknown cipher mode " + std::to_string(static_cast<int>(mode)) +
                      " (1 CBC, 2 ECB, 3 OFB, 4 CFB, 5 CTS)");
}

}  // namespace Corvane::Runtime::Cryptography
