/*
 * Carries one HTTP exchange from its settings to its outcome. send() first lets the download
 * handler answer locally, then configures a libcurl easy handle and gives it to the
 * TransferService. As the transfer moves, libcurl calls onHeader, onBody and onProgress, which
 * fill in headers, lengths, flags and body; transferEnded() turns those and the result code into
 * one error text, and end() marks the request done. service_ is set only while a transfer is
 * running, which is how abort() knows whether there is anything to stop.
 */
#include "platform/net/web_request.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <curl/curl.h>

#include "platform/engine/engine.h"
#include "platform/json/utf8.h"
#include "platform/net/transfer_service.h"

namespace platform::net {

// Keeps what libcurl uses in place, the header list and the error buffer, together with the handle
// that points to them, so that they live equally long.
struct WebRequest::Curl {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string caFile;

    // Either pointer may still be null, as when curl_easy_init fails in send().
    ~Curl() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

std::filesystem::path& defaultCaFileSlot() {
    static std::filesystem::path file;
    return file;
}

// The explicit length of 3 takes the zero byte into the set; a plain literal would end before it.
// A line break let through would start a header line of its own.
bool hasControl(const std::string& s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

// The casts matter: isspace is undefined for the negative values a plain char can have.
std::string trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, so std::equal cannot read past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Shared by post and put. The buffer handler is there so that the server's reply can be read.
std::shared_ptr<WebRequest> withBody(std::string url, std::string method,
                                     std::vector<std::uint8_t> body, std::string contentType) {
    auto request = std::make_shared<WebRequest>(std::move(url), std::move(method));
    auto upload = std::make_unique<UploadHandler>();
    upload->data = std::move(body);
    upload->contentType = std::move(contentType);
    request->setUploadHandler(std::move(upload));
    request->setDownloadHandler(std::make_unique<DownloadHandlerBuffer>());
    return request;
}

}  // namespace

// ---- the operation --------------------------------------------------------------------------

bool WebRequestAsyncOperation::isDone() const {
    return request_->isDone();
}

float WebRequestAsyncOperation::progress() const {
    return request_->isDone() ? 1.0f : request_->downloadProgress();
}

wait::Until WebRequestAsyncOperation::wait() const {
    // The condition captures its own copy of request_ rather than this, so it does not depend on
    // the operation object.
    return wait::until([request = request_] { return request->isDone(); });
}

// ---- making requests ------------------------------------------------------------------------

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
    auto request = std::make_shared<WebRequest>(std::move(url), "GET");
    request->setDownloadHandler(std::make_unique<DownloadHandlerBuffer>());
    return request;
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, const FormFields& form) {
    std::string body = encodeForm(form);
    return withBody(std::move(url), "POST", std::vector<std::uint8_t>(body.begin(), body.end()),
                    "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, std::vector<std::uint8_t> body,
                                             std::string contentType) {
    return withBody(std::move(url), "POST", std::move(body), std::move(contentType));
}

std::shared_ptr<WebRequest> WebRequest::put(std::string url, std::vector<std::uint8_t> body,
                                            std::string contentType) {
    return withBody(std::move(url), "PUT", std::move(body), std::move(contentType));
}

std::shared_ptr<WebRequest> WebRequest::getAssetBundle(std::string url, std::uint32_t crc) {
    auto request = std::make_shared<WebRequest>(std::move(url), "GET");
    request->setDownloadHandler(std::make_unique<DownloadHandlerAssetBundle>(crc));
    // onBody enforces this limit, which takes the place of the default one for bundles.
    request->setMaxResponseBytes(MaxBundleBytes);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::getAssetBundle(std::string url, Hash128 hash,
                                                       std::uint32_t crc) {
    auto request = std::make_shared<WebRequest>(std::move(url), "GET");
    request->setDownloadHandler(std::make_unique<DownloadHandlerAssetBundle>(hash, crc));
    request->setMaxResponseBytes(MaxBundleBytes);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::getAssetBundle(std::string url, std::uint32_t version,
                                                       std::uint32_t crc) {
    // A version number becomes a hash, so both kinds of caller take the same way through the
    // cache.
    return getAssetBundle(std::move(url), Hash128::fromVersion(version), crc);
}

// Writes name=value pairs joined by '&', a space as '+' and other reserved bytes as '%' and two
// hexadecimal digits: the field q with the value "a b&c" becomes q=a+b%26c.
std::string WebRequest::encodeForm(const FormFields& form) {
    static constexpr char hex[] = "0123456789ABCDEF";
    auto encode = [](std::string& out, std::string_view text) {
        // Taken as unsigned char, so that a UTF-8 byte above 127 gives table indices from 0 to 15
        // and not negative ones.
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    };
    std::string out;
    for (const auto& [name, value] : form) {
        // After the first field out holds at least "=", so the separator is right even when that
        // field's name and value are empty.
        if (!out.empty()) out += '&';
        encode(out, name);
        out += '=';
        encode(out, value);
    }
    return out;
}

void WebRequest::setDefaultCaFile(std::filesystem::path file) {
    defaultCaFileSlot() = std::move(file);
}

std::filesystem::path WebRequest::defaultCaFile() {
    return defaultCaFileSlot();
}

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)) {
    // The method goes into the request line as it stands, where a space or a line break would
    // change the line's structure.
    if (method_.empty() || hasControl(method_) || method_.find(' ') != std::string::npos)
        throw std::invalid_argument("bad request method");
}

WebRequest::~WebRequest() {
    // The service must let go of the handle and of its pointer to this request before curl_ is
    // destroyed with the other members.
    abort();
}

// ---- configuration --------------------------------------------------------------------------

void WebRequest::checkNotSent(const char* what) const {
    // configure() hands the settings to libcurl during send(), so a later change would be lost or
    // would disturb a running transfer.
    if (sent_ || disposed_)
        throw std::logic_error(std::string(what) + ": the request has already been sent");
}

void WebRequest::setRequestHeader(const std::string& name, const std::string& value) {
    checkNotSent("setRequestHeader");
    if (name.empty() || hasControl(name) || name.find(':') != std::string::npos ||
        hasControl(value))
        throw std::invalid_argument("bad request header: " + name);
    // Appended, not replaced: a name set twice is sent as two lines.
    headers_.emplace_back(name, value);
}

void WebRequest::setUploadHandler(std::unique_ptr<UploadHandler> handler) {
    checkNotSent("setUploadHandler");
    // During the transfer libcurl reads the body straight from this handler's bytes, so swapping
    // the handler after send() would free them under it.
    upload_ = std::move(handler);
}

void WebRequest::setDownloadHandler(std::unique_ptr<DownloadHandler> handler) {
    checkNotSent("setDownloadHandler");
    download_ = std::move(handler);
}

void WebRequest::setTimeoutSeconds(double seconds) {
    checkNotSent("setTimeoutSeconds");
    // Zero stands for no time-out; NaN, infinity and negative numbers all become zero.
    timeoutSeconds_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

void WebRequest::setMaxResponseBytes(std::uint64_t bytes) {
    checkNotSent("setMaxResponseBytes");
    // For a packed body the limit counts the unpacked bytes, since onBody sees them unpacked. It
    // is also the room reserved when the length is unknown.
    maxResponseBytes_ = bytes;
}

void WebRequest::setCaFile(std::filesystem::path file) {
    checkNotSent("setCaFile");
    caFile_ = std::move(file);
}

// ---- running --------------------------------------------------------------------------------

std::shared_ptr<WebRequestAsyncOperation> WebRequest::send() {
    checkNotSent("send");
    // The operation shares ownership of the request, which needs a shared_ptr that already owns
    // it; one on the stack is refused here.
    auto self = weak_from_this().lock();
    if (!self) throw std::logic_error("send: a WebRequest must be owned by a shared_ptr");
    Engine* engine = Engine::currentOrNull();
    if (!engine) throw std::logic_error("send: no current engine");
    // Set before the first step that can fail, so a request that ends at once with an error cannot
    // be sent again either.
    sent_ = true;
    auto operation = std::make_shared<WebRequestAsyncOperation>(self);
    if (download_) {
        // A local outcome ends the request before any libcurl handle exists; service_ stays null,
        // so a later abort() changes nothing.
        if (auto outcome = download_->beginLocally(*this)) {
            end(std::move(*outcome));
            return operation;
        }
    }
    curl_ = std::make_unique<Curl>();
    curl_->easy = curl_easy_init();
    if (!curl_->easy) {
        end("Cannot create the transfer");
        return operation;
    }
    configure(*curl_);
    auto& service = engine->service<detail::TransferService>();
    // A failed start becomes the request's error, so the caller learns of it through the operation
    // as with a network failure. service_ is set only after success, so abort() cannot stop a
    // transfer that never started.
    try {
        service.start(*this, curl_->easy);
    } catch (const std::exception& e) {
        end(e.what());
        return operation;
    }
    service_ = &service;
    return operation;
}

// Translates the settings into libcurl options. libcurl copies the strings but not the error
// buffer, the header list or the body, so c and the upload handler must stay in place until the
// transfer is over.
void WebRequest::configure(Curl& c) {
    CURL* h = c.easy;
    curl_easy_setopt(h, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, c.errorBuffer);
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Holds both the first address and redirect targets to HTTP and HTTPS; libcurl by itself also
    // knows schemes such as file.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 32L);
    // libcurl unpacks a compressed body before handing it to onBody, so the byte counts there can
    // exceed the declared length.
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    // Verification is never switched off; a CA file only adds whom to trust.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty path given to setCaFile still counts as set: it keeps the default file out, and
    // CURLOPT_CAINFO is left untouched.
    const std::filesystem::path ca = caFile_ ? *caFile_ : defaultCaFile();
    if (!ca.empty()) {
        c.caFile = ca.string();
        curl_easy_setopt(h, CURLOPT_CAINFO, c.caFile.c_str());
    }
    // Rounded up, and at least 1, because libcurl takes 0 as no time-out: 0.0004 s becomes 1 ms,
    // 2.5 s becomes 2500 ms.
    if (timeoutSeconds_ > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(std::max(1.0, std::ceil(timeoutSeconds_ * 1000))));

    if (method_ == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (method_ == "HEAD") {
        // Tells libcurl that no body follows; otherwise it would wait for the bytes a HEAD
        // answer's Content-Length names.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
        if (method_ == "POST")
            curl_easy_setopt(h, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }
    bool hasContentType = false;
    for (const auto& [name, value] : headers_) {
        // Noted so that a type set by the caller wins over the upload handler's.
        if (equalsIgnoreCase(name, "Content-Type")) hasContentType = true;
        c.headers = curl_slist_append(c.headers, (name + ": " + value).c_str());
    }
    if (upload_ || method_ == "POST" || method_ == "PUT") {
        // An empty body needs a pointer that is not null: given a null one, libcurl would ask a
        // read callback for the body instead.
        static const std::uint8_t none = 0;
        const std::uint8_t* data = upload_ && !upload_->data.empty() ? upload_->data.data() : &none;
        const auto size = upload_ ? upload_->data.size() : 0;
        // The size is given outright because the body may contain zero bytes, at which libcurl's
        // own measuring would stop.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, data);
        if (!hasContentType) {
            // Without this libcurl would label every body as a form.
            std::string type = upload_ && !upload_->contentType.empty()
                                   ? upload_->contentType
                                   : std::string("application/octet-stream");
            c.headers = curl_slist_append(c.headers, ("Content-Type: " + type).c_str());
        }
        // A header name with nothing after the colon takes the header out. Otherwise libcurl may
        // announce a larger body with "Expect: 100-continue" and pause for the server's go-ahead.
        c.headers = curl_slist_append(c.headers, "Expect:");
    }
    if (c.headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, c.headers);

    // The callbacks are static functions that get this request back as their last or first
    // argument, so it must not go away while the transfer is attached.
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WebRequest::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &WebRequest::onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &WebRequest::onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    // Without this libcurl leaves the progress callback uncalled.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
}

// Takes the body piece by piece. receivedBytes_ counts what is offered, kept or not, so the limit
// also holds for bodies that are dropped. Statuses from 400 up keep only a head of the body;
// others keep all of it or fail as too large.
std::size_t WebRequest::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    const std::size_t n = size * count;
    const bool first = request->receivedBytes_ == 0;
    request->receivedBytes_ += n;
    // The status the body belongs to is libcurl's reading of it, which takes lines our reader
    // would read otherwise ("http/1.1 500" is an HTTP/1.0 200 to it).
    if (first && request->curl_)
        curl_easy_getinfo(request->curl_->easy, CURLINFO_RESPONSE_CODE, &request->statusSeen_);
    // Taking less than offered makes libcurl end the transfer.
    if (request->statusSeen_ >= 400) {
        // Only the head of an error body is worth keeping: it is quoted, never parsed.
        if (first && request->download_) request->download_->reserve(ErrorBodyHeadBytes);
        // What came before this piece. With a head of 100 bytes, two pieces of 70 keep 70 and then
        // 30, and a third keeps nothing.
        const std::uint64_t kept = request->receivedBytes_ - n;
        if (request->download_ && kept < ErrorBodyHeadBytes)
            request->download_->receive(data, static_cast<std::size_t>(std::min<std::uint64_t>(
                                                  n, ErrorBodyHeadBytes - kept)));
        // The rest is read but not stored, so that the answer can end normally and its connection
        // be used again.
        if (request->receivedBytes_ <= request->maxResponseBytes_) return n;
        request->errorBodyCut_ = true;  // the status says all there is to say
        return 0;
    }
    const std::uint64_t limit = request->maxResponseBytes_;
    // A declared length over the limit ends the transfer at the first piece: with a limit of 1000
    // and 5000 declared, nothing is stored.
    if (request->receivedBytes_ > limit ||
        (request->declaredLength_ && *request->declaredLength_ > limit)) {
        request->tooLarge_ = true;
        return 0;
    }
    // Without a handler the body is counted and dropped.
    if (!request->download_) return n;
    // One block for the whole body: growing by doubling would hold old and new at once. A
    // packed body's declared length is that of the packed bytes, not of what they unpack to.
    if (first)
        request->download_->reserve(request->packed_ ? limit
                                                     : request->declaredLength_.value_or(limit));
    request->download_->receive(data, n);
    return n;
}

// Reads one header line per call. Each way out returns the full size, also for lines it passes
// over, since any other number makes libcurl fail the transfer.
std::size_t WebRequest::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::string_view line(data, size * count);
    // A line that begins with a line break ends the head for libcurl, whatever follows on it.
    if (line.empty() || line.front() == '\r' || line.front() == '\n') return size * count;
    // libcurl takes a status line in any case ("http/1.1 500 ..."); so must its reader here.
    if (equalsIgnoreCase(line.substr(0, 5), "HTTP/")) {
        // A new response (after a redirect or an interim answer): its headers replace the last.
        // The status line is kept among them as "STATUS", where response readers look for it.
        request->statusLine_ = trim(line);
        request->responseHeaders_.clear();
        request->responseHeaders_.emplace(std::string(StatusHeader), request->statusLine_);
        // Left standing, a redirect's Content-Length or coding would be applied to the body of the
        // answer that follows it.
        request->declaredLength_.reset();
        request->packed_ = false;
        request->transferCoded_ = false;
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        // A name must stand right before its colon ("Content-Length :9" is no Content-Length
        // to libcurl, which then reads to the close): a blank in it makes the line no header.
        const std::string_view rawName = line.substr(0, colon);
        if (rawName.empty() || rawName.find_first_of(" \t") != std::string_view::npos)
            return size * count;
        std::string name(rawName);
        // A peer's own "Status" header must not pass for the status line.
        if (equalsIgnoreCase(name, StatusHeader)) return size * count;
        // The line still has its line break at the end, which trim removes along with the blanks.
        std::string value = trim(line.substr(colon + 1));
        if (equalsIgnoreCase(name, "Content-Length")) {
            std::uint64_t length = 0;
            // The whole value must be a number that fits: "12x", "-1" or one beyond 64 bits leaves
            // the length undeclared.
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), length);
            if (ec == std::errc() && end == value.data() + value.size() && !request->transferCoded_)
                request->declaredLength_ = length;
        } else if (equalsIgnoreCase(name, "Transfer-Encoding") &&
                   !equalsIgnoreCase(value, "identity")) {
            // A chunked (or otherwise coded) body ends where its coding says, whatever length
            // the answer names beside it.
            request->transferCoded_ = true;
            // Drops a length read earlier, while the flag above keeps out one that comes later, so
            // the order of the two headers makes no difference.
            request->declaredLength_.reset();
        } else if (equalsIgnoreCase(name, "Content-Encoding") &&
                   !equalsIgnoreCase(value, "identity")) {
            request->packed_ = true;
        }
        // A repeated header is joined to the first: "Via: a" and "Via: b" give "a, b".
        auto [it, inserted] = request->responseHeaders_.try_emplace(name, value);
        if (!inserted) it->second += ", " + value;
    }
    return size * count;
}

// Only stores the numbers for downloadProgress() and uploadProgress(). A total is 0 as long as
// libcurl does not know it, and a return value other than 0 would end the transfer.
int WebRequest::onProgress(void* self, std::int64_t dlTotal, std::int64_t dlNow,
                           std::int64_t ulTotal, std::int64_t ulNow) {
    auto* request = static_cast<WebRequest*>(self);
    request->downloadTotal_ = dlTotal;
    request->downloadNow_ = dlNow;
    request->uploadTotal_ = ulTotal;
    request->uploadNow_ = ulNow;
    return 0;
}

// Decides the outcome, the most telling cause first: the size limit, a failed transfer, an HTTP
// error status, a missing status, and last the download handler's verdict. The service has already
// detached the handle, so service_ is cleared before anything else.
void WebRequest::transferEnded(int curlCode) {
    service_ = nullptr;
    long status = 0;
    curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status);
    responseCode_ = status;
    const auto code = static_cast<CURLcode>(curlCode);
    // Comes before the result code, because onBody's refusal reaches libcurl as a mere write
    // error, whose text would hide the reason.
    if (tooLarge_) {
        end("Response too large: over " + std::to_string(maxResponseBytes_) + " bytes");
        return;
    }
    // A write error that onBody caused by cutting an error body short is let through, so that a
    // 500 with a huge page is reported by its status line.
    if (code != CURLE_OK && !(errorBodyCut_ && code == CURLE_WRITE_ERROR)) {
        std::string text = curl_easy_strerror(code);
        // libcurl may leave the buffer empty; the general text for the code then stands alone.
        std::string detail = trim(curl_->errorBuffer);
        if (!detail.empty()) text += ": " + detail;
        end(std::move(text));
        return;
    }
    if (status >= 400) {
        // The status line is preferred because it carries the server's own wording; the bare
        // number serves when none was read.
        end(statusLine_.empty() ? "HTTP error " + std::to_string(status)
                                : platform::json::excerpt(statusLine_));
        return;
    }
    // libcurl passes a status line such as "HTTP/2-1 404" as status -1: no answer at all.
    if (status < 100) {
        end("No HTTP status: " + platform::json::excerpt(statusLine_));
        return;
    }
    // Statuses from 100 to 399 arrive here, so a 304 is a success unless the handler objects.
    end(download_ ? download_->finish(*this) : std::string());
}

