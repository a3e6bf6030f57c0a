// Base64 decoding on arbitrary text. Decoding is strict, so it accepts exactly the texts the
// encoder writes: a decoded text encodes back to itself, and any bytes survive encoding and
// decoding. The throwing, the non-throwing and the diagnosing entry points agree.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/error.h"

namespace {

namespace crypto = platform::crypto;

void checkDecoding(std::string_view text) {
    std::optional<crypto::Bytes> decoded;
    try {
        decoded = crypto::base64Decode(text);
    } catch (const crypto::CryptoError&) {
    }

    // A buffer with something in it already, as callers that reuse one pass it.
    crypto::Bytes reused(7, 0xAB);
    const bool accepted = crypto::tryBase64Decode(text, reused);
    const std::optional<std::string> problem = crypto::base64Problem(text);

    if (!decoded) {
        fuzz::check(!accepted && reused.empty(),
                    "tryBase64Decode accepts what base64Decode refuses");
        fuzz::check(problem.has_value(), "base64Problem finds nothing wrong with a refused text");
        return;
    }
    fuzz::check(accepted && reused == *decoded, "tryBase64Decode disagrees with base64Decode");
    fuzz::check(!problem, "base64Problem finds fault with an accepted text");
    fuzz::check(crypto::base64Encode(*decoded) == text, "an accepted text does not encode back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkDecoding(text);

    const crypto::ByteView bytes(data, size);
    const std::string encoded = crypto::base64Encode(bytes);
    fuzz::check(encoded.size() == (size + 2) / 3 * 4, "the encoded length is wrong");
    crypto::Bytes back;
    fuzz::check(crypto::tryBase64Decode(encoded, back), "the encoder's text is refused");
    fuzz::check(back == crypto::Bytes(bytes.begin(), bytes.end()), "bytes changed on the way");
    return 0;
}
