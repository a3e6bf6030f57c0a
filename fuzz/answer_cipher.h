#pragma once
// The game server's side of the answer cipher, for targets that feed the app's answer parsers:
// enciphers an answer with the key the app deciphers with (the settings asset's), so that an
// input reaches the parsers behind the cipher and not only the cipher.

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/cryptography/crypto_object.h"

namespace fuzz {

class AnswerCipher {
  public:
    // Reads the settings asset; stops the run when it selects no AES cipher.
    AnswerCipher();
    ~AnswerCipher();

    // A body as the server sends it: {"Param": "<the answer, enciphered>"}.
    std::string body(std::string_view answer);

  private:
    std::unique_ptr<Corvane::Runtime::Cryptography::CryptoObject> server_;
};

}  // namespace fuzz
