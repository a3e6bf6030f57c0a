/*
 * Runs a cpp-httplib server on a loopback port with a thread of its own. Routes of each kind pass
 * through addRoute, which turns the library's request into a ServedRequest, records it and then
 * calls the responder with the library's response as a void pointer. Routes come first, then
 * start() binds and launches the thread; the destructor frees held and streaming handlers before
 * it stops and joins. The mutex guards the record and the hold state, which handlers and the
 * test's own thread share.
 */
#include "platform/net/test_server.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <thread>

#include <httplib.h>

#include "platform/net/web_request.h"

namespace platform::net::testing {

TlsFiles TlsFiles::make(const std::filesystem::path& dir, const std::string& stem,
                        const crypto::CertificateSubject& subject) {
    // The stem names both files: "server" gives server-cert.pem and server-key.pem.
    TlsFiles files{dir / (stem + "-cert.pem"), dir / (stem + "-key.pem")};
    crypto::SelfSignedCertificate::make(subject).writeFiles(files.certificateFile, files.keyFile);
    return files;
}

// The old path is read in the initialiser, before the body replaces it. Nested guards must end in
// reverse order, or an inner guard's file would be put back last.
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
        // The library reports an unusable certificate or key only through is_valid(), not by
        // throwing.
        if (!impl_->server->is_valid()) throw std::runtime_error("TLS server set-up failed");
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    // Small writes go out at once instead of waiting for the client to acknowledge earlier ones.
    impl_->server->set_tcp_nodelay(true);
    // The count is per connection: a client can send up to 1000 requests before it has to connect
    // again.
    impl_->server->set_keep_alive_max_count(1000);
}

TestServer::~TestServer() {
    // The flag ends streams without end and release() lets held handlers return. Both must come
    // before the join, which waits for handlers still running.
    stopping_ = true;
    release();
    // Not joinable when start() was never called or failed to bind.
    if (impl_->thread.joinable()) {
        impl_->server->stop();
        impl_->thread.join();
    }
}

void TestServer::record(ServedRequest request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
}

void TestServer::addRoute(const std::string& method, const std::string& path,
                          std::function<void(const ServedRequest&, void*)> respond) {
    // The responder and the method are captured by value, since the library keeps the handler long
    // after this call.
    auto wrapped = [this, respond = std::move(respond), method](const httplib::Request& req,
                                                                httplib::Response& res) {
        ServedRequest served;
        served.method = method;
        served.path = req.path;
        served.body = req.body;
        served.remotePort = req.remote_port;
        // A name sent twice keeps its last value: a=1&a=2 leaves "2" under "a".
        for (const auto& [k, v] : req.params)
            served.params[k] = v;
        // Header names arrive in the sender's spelling; lower-casing gives a test one key to look
        // up, so X-Test is found as x-test.
        for (const auto& [k, v] : req.headers) {
            std::string key = k;
            for (auto& c : key)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            served.headers[key] = v;
        }
        // Recorded before the response is made, so a request that is held or still streaming
        // already shows in requests().
        record(served);
        respond(served, &res);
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

void TestServer::route(const std::string& method, const std::string& path, Handler handler) {
    addRoute(method, path, [handler = std::move(handler)](const ServedRequest& served, void* r) {
        auto& res = *static_cast<httplib::Response*>(r);
        // A handler that sets nothing answers 200 with an empty text/plain body.
        ServedResponse out;
        handler(served, out);
        res.status = out.status;
        for (const auto& [k, v] : out.headers)
            res.set_header(k, v);
        res.set_content(out.body, out.contentType);
    });
}

// The body is not built in advance: the library calls the provider again and again with the offset
// reached, and each call writes one chunk. The provider runs after the route's handler has
// returned, so it holds the chunk and the size by value.
void TestServer::streamRoute(const std::string& method, const std::string& path,
                             StreamedResponse response) {
    addRoute(method, path, [this, response](const ServedRequest&, void* r) {
        auto& res = *static_cast<httplib::Response*>(r);
        res.status = response.status;
        constexpr std::size_t kChunk = 64 * 1024;
        auto chunk = std::make_shared<const std::string>(kChunk, response.fill);
        // Ends when the client goes away (a write fails) or the server stops.
        auto provide = [this, chunk, total = response.bytes](std::size_t offset,
                                                             httplib::DataSink& sink) {
            if (stopping_) return false;
            std::size_t n = kChunk;
            if (total) {
                if (offset >= *total) {
                    sink.done();
                    return true;
                }
                // The last chunk is cut to what is left: of 100000 bytes, offset 0 writes 65536
                // and offset 65536 writes 34464.
                n = static_cast<std::size_t>(std::min<std::uint64_t>(n, *total - offset));
            }
            return sink.write(chunk->data(), n);
        };
        // With a declared length the library stops at that size itself; a chunked body ends only
        // through done() or a failed provider.
        if (response.bytes && response.declareLength)
            res.set_content_provider(
                static_cast<std::size_t>(*response.bytes), response.contentType,
                [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return provide(offset, sink);
                });
        else
            res.set_chunked_content_provider(response.contentType, provide);
    });
}

void TestServer::holdRoute(const std::string& path) {
    route("GET", path, [this](const ServedRequest&, ServedResponse& res) {
        // Waiting gives the mutex up, so other requests can be recorded meanwhile. held_ counts
        // arrivals and does not fall again on release.
        std::unique_lock lock(mutex_);
        ++held_;
        released_.wait(lock, [this] { return releasing_; });
        res.body = "late";
    });
}

void TestServer::release() {
    {
        // Changed under the mutex, so that a handler between testing the flag and going to sleep
        // cannot miss the notification. The flag stays set: requests held later are answered at
        // once.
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
    // listen_after_bind() blocks for as long as the server accepts, hence the thread.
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

// Counts by path alone, whatever the method.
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
