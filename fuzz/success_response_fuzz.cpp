// The answer parser on arbitrary bodies, with the cipher of the settings asset (AES). Each
// input is parsed twice: as the body itself, and enciphered with the answer key as the
// "Param" of a body, so that the deciphered inner document is fuzzed too and not only the
// outer one. A parse either gives the envelope or fails with one of the errors the parser
// documents; any other exception escapes and stops the run.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz/answer_cipher.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/quiet_log.h"
#include "platform/crypto/error.h"
#include "toolkit/corvane_exception.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/network/success_response.h"

namespace {

using Corvane::Runtime::Network::SuccessResponse;

std::optional<fuzz::AnswerCipher> g_server;

void parseBody(std::string_view body) {
    try {
        SuccessResponse response({{"STATUS", "HTTP/1.1 200 OK"}}, body);
        fuzz::check(response.ResultCode() == Corvane::ErrorCode::None,
                    "a failure result code parsed as success");
    } catch (const Corvane::CorvaneException&) {
    } catch (const Corvane::Extensions::KeyNotFoundException&) {
    } catch (const Corvane::Extensions::InvalidCastException&) {
    } catch (const Corvane::Extensions::FormatException&) {
    } catch (const platform::crypto::CryptoError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    g_server.emplace();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    parseBody(text);
    parseBody(g_server->body(text));
    return 0;
}
