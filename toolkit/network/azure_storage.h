#pragma once
// Uploads a local file as a block blob to an Azure Storage account, signed with the account's
// shared key. The container is the name of the file's directory, the blob its file name:
// "data/photos/a.png" goes to <blob endpoint>/photos/a.png.
//
//   const std::string answer =
//       AzureStorage::UploadBlob(AzureStorageConstants::load(), "logs/run/today.txt");

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/web_request.h"
#include "platform/rx/rx.h"
#include "toolkit/network/azure_storage_constants.h"

namespace Corvane::Runtime::Network {

class AzureStorage {
  public:
    AzureStorage() = delete;

    static constexpr std::string_view kApiVersion = "2012-02-12";

    // Reads the file, signs and sends the PUT, and returns the service's answer text once it
    // has answered, blocking the calling thread meanwhile (a current engine's transfers are
    // driven; at most kBlockingTimeoutSeconds). Before anything is sent, a key that is no
    // Base64 fails with Corvane::Extensions::FormatException, a missing or unreadable file with
    // std::runtime_error, and a directory or file name outside [A-Za-z0-9._-] (it would
    // change the address) with std::invalid_argument. An error status fails with
    // WebRequestException; nothing is retried.
    static std::string UploadBlob(const AzureStorageConstants& constants,
                                  const std::filesystem::path& path);
    static constexpr double kBlockingTimeoutSeconds = 300;

    // The same as a stream, for callers on the engine's frame: on subscription the upload
    // starts; then the answer text once, and completion, or the failures above as the error.
    static platform::rx::Observable<std::string> UploadBlobAsync(AzureStorageConstants constants,
                                                                 std::filesystem::path path);

    // The RFC 1123 date of the invariant culture: "Sun, 06 Nov 1994 08:49:37 GMT".
    static std::string toRfc1123(std::chrono::system_clock::time_point time);
    // "PUT", the content length and the canonical headers and resource, on the 16 lines the
    // service signs.
    static std::string stringToSign(std::size_t contentLength, std::string_view date,
                                    std::string_view account, std::string_view blobPath);

  private:
    static std::shared_ptr<platform::net::WebRequest> makeUploadRequest(
        const AzureStorageConstants& constants, const std::filesystem::path& path);
    static std::string answerOf(const platform::net::WebRequest& request);
    // The engine clock's current time in RFC 1123 form.
    static std::string now();
    static std::string createAuthorizationHeader(const AzureStorageConstants& constants,
                                                 std::string_view canonicalizedString);
};

}  // namespace Corvane::Runtime::Network
