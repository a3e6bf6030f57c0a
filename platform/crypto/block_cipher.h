#pragma once
// A keyed block cipher (AES or Triple DES) in one mode with one padding, over OpenSSL's EVP.
//
// Every message starts afresh from the key and the initialisation vector given at
// construction: there is no chaining from one message to the next. The OpenSSL contexts are
// made and keyed once and only re-armed per message, which keeps the key schedule and the
// algorithm lookup out of the per-message cost. One call at a time: an object is not to be
// shared between threads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/crypto/bytes.h"
#include "platform/crypto/padding.h"

namespace platform::crypto {

enum class Algorithm {
    Aes,        // 16-byte block; 16-, 24- or 32-byte key
    TripleDes,  // 8-byte block; 16-byte key (K1 K2, used as K1 K2 K1) or 24-byte key
};

enum class Mode {
    Cbc,
    Ecb,  // takes no initialisation vector
    Ofb,
    // Cipher feedback with full-block feedback (128 bits for AES, 64 for Triple DES): what CFB
    // means in OpenSSL and most libraries, one block operation per block where CFB8 needs one
    // per byte, and it pads to the block like every other mode.
    Cfb,
    // Ciphertext stealing is refused at construction: OpenSSL has it for AES only, in three
    // variants that order the last two blocks differently, and no peer has agreed on one.
    Cts,
};

class BlockCipher {
  public:
    // `iv` must be one block long, except in ECB where it must be empty or is ignored when one
    // block long. Throws CryptoError for a key or vector of the wrong length and for CTS.
    BlockCipher(Algorithm algorithm, Mode mode, Padding padding, ByteView key, ByteView iv);
    ~BlockCipher();
    BlockCipher(BlockCipher&&) noexcept;
    BlockCipher& operator=(BlockCipher&&) noexcept;

    Algorithm algorithm() const;
    Mode mode() const;
    Padding padding() const;
    std::size_t blockSize() const;  // bytes: 16 for AES, 8 for Triple DES

    // Room `out` needs for enciphering or deciphering `inputSize` bytes.
    std::size_t outputBound(std::size_t inputSize) const;

    // Write into `out` (at least outputBound(input.size()) bytes) and return the length
    // written. Throw CryptoError: encrypt with no padding in a block mode for text that is not
    // whole blocks; decrypt for cipher text that is not whole blocks or whose padding is bad.
    std::size_t encrypt(ByteView plain, std::span<std::uint8_t> out);
    std::size_t decrypt(ByteView cipherText, std::span<std::uint8_t> out);

    Bytes encrypt(ByteView plain);
    Bytes decrypt(ByteView cipherText);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::crypto
