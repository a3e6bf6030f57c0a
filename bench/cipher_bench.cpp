// The payload cipher against the floor beneath it: encrypto (cipher + Base64) and decrypto
// (Base64 + cipher) of a 2 KB body, next to raw EVP AES-128-CBC of the same bytes.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "bench/ratio_report.h"
#include "toolkit/cryptography/aes_crypto_object.h"

namespace {

using namespace Corvane::Runtime::Cryptography;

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

std::vector<unsigned char> raw(const unsigned char* in, std::size_t size, int encrypting) {
    std::vector<unsigned char> out(size + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0, f = 0;
    EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, kKey, kIv, encrypting);
    EVP_CipherUpdate(ctx, out.data(), &n, in, static_cast<int>(size));
    EVP_CipherFinal_ex(ctx, out.data() + n, &f);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + f));
    return out;
}

void RawEvpAes128CbcEncrypt(benchmark::State& state) {
    const std::string text = body();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(raw(in, text.size(), 1));
}
void Encrypto(benchmark::State& state) {
    const std::string text = body();
    AesCryptoObject cipher(settings());
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.encrypto(text));
}
void RawEvpAes128CbcDecrypt(benchmark::State& state) {
    const std::string text = body();
    const auto data = raw(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw(data.data(), data.size(), 0));
}
void Decrypto(benchmark::State& state) {
    AesCryptoObject cipher(settings());
    const std::string text = cipher.encrypto(body());
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.decrypto(text));
}

BENCHMARK(RawEvpAes128CbcEncrypt);
BENCHMARK(Encrypto);
BENCHMARK(RawEvpAes128CbcDecrypt);
BENCHMARK(Decrypto);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"encrypto 2 KB (with Base64)", "Encrypto", "RawEvpAes128CbcEncrypt"},
         {"decrypto 2 KB (with Base64)", "Decrypto", "RawEvpAes128CbcDecrypt"}});
}