// The one place where a request becomes done; an empty text means success.
void WebRequest::end(std::string error) {
    error_ = std::move(error);
    done_ = true;
}

void WebRequest::serviceGone() {
    // The service has detached the handle itself and is going away, so stop() must not be called
    // on it any more.
    service_ = nullptr;
    if (!done_) end("Request aborted: the engine shut down");
}

// Acts only on a running transfer: an unsent request stays undone, and a finished one keeps its
// outcome. No handler's finish() runs for an aborted request.
void WebRequest::abort() {
    if (service_) {
        service_->stop(curl_->easy);
        service_ = nullptr;
        if (!done_) end("Request aborted");
    }
}

void WebRequest::dispose() {
    // Must come before the reset, since stopping needs the easy handle. Body and headers received
    // so far are kept.
    abort();
    disposed_ = true;
    curl_.reset();
}

// Goes through all headers because names match in any case. No value means the header is absent,
// which differs from an empty one.
std::optional<std::string> WebRequest::responseHeader(std::string_view name) const {
    for (const auto& [key, value] : responseHeaders_)
        if (equalsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

float WebRequest::downloadProgress() const {
    if (done_) return 1.0f;
    // An unknown total gives 0 until the request is done, so a body without a length jumps from 0
    // to 1.
    if (downloadTotal_ <= 0) return 0.0f;
    return std::clamp(static_cast<float>(downloadNow_) / static_cast<float>(downloadTotal_), 0.0f,
                      1.0f);
}

float WebRequest::uploadProgress() const {
    // A finished request reports 1 even if it had nothing to upload; before that, one without an
    // upload handler reports 0.
    if (done_ || !upload_) return done_ ? 1.0f : 0.0f;
    if (uploadTotal_ <= 0) return 0.0f;
    return std::clamp(static_cast<float>(uploadNow_) / static_cast<float>(uploadTotal_), 0.0f,
                      1.0f);
}

}  // namespace platform::net
