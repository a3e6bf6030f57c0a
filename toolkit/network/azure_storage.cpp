#include "toolkit/network/azure_storage.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/crypto/base64.h"
#include "platform/crypto/digest.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/net/network_wait.h"
#include "platform/net/web_request.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/network/web_request_stream.h"

namespace Corvane::Runtime::Network {

namespace {

// A name that reaches the address and the signed resource unchanged.
bool isPlainName(const std::string& name) {
    // "." and ".." pass the character test below but would be steps in a path, not names.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    if (!platform::files::isFile(path))
        throw std::runtime_error("AzureStorage: no file " + path.string());
    auto bytes = platform::files::readFile(path);
    if (!bytes) throw std::runtime_error("AzureStorage: cannot read " + path.string());
    return std::move(*bytes);
}

}  // namespace

std::string AzureStorage::toRfc1123(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // Indexed by weekday, where Sunday is 0, and by month less 1. The names are fixed English, so
    // the device's locale does not matter.
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // floor and not a cast, which rounds toward zero: before 1970 that would leave a negative time
    // of day.
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<std::chrono::days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    char text[40];
    // Gives for example "Sun, 01 Apr 2018 09:30:00 GMT", which is 29 characters.
    std::snprintf(
        text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT", days[weekday{day}.c_encoding()],
        static_cast<unsigned>(date.day()), months[static_cast<unsigned>(date.month()) - 1],
        static_cast<int>(date.year()), static_cast<int>(clock.hours().count()),
        static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    return text;
}

std::string AzureStorage::stringToSign(std::size_t contentLength, std::string_view date,
                                       std::string_view account, std::string_view blobPath) {
    std::string text = "PUT\n\n\n";
    text += std::to_string(contentLength);
    text += "\n\n\n\n\n\n\n\n\n";
    // The canonical headers, then the canonical resource.
    text.append("x-ms-blob-type:BlockBlob\nx-ms-date:").append(date);
    text.append("\nx-ms-version:").append(kApiVersion);
    text.append("\n/").append(account).append("/").append(blobPath);
    return text;
}

std::string AzureStorage::now() {
    return toRfc1123(platform::Engine::current().clock().wallNow());
}

std::string AzureStorage::createAuthorizationHeader(const AzureStorageConstants& constants,
                                                    std::string_view canonicalizedString) {
    platform::crypto::Bytes key;
    if (!platform::crypto::tryBase64Decode(constants.PrimaryAccessKey, key))
        throw Extensions::FormatException("AzureStorage: the access key is not valid Base64");
    // The HMAC key is the decoded bytes, not the Base64 text.
    const auto digest =
        platform::crypto::hmacSha256(key, platform::crypto::bytesOf(canonicalizedString));
    return std::string(SchemeName(constants.Scheme)) + " " + constants.Account + ":" +
           platform::crypto::base64Encode(digest);
}

std::shared_ptr<platform::net::WebRequest> AzureStorage::makeUploadRequest(
    const AzureStorageConstants& constants, const std::filesystem::path& path) {
    // Only the last two parts of the path count: "/data/images/a.png" becomes "images/a.png". A
    // bare "a.png" has an empty container name and is refused.
    const std::string container = path.parent_path().filename().string();
    const std::string file = path.filename().string();
    if (!isPlainName(container) || !isPlainName(file))
        throw std::invalid_argument(
            "AzureStorage: the directory and file names must be plain names");
    const std::string blobPath = container + "/" + file;
    const std::string endPoint = constants.BlobEndPoint();  // checks the account

    auto body = readAll(path);
    // Taken once: a second call to now() could fall in the next second, and header and signature
    // would differ.
    const std::string date = now();
    // body.size() has to be read here, before the body is moved into the request.
    const std::string authorization = createAuthorizationHeader(
        constants, stringToSign(body.size(), date, constants.Account, blobPath));

    auto request = platform::net::WebRequest::put(endPoint + "/" + blobPath, std::move(body));
    request->setRequestHeader("x-ms-blob-type", "BlockBlob");
    request->setRequestHeader("x-ms-date", date);
    request->setRequestHeader("x-ms-version", std::string(kApiVersion));
    request->setRequestHeader("Authorization", authorization);
    // The signed string has no content type, so none may be sent: an empty value keeps the
    // transport from adding its own.
    request->setRequestHeader("Content-Type", "");
    return request;
}

std::string AzureStorage::answerOf(const platform::net::WebRequest& request) {
    return request.downloadHandler() ? request.downloadHandler()->text() : std::string();
}

std::string AzureStorage::UploadBlob(const AzureStorageConstants& constants,
                                     const std::filesystem::path& path) {
    auto request = makeUploadRequest(constants, path);
    // Nobody can cancel a blocked caller: a silent service fails the upload in the end.
    request->setTimeoutSeconds(kBlockingTimeoutSeconds);
    auto operation = request->send();
    platform::net::waitUntilDone(platform::Engine::current(), *operation);
    if (!request->error().empty()) throw WebRequestException(*request);
    return answerOf(*request);
}

platform::rx::Observable<std::string> AzureStorage::UploadBlobAsync(AzureStorageConstants constants,
                                                                    std::filesystem::path path) {
    // The lambda owns the constants and the path, so it may run after this method has returned;
    // the file is read and the date taken when it runs.
    return WebRequestStream::send([constants = std::move(constants), path = std::move(path)] {
               return makeUploadRequest(constants, path);
           })
        .select([](const WebRequestStream::Request& request) { return answerOf(*request); });
}

}  // namespace Corvane::Runtime::Network
