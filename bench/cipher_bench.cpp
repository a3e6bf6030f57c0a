// The payload cipher against the floor beneath it: encrypto (cipher + Base64) and decrypto
// (Base64 + cipher) of a 2 KB body.
//
// The floor of each is raw EVP AES-128-CBC on the raw bytes, on one context keyed once (see
// RawEvp), plus a plain copy of the Base64 text: a Base64 pass reads or writes that text, so
// copying it at memory speed is the least it can cost. Floor and ours make the same one heap
// block per call, the returned text. The Base64 coders alone are paired with that copy too.
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "bench/ratio_report.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/base64_kernels.h"
#include "toolkit/cryptography/aes_crypto_object.h"

namespace {

using namespace Corvane::Runtime::Cryptography;
namespace base64_detail = platform::crypto::base64_detail;

const unsigned char kKey[] = "0123456789abcdef";
const unsigned char kIv[16] = {};

std::string body() {
    std::string s = R"({"AppVersion":"1.2.4.0","SessionId":"abc","Data":{"items":[)";
    while (s.size() < 2040)
        s += R"({"n":12345,"name":"Thame_01"},)";
    s.resize(2046);
    return s + "]}";
}

CryptoObjectConstants settings() {
    CryptoObjectConstants c;
    c.Type = CryptoType::AES;
    c.EncKey = c.DecKey = "0123456789abcdef";
    return c;
}

// One keyed context made once and brought back to the start of each message with the vector
// alone, as ours does. No error reporting.
class RawEvp {
  public:
    explicit RawEvp(int encrypting) : ctx_(EVP_CIPHER_CTX_new()) {
        EVP_CipherInit_ex(ctx_, EVP_aes_128_cbc(), nullptr, kKey, kIv, encrypting);
    }
    ~RawEvp() { EVP_CIPHER_CTX_free(ctx_); }
    RawEvp(const RawEvp&) = delete;
    RawEvp& operator=(const RawEvp&) = delete;

    // Into `out`, which holds room for a block more than `size`.
    std::size_t run(const unsigned char* in, std::size_t size, unsigned char* out) {
        int n = 0, f = 0;
        EVP_CipherInit_ex(ctx_, nullptr, nullptr, nullptr, kIv, -1);
        EVP_CipherUpdate(ctx_, out, &n, in, static_cast<int>(size));
        EVP_CipherFinal_ex(ctx_, out + n, &f);
        return static_cast<std::size_t>(n + f);
    }

  private:
    EVP_CIPHER_CTX* ctx_;
};

const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// What encrypto gives for body(), made once.
std::string cipherText() {
    AesCryptoObject cipher(settings());
    return cipher.encrypto(body());
}

// The enciphered bytes of body(), made once.
std::vector<unsigned char> rawCipherBytes() {
    RawEvp evp(1);
    const std::string text = body();
    std::vector<unsigned char> out(text.size() + 16);
    out.resize(evp.run(bytes(text), text.size(), out.data()));
    return out;
}

void RawEvpEncryptAndCopy(benchmark::State& state) {
    const std::string text = body();
    const std::string base64 = cipherText();
    RawEvp evp(1);
    std::vector<unsigned char> buffer(text.size() + 16);
    for (auto _ : state) {
        benchmark::DoNotOptimize(evp.run(bytes(text), text.size(), buffer.data()));
        std::string copy(base64);
        benchmark::DoNotOptimize(copy);
    }
}
void Encrypto(benchmark::State& state) {
    const std::string text = body();
    AesCryptoObject cipher(settings());
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.encrypto(text));
}
std::string rawDecrypt(RawEvp& evp, const std::vector<unsigned char>& raw) {
    std::string text(raw.size() + 16, '\0');
    text.resize(evp.run(raw.data(), raw.size(), reinterpret_cast<unsigned char*>(text.data())));
    return text;
}

void RawEvpDecryptAndCopy(benchmark::State& state) {
    const std::string base64 = cipherText();
    const std::vector<unsigned char> raw = rawCipherBytes();
    RawEvp evp(0);
    if (rawDecrypt(evp, raw) != body()) state.SkipWithError("floor does not round-trip");
    std::vector<unsigned char> copy(base64.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), base64.data(), base64.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::DoNotOptimize(rawDecrypt(evp, raw));
    }
}
void Decrypto(benchmark::State& state) {
    AesCryptoObject cipher(settings());
    const std::string text = cipher.encrypto(body());
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.decrypto(text));
}

// Base64 alone, against copying its text.
void CopyBase64Text(benchmark::State& state) {
    const std::string base64 = cipherText();
    for (auto _ : state) {
        std::string copy(base64);
        benchmark::DoNotOptimize(copy);
    }
}
void Base64Encode(benchmark::State& state) {
    state.SetLabel(base64_detail::pathName(base64_detail::availablePaths().back()));
    const std::vector<unsigned char> raw = rawCipherBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::crypto::base64Encode(raw));
}
void Base64Decode(benchmark::State& state) {
    const std::string base64 = cipherText();
    platform::crypto::Bytes out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::crypto::tryBase64Decode(base64, out));
        benchmark::DoNotOptimize(out.data());
    }
}

// No pair: the plain code alone, and the SSE2 decoder that every x86-64 has, beside the
// path this machine runs, to show what the vector kernels bring.
void Base64EncodePlain(benchmark::State& state) {
    const std::vector<unsigned char> raw = rawCipherBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(base64_detail::encodeWith(base64_detail::Path::Plain, raw));
}
void Base64DecodeWithoutBestPath(benchmark::State& state) {
    const auto paths = base64_detail::availablePaths();
    // The one below the best: SSE2 on an AVX2 machine, the plain code on arm64.
    const base64_detail::Path path = paths[paths.size() >= 2 ? paths.size() - 2 : 0];
    state.SetLabel(base64_detail::pathName(path));
    const std::string base64 = cipherText();
    platform::crypto::Bytes out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(base64_detail::decodeWith(path, base64, out));
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(RawEvpEncryptAndCopy);
BENCHMARK(Encrypto);
BENCHMARK(RawEvpDecryptAndCopy);
BENCHMARK(Decrypto);
BENCHMARK(CopyBase64Text);
BENCHMARK(Base64Encode);
BENCHMARK(Base64Decode);
BENCHMARK(Base64EncodePlain);
BENCHMARK(Base64DecodeWithoutBestPath);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"encrypto 2 KB (with Base64)", "Encrypto", "RawEvpEncryptAndCopy"},
         {"decrypto 2 KB (with Base64)", "Decrypto", "RawEvpDecryptAndCopy"},
         {"Base64 encode 2 KB", "Base64Encode", "CopyBase64Text"},
         {"Base64 decode 2 KB", "Base64Decode", "CopyBase64Text"}});
}
