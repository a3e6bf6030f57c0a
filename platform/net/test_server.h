#pragma once
// Test support: a real HTTP or HTTPS server on 127.0.0.1 (cpp-httplib underneath, kept out of
// this header) that records what it was asked, and temporary directories with a self-signed
// certificate for it. Handlers run on the server's threads.

#include <condition_variable>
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

// A directory under the system's temporary directory, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct TlsFiles {
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
    // Writes a new certificate for `subject` into `dir`.
    static TlsFiles make(const std::filesystem::path& dir, const std::string& stem = "server",
                         const crypto::CertificateSubject& subject = {});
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

    std::unique_ptr<Impl> impl_;
    bool https_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasing_ = false;
    int held_ = 0;
    std::vector<ServedRequest> requests_;
};

}  // namespace platform::net::testing
