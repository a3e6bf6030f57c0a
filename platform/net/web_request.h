#pragma once
// One HTTP(S) request over libcurl, run by the engine's transfer service (transfer_service.h):
// created, configured, sent; it then moves on in the Poll phase of each frame without
// blocking, and its results are read on the main thread once isDone().
//
//   auto request = platform::net::WebRequest::get(url);
//   auto operation = request->send();
//   co_await operation->wait();
//   if (request->error().empty()) use(request->downloadHandler()->text());
//
// error() is empty exactly on success: a transport failure (no connection, a time-out, a TLS
// failure), an HTTP status of 400 or more and an answer with no status fail, naming the cause
// or the status line.
// Peer and host verification are always on; a CA file (process-wide, or per request) lets a
// client trust a self-signed local server.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/net/download_handler.h"
#include "platform/net/hash128.h"

namespace platform::net {

using HeaderList = std::vector<std::pair<std::string, std::string>>;
using FormFields = std::vector<std::pair<std::string, std::string>>;
using ResponseHeaders = std::map<std::string, std::string>;

struct UploadHandler {
    std::vector<std::uint8_t> data;
    std::string contentType;
};

class WebRequest;
namespace detail {
class TransferService;
}

// The running send: polled with isDone(), or awaited in a routine with co_await wait().
class WebRequestAsyncOperation {
  public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request)
        : request_(std::move(request)) {}
    bool isDone() const;
    // The download progress, 1 once done.
    float progress() const;
    const std::shared_ptr<WebRequest>& request() const { return request_; }
    wait::Until wait() const;

  private:
    std::shared_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  public:
    // A GET with a buffer download handler.
    static std::shared_ptr<WebRequest> get(std::string url);
    // A POST of `form` URL-encoded (application/x-www-form-urlencoded), buffer download.
    static std::shared_ptr<WebRequest> post(std::string url, const FormFields& form);
    // A POST or PUT of raw bytes, buffer download.
    static std::shared_ptr<WebRequest> post(std::string url, std::vector<std::uint8_t> body,
                                            std::string contentType);
    static std::shared_ptr<WebRequest> put(std::string url, std::vector<std::uint8_t> body,
                                           std::string contentType = "application/octet-stream");
    // A GET whose body is opened as an asset bundle (see DownloadHandlerAssetBundle).
    static std::shared_ptr<WebRequest> getAssetBundle(std::string url, std::uint32_t crc = 0);
    static std::shared_ptr<WebRequest> getAssetBundle(std::string url, Hash128 hash,
                                                      std::uint32_t crc);
    static std::shared_ptr<WebRequest> getAssetBundle(std::string url, std::uint32_t version,
                                                      std::uint32_t crc);

    // The form body: unreserved characters kept, space as '+', the rest %XX.
    static std::string encodeForm(const FormFields& form);

    // The CA file every request trusts unless it names its own ({}: the system's store).
    static void setDefaultCaFile(std::filesystem::path file);
    static std::filesystem::path defaultCaFile();

    // Only through the factories (the running transfer shares the request).
    WebRequest(std::string url, std::string method);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // Configuration, before send (std::logic_error after). Header names and values with
    // CR, LF or NUL, and names with ':', are std::invalid_argument.
    void setRequestHeader(const std::string& name, const std::string& value);
    const HeaderList& requestHeaders() const { return headers_; }
    void setUploadHandler(std::unique_ptr<UploadHandler> handler);
    void setDownloadHandler(std::unique_ptr<DownloadHandler> handler);
    UploadHandler* uploadHandler() const { return upload_.get(); }
    DownloadHandler* downloadHandler() const { return download_.get(); }
    // A time-out over the whole transfer, 0 for none.
    void setTimeoutSeconds(double seconds);
    // The largest response body taken, counted after any content decoding, so that neither a
    // huge answer nor a small compressed one that unpacks huge can exhaust memory. A larger
    // one (declared or received) ends the transfer with the error "Response too large: over N
    // bytes". The default fits an API answer (the largest real one is a few KB); an asset
    // bundle request takes up to MaxBundleBytes. The body is held in one block reserved once
    // (its declared length, else the limit, which costs address space, not memory, until
    // written), so memory never holds more than the limit.
    static constexpr std::uint64_t DefaultMaxResponseBytes = std::uint64_t{256} << 10;
    static constexpr std::uint64_t MaxBundleBytes = std::uint64_t{64} << 20;
    void setMaxResponseBytes(std::uint64_t bytes);
    std::uint64_t maxResponseBytes() const { return maxResponseBytes_; }
    // Of a body that comes with an error status only this much is kept (enough to quote it in
    // the error text); the rest is counted and dropped as it arrives, and the transfer ends
    // once it passes the limit above.
    static constexpr std::size_t ErrorBodyHeadBytes = 1024;
    void setCaFile(std::filesystem::path file);  // overrides the default for this request

