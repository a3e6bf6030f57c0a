#pragma once
// The answer parser: reads the envelope of a finished transport answer. Endpoint answers
// derive from it and read Result once it has run.
//
// The body is a JSON object whose "Param" holds the real answer, enciphered (Base64), as
// plain JSON text, or as an object. All six members of that answer are required, read after
// the keys are brought to PascalCase. Failures, all raised from the constructor:
//   body no JSON, or "Param" null           InternalServerErrorException[invalid response format]
//   "Param" missing                          KeyNotFoundException
//   "Param" of another kind, or deciphered
//     text no JSON                           InternalServerErrorException[invalid result format]
//   "Param" fails to decipher                platform::crypto::CryptoError
//   a document that is no object             InvalidCastException
//   a member missing / of the wrong type /
//     an unparsable version or time          KeyNotFound / InvalidCast / FormatException
//   result code 1-15                         that code's CorvaneException subclass
//   any other non-zero result code           InternalServerErrorException[unknown result code N]
// The last two only once every member has been read and logged.

#include <string_view>

#include "platform/json/value.h"
#include "toolkit/network/header_map.h"
#include "toolkit/network/http_response.h"

namespace Corvane::Runtime::Network {

class SuccessResponse : public HttpResponse {
  public:
    // `headers` and `body` (UTF-8 text) as the transport delivered them. Logs
    // "[SuccessResponse] Version: ..." and "[SuccessResponse] JSON: ..." with the session id
    // masked.
    SuccessResponse(const HeaderMap& headers, std::string_view body);

    // The inner answer of a body, keys converted; deciphered with the shared cipher.
    static platform::json::Object parse(std::string_view text);
};

}  // namespace Corvane::Runtime::Network
