// The payload cipher against the floor beneath it: encrypto (cipher + Base64) and decrypto
// (Base64 + cipher) of a 2 KB body, next to raw EVP AES-128-CBC of the same bytes on one
// context keyed once, with OpenSSL's Base64 block coders (see RawEvp).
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

// The floor: one keyed context made once and brought back to the start of each message with
// the vector alone, as ours does, and OpenSSL's own Base64 block coders beside it. It does not
// check the Base64 text strictly (EVP_DecodeBlock skips blanks) and has no error reporting.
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

std::string rawEncrypt(RawEvp& evp, const std::string& text, std::vector<unsigned char>& buffer) {
    buffer.resize(text.size() + 16);
    const std::size_t size =
        evp.run(reinterpret_cast<const unsigned char*>(text.data()), text.size(), buffer.data());
    std::string base64((size + 2) / 3 * 4 + 1, '\0');
    base64.resize(static_cast<std::size_t>(EVP_EncodeBlock(
        reinterpret_cast<unsigned char*>(base64.data()), buffer.data(), static_cast<int>(size))));
    return base64;
}

std::string rawDecrypt(RawEvp& evp, const std::string& base64, std::vector<unsigned char>& buffer) {
    buffer.resize(base64.size() / 4 * 3);
    int size = EVP_DecodeBlock(buffer.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                               static_cast<int>(base64.size()));
    // EVP_DecodeBlock counts the '=' padding as bytes.
    for (std::size_t i = base64.size(); i > 0 && base64[i - 1] == '='; --i)
        --size;
    std::string text(static_cast<std::size_t>(size) + 16, '\0');
    text.resize(evp.run(buffer.data(), static_cast<std::size_t>(size),
                        reinterpret_cast<unsigned char*>(text.data())));
    return text;
}

void RawEvpAes128CbcEncrypt(benchmark::State& state) {
    const std::string text = body();
    RawEvp evp(1);
    std::vector<unsigned char> buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(rawEncrypt(evp, text, buffer));
}
void Encrypto(benchmark::State& state) {
    const std::string text = body();
    AesCryptoObject cipher(settings());
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.encrypto(text));
}
void RawEvpAes128CbcDecrypt(benchmark::State& state) {
    RawEvp encryptor(1), evp(0);
    std::vector<unsigned char> buffer;
    const std::string base64 = rawEncrypt(encryptor, body(), buffer);
    if (rawDecrypt(evp, base64, buffer) != body()) state.SkipWithError("floor does not round-trip");
    for (auto _ : state)
        benchmark::DoNotOptimize(rawDecrypt(evp, base64, buffer));
}
// No pair: the cipher alone, to show how much of a decrypto is its Base64.
void RawEvpAes128CbcDecryptWithoutBase64(benchmark::State& state) {
    RawEvp encryptor(1), evp(0);
    std::vector<unsigned char> buffer(4096), out(4096);
    const std::string text = body();
    auto n = encryptor.run(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                           buffer.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(evp.run(buffer.data(), n, out.data()));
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
BENCHMARK(RawEvpAes128CbcDecryptWithoutBase64);
BENCHMARK(Decrypto);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"encrypto 2 KB (with Base64)", "Encrypto", "RawEvpAes128CbcEncrypt"},
         {"decrypto 2 KB (with Base64)", "Decrypto", "RawEvpAes128CbcDecrypt"}});
}
