#pragma once
// Test support: a real HTTP or HTTPS server on 127.0.0.1 (cpp-httplib underneath, kept out of
// this header) that records what it was asked, self-signed certificates for it, and the
// default trust in such a certificate for the length of a test. Handlers run on the server's
// threads.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/self_signed_certificate.h"
#include "platform/engine/testing/temp_dir.h"

namespace platform::net::testing {

struct ServedRequest {
    std::string method;
    std::string path;
    std::string body;
    std::map<std::string, std::string> params;   // query and form fields
    std::map<std::string, std::string> headers;  // names lower-cased
    int remotePort = 0;
};

struct ServedResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
};

using Handler = std::function<void(const ServedRequest&, ServedResponse&)>;

// A body sent as it is made, chunk by chunk: `bytes` of `fill`, or without end when none is
// given; with its Content-Length when `declareLength` (and a size), else chunked.
struct StreamedResponse {
    int status = 200;
    std::optional<std::uint64_t> bytes;
    bool declareLength = true;
    std::string contentType = "application/octet-stream";
    char fill = 'x';
};

struct TlsFiles {
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
    // Writes a new certificate for `subject` into `dir`.
    static TlsFiles make(const std::filesystem::path& dir, const std::string& stem = "server",
                         const crypto::CertificateSubject& subject = {});
};

// Makes `file` the CA file that web requests trust by default while the guard lives, then puts
// the previous one back, so that a test's certificate is trusted by no later test.
class ScopedDefaultCaFile {
  public:
    explicit ScopedDefaultCaFile(const std::filesystem::path& file);
    ~ScopedDefaultCaFile();
    ScopedDefaultCaFile(const ScopedDefaultCaFile&) = delete;
    ScopedDefaultCaFile& operator=(const ScopedDefaultCaFile&) = delete;

  private:
    std::filesystem::path previous_;
};

// A server waits for its clients' kept-alive connections to close (up to seconds) when it
// stops, so a test lets its clients (the engine) go first.
class TestServer {
  public:
    // Plain HTTP, or HTTPS with the given certificate.
    explicit TestServer(std::optional<TlsFiles> tls = std::nullopt);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Routes; add them before start().
    void route(const std::string& method, const std::string& path, Handler handler);
    void streamRoute(const std::string& method, const std::string& path, StreamedResponse response);
    // A GET route that keeps each request waiting until release() (or the server's end).
    void holdRoute(const std::string& path);
    void release();

    void start();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" or "https://..."
    std::string baseUrl() const;

    std::vector<ServedRequest> requests() const;
    int requestCount(std::string_view path) const;
    int heldCount() const;

  private:
    struct Impl;
    void record(ServedRequest request);
    void addRoute(const std::string& method, const std::string& path,
                  std::function<void(const ServedRequest&, void* httplibResponse)> respond);

    std::unique_ptr<Impl> impl_;
    bool https_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasing_ = false;
    std::atomic<bool> stopping_ = false;
    int held_ = 0;
    std::vector<ServedRequest> requests_;
};

namespace detail {
// A certificate in a directory of its own; a base of TrustedHttpsServer, so that it is there
// before the server that reads it and stays until that server has stopped.
struct OwnCertificate {
    explicit OwnCertificate(const crypto::CertificateSubject& subject)
        : tls(TlsFiles::make(dir.path(), "server", subject)) {}
    platform::testing::TempDir dir;
    TlsFiles tls;
};
}  // namespace detail

// An HTTPS TestServer on a fresh certificate for `subject`, which web requests trust by
// default for as long as the server lives.
class TrustedHttpsServer : private detail::OwnCertificate, public TestServer {
  public:
    explicit TrustedHttpsServer(const crypto::CertificateSubject& subject = {})
        : OwnCertificate(subject), TestServer(tls), trusted_(tls.certificateFile) {}

  private:
    ScopedDefaultCaFile trusted_;
};

}  // namespace platform::net::testing
