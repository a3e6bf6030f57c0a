/*
 * Wraps a cpp-httplib server for tests. Each routed request is turned into a ServedRequest,
 * recorded and only then given to the test's handler, whose ServedResponse is copied back. One
 * mutex guards the record, the hold counter and the release flag, so a test can count requests
 * while handlers run on other threads. After the routes are added, start binds a port and waits
 * for the accept loop; the destructor releases held requests before it stops the server and joins
 * its thread.
 */
#include "platform/net/test_server.h"

#include <cctype>
#include <stdexcept>
#include <thread>

#include <httplib.h>

#include "platform/net/web_request.h"

namespace platform::net::testing {

TlsFiles TlsFiles::make(const std::filesystem::path& dir, const std::string& stem,
                        const crypto::CertificateSubject& subject) {
    TlsFiles files{dir / (stem + "-cert.pem"), dir / (stem + "-key.pem")};
    crypto::SelfSignedCertificate::make(subject).writeFiles(files.certificateFile, files.keyFile);
    return files;
}

ScopedDefaultCaFile::ScopedDefaultCaFile(const std::filesystem::path& file)
    : previous_(WebRequest::defaultCaFile()) {
    WebRequest::setDefaultCaFile(file);
}

ScopedDefaultCaFile::~ScopedDefaultCaFile() {
    WebRequest::setDefaultCaFile(previous_);
}

struct TestServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
};

TestServer::TestServer(std::optional<TlsFiles> tls) : impl_(std::make_unique<Impl>()) {
    https_ = tls.has_value();
    if (tls) {
        impl_->server = std::make_unique<httplib::SSLServer>(tls->certificateFile.c_str(),
                                                             tls->keyFile.c_str());
        // An unusable certificate or key does not make the SSLServer constructor throw; it shows
        // only here.
        if (!impl_->server->is_valid()) throw std::runtime_error("TLS server set-up failed");
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    impl_->server->set_tcp_nodelay(true);
    impl_->server->set_keep_alive_max_count(1000);
}

TestServer::~TestServer() {
    // Held handlers must be let go first: they would otherwise wait on released_ for good, and the
    // server could not finish stopping.
    release();
    // There is no thread if start() was never called or could not bind, and then nothing needs
    // stopping.
    if (impl_->thread.joinable()) {
        impl_->server->stop();
        impl_->thread.join();
    }
}

void TestServer::record(ServedRequest request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
}

void TestServer::route(const std::string& method, const std::string& path, Handler handler) {
    auto wrapped = [this, handler = std::move(handler), method](const httplib::Request& req,
                                                                httplib::Response& res) {
        ServedRequest served;
        served.method = method;
        served.path = req.path;
        served.body = req.body;
        served.remotePort = req.remote_port;
        // A name that occurs more than once keeps the last value met; the headers below behave
        // likewise.
        for (const auto& [k, v] : req.params)
            served.params[k] = v;
        for (const auto& [k, v] : req.headers) {
            std::string key = k;
            for (auto& c : key)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            served.headers[key] = v;
        }
        // Recorded before the handler runs, so requestCount() already includes a request that is
        // still being held.
        record(served);
        ServedResponse out;
        handler(served, out);
        res.status = out.status;
        for (const auto& [k, v] : out.headers)
            res.set_header(k, v);
        res.set_content(out.body, out.contentType);
    };
    auto& s = *impl_->server;
    if (method == "GET")
        s.Get(path, wrapped);
    else if (method == "POST")
        s.Post(path, wrapped);
    else if (method == "PUT")
        s.Put(path, wrapped);
    else
        throw std::invalid_argument("TestServer: unsupported method " + method);
}

void TestServer::holdRoute(const std::string& path) {
    route("GET", path, [this](const ServedRequest&, ServedResponse& res) {
        // The wait gives mutex_ up, so other requests can be recorded and heldCount() read
        // meanwhile. Neither held_ nor releasing_ is ever set back: held_ counts every request
        // that got here, and one arriving after release() is answered at once.
        std::unique_lock lock(mutex_);
        ++held_;
        released_.wait(lock, [this] { return releasing_; });
        res.body = "late";
    });
}

void TestServer::release() {
    {
        std::lock_guard lock(mutex_);
        releasing_ = true;
    }
    released_.notify_all();
}

void TestServer::start() {
    // Bound and listening once this returns; connections wait in the backlog until the
    // accepting thread runs.
    port_ = impl_->server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("TestServer: cannot bind");
    impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave the thread accepting.
    while (!impl_->server->is_running())
        std::this_thread::yield();
}

std::string TestServer::baseUrl() const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::vector<ServedRequest> TestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Compares the path alone, since httplib keeps the query apart in params: a request for /a?x=1
// counts for /a.
int TestServer::requestCount(std::string_view path) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& r : requests_)
        if (r.path == path) ++n;
    return n;
}

int TestServer::heldCount() const {
    std::lock_guard lock(mutex_);
    return held_;
}

}  // namespace platform::net::testing
