/*
 * Derives scrypt keys from passwords and packs each with its salt and cost into one line of text.
 * hashPassword uses the cost constants below, while verifyPassword splits the stored line, takes
 * cost and salt from there, derives the key again and compares. Both go through derive, so they
 * differ only in where the parameters come from. passwordProblem stands apart: neither of the two
 * calls it, so a caller that sets a password has to.
 */
#include "server/console/password_hash.h"

#include <stdexcept>
#include <vector>

#include <openssl/evp.h>

#include "platform/crypto/base64.h"
#include "platform/crypto/random.h"
#include "server/admin_token.h"

namespace pallix::server {

namespace {

// 2^15 rounds of 8-block mixing: 32 MiB and some 50 ms a sign-in, far out of reach of a
// guessing run against a copied store.
constexpr int kLog2N = 15;
constexpr int kR = 8;
constexpr int kP = 1;
// May change freely: verifyPassword takes a stored salt of any length but zero.
constexpr std::size_t kSaltBytes = 16;
// Part of the stored format: verifyPassword refuses a key of any other length, so a new value here
// would shut out every hash made before.
constexpr std::size_t kKeyBytes = 32;

platform::crypto::Bytes derive(std::string_view password, const platform::crypto::Bytes& salt,
                               int log2n, int r, int p) {
    platform::crypto::Bytes key(kKeyBytes);
    const std::uint64_t n = std::uint64_t{1} << log2n;
    // The limit OpenSSL may use: 128 * r * (n + 2) bytes for the mixing table plus 1 MiB for the
    // rest. With n = 32768 and r = 8 that is 33,556,480 + 1,048,576 bytes, just over the 32 MiB
    // OpenSSL allows by default.
    const std::uint64_t memory = 128ull * static_cast<std::uint64_t>(r) * (n + 2) + (1 << 20);
    if (EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), n,
                       static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(p), memory,
                       key.data(), key.size()) != 1) {
        throw std::runtime_error("scrypt failed");
    }
    return key;
}

// Keeps empty parts, so "a$$b" gives three and an empty text gives one; a missing field thus shows
// in its place. The parts point into `text` and live no longer than it does.
std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(by, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

bool readSmall(std::string_view text, int low, int high, int& out) {
    // Two digits at most, so the sum below cannot overflow. `out` is written only on success.
    if (text.empty() || text.size() > 2) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

std::string hashPassword(std::string_view password) {
    const auto salt = platform::crypto::randomBytes(kSaltBytes);
    const auto key = derive(password, salt, kLog2N, kR, kP);
    return "scrypt$" + std::to_string(kLog2N) + "$" + std::to_string(kR) + "$" +
           std::to_string(kP) + "$" + platform::crypto::base64Encode(salt) + "$" +
           platform::crypto::base64Encode(key);
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    const auto parts = split(stored, '$');
    int log2n = 0, r = 0, p = 0;
    // Bounds keep a tampered row from asking for gigabytes.
    if (parts.size() != 6 || parts[0] != "scrypt" || !readSmall(parts[1], 10, 20, log2n) ||
        !readSmall(parts[2], 1, 16, r) || !readSmall(parts[3], 1, 4, p) ||
        platform::crypto::base64Problem(parts[4]) || platform::crypto::base64Problem(parts[5])) {
        return false;
    }
    const auto salt = platform::crypto::base64Decode(parts[4]);
    const auto expected = platform::crypto::base64Decode(parts[5]);
    // Checked before the costly derivation, as derive's 32 bytes could not match another length.
    if (salt.empty() || expected.size() != kKeyBytes) return false;
    const auto key = derive(password, salt, log2n, r, p);
    return constantTimeEquals(platform::crypto::textOf(key), platform::crypto::textOf(expected));
}

std::string passwordProblem(std::string_view password) {
    // Both limits are inclusive: sizes 12 and 256 pass.
    if (password.size() < 12) return "a password needs at least 12 characters";
    if (password.size() > 256) return "a password may have at most 256 characters";
    return "";
}

}  // namespace pallix::server
