#pragma once
// Inside Base64: the alphabet, and the vector kernels that code the bulk of a text, one set
// per instruction set. base64.cpp frames every text (length, padding, the last group, the
// error texts) and codes what a kernel leaves with the plain code, so a kernel only has to be
// fast and exact on whole blocks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/bytes.h"

namespace platform::crypto::base64_detail {

inline constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct Kernels {
    // Encodes whole triples from the start of `in` (reading no further than `size`) into
    // `out`, four characters each; returns the bytes consumed, a multiple of 3.
    std::size_t (*encode)(const std::uint8_t* in, std::size_t size, char* out);
    // Decodes whole groups of four characters from the start of `in` (at most `groups`) into
    // `out`, three bytes each, writing no further than `outRoom` bytes; stops before a block
    // that holds a character outside the alphabet. Returns the groups decoded.
    std::size_t (*decode)(const unsigned char* in, std::size_t groups, std::uint8_t* out,
                          std::size_t outRoom);
};

enum class Path {
    Plain,  // no kernel: the plain code does everything
    Sse2,   // x86-64: decoding only (SSE2 has no byte shuffle for the encoder's lookup)
    Avx2,   // x86-64 with AVX2, chosen at run time
    Neon,   // arm64
};

const char* pathName(Path path);

// The kernels of a path; nullptr entries where the path has none.
Kernels kernelsFor(Path path);

// The paths this machine can run, the plain one first and the one in use last.
std::vector<Path> availablePaths();

// Coding through one path, so that tests and benchmarks can hold each against the plain code.
std::string encodeWith(Path path, ByteView data);
// Why `text` is no valid Base64 (and `out` then holds nothing useful), or nothing.
std::optional<std::string> decodeWith(Path path, std::string_view text, Bytes& out);

// The kernels of each instruction set (base64_x86.cpp, base64_neon.cpp).
#if defined(__x86_64__)
std::size_t decodeSse2(const unsigned char* in, std::size_t groups, std::uint8_t* out,
                       std::size_t outRoom);
std::size_t encodeAvx2(const std::uint8_t* in, std::size_t size, char* out);
std::size_t decodeAvx2(const unsigned char* in, std::size_t groups, std::uint8_t* out,
                       std::size_t outRoom);
bool cpuHasAvx2();
#endif
#if defined(__aarch64__)
std::size_t encodeNeon(const std::uint8_t* in, std::size_t size, char* out);
std::size_t decodeNeon(const unsigned char* in, std::size_t groups, std::uint8_t* out,
                       std::size_t outRoom);
#endif

}  // namespace platform::crypto::base64_detail