    // Starts the transfer on the current engine's transfer service. A request is sent once:
    // again, or after dispose(), is std::logic_error; so is a request not owned by a
    // shared_ptr, or no current engine.
    std::shared_ptr<WebRequestAsyncOperation> send();
    // Stops a running transfer: it ends with the error "Request aborted" and delivers nothing
    // more. Harmless when not running.
    void abort();
    // Aborts and releases the transfer's resources; the results read so far stay readable.
    void dispose();
    bool disposed() const { return disposed_; }

    bool isSent() const { return sent_; }
    bool isDone() const { return done_; }
    const std::string& error() const { return error_; }
    // The HTTP status of the final response, 0 before one arrived.
    long responseCode() const { return responseCode_; }
    // The headers of the final response, with its status line under StatusHeader
    // ("HTTP/1.1 200 OK"); a header of that name sent by the peer is dropped.
    static constexpr std::string_view StatusHeader = "STATUS";
    const ResponseHeaders& responseHeaders() const { return responseHeaders_; }
    // A response header by name, whatever its case.
    std::optional<std::string> responseHeader(std::string_view name) const;
    float downloadProgress() const;
    float uploadProgress() const;
    std::uint64_t downloadedBytes() const { return download_ ? download_->data().size() : 0; }
    // The body bytes the peer sent, kept or not (an error body beyond its head is not).
    std::uint64_t receivedBytes() const { return receivedBytes_; }
    // The length of the final response's body: its declared length, else what arrived, and
    // whether the transfer ended before it was all there.
    std::uint64_t bodyBytes() const {
        return declaredLength_ && !packed_ ? std::max(*declaredLength_, receivedBytes_)
                                           : receivedBytes_;
    }
    bool bodyCut() const { return tooLarge_ || errorBodyCut_; }

  private:
    friend class detail::TransferService;
    struct Curl;

    void checkNotSent(const char* what) const;
    // Called by the transfer service.
    void configure(Curl& curl);
    void transferEnded(int curlCode);
    void end(std::string error);
    void serviceGone();

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, std::int64_t dlTotal, std::int64_t dlNow,
                          std::int64_t ulTotal, std::int64_t ulNow);

    std::string url_;
    std::string method_;
    HeaderList headers_;
    std::unique_ptr<UploadHandler> upload_;
    std::unique_ptr<DownloadHandler> download_;
    double timeoutSeconds_ = 0;
    std::uint64_t maxResponseBytes_ = DefaultMaxResponseBytes;
    std::uint64_t receivedBytes_ = 0;
    std::optional<std::uint64_t> declaredLength_;  // of the final response
    bool packed_ = false;                          // the final response names a content encoding
    bool transferCoded_ =
        false;  // it names a transfer coding: its Content-Length is not its body's
    bool tooLarge_ = false;
    bool errorBodyCut_ = false;
    std::optional<std::filesystem::path> caFile_;

    bool sent_ = false;
    bool done_ = false;
    bool disposed_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::string statusLine_;
    long statusSeen_ = 0;  // libcurl's, when the body starts; it reports it only at the end
    ResponseHeaders responseHeaders_;
    std::int64_t downloadTotal_ = 0;
    std::int64_t downloadNow_ = 0;
    std::int64_t uploadTotal_ = 0;
    std::int64_t uploadNow_ = 0;

    std::unique_ptr<Curl> curl_;
    detail::TransferService* service_ = nullptr;
};

}  // namespace platform::net
