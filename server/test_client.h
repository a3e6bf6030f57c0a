#pragma once
// A small client for the server's tests: real HTTPS with the server's certificate as the only
// CA (verification on), real envelopes enciphered with the app's cipher settings. One per
// thread. The app's own command-line client replaces it for end-to-end runs.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>

#include "platform/json/value.h"
#include "toolkit/cryptography/crypto_object.h"

namespace pallix::server {

struct TestReply {
    int status = 0;                               // HTTP status; 0 when nothing came back
    std::optional<platform::json::Object> inner;  // the deciphered answer, on 200
    std::string body;
    httplib::Headers headers;
};

class TestClient {
  public:
    // `caFile` empty: plain HTTP.
    TestClient(int port, const std::filesystem::path& caFile,
               const std::filesystem::path& resourcesDir);

    // A whole call: the body {"AppVersion", "SessionId", "Data"} enciphered as "param".
    TestReply call(std::string_view endpoint, const platform::json::Object& data,
                   const std::string& sessionId = "", const std::string& appVersion = "1.2.4.0");
    // A post of a form with "param" = `param` (none: an empty form).
    TestReply postParam(std::string_view endpoint, const std::optional<std::string>& param);
    TestReply postRaw(std::string_view endpoint, const std::string& body,
                      const std::string& contentType);

    // How long one read or connection waits (the HTTP library's default: 5 s).
    void timeout(std::chrono::seconds limit);

    // The Idempotency-Key sent with every following post; "" sends none.
    void callKey(std::string key) { callKey_ = std::move(key); }

    // A plain GET, for the bundle files.
    TestReply get(const std::string& path);
    // With headers of its own, such as a Range.
    TestReply get(const std::string& path, const httplib::Headers& headers);

    std::string encipher(std::string_view text);

  private:
    TestReply read(const httplib::Result& result);

    httplib::Headers headers() const;

    std::unique_ptr<httplib::Client> http_;
    std::string callKey_;
    std::unique_ptr<Corvane::Runtime::Cryptography::CryptoObject> cipher_;
};

}  // namespace pallix::server
