// The upload against the storage emulator, which checks the shared-key signature as the
// service does.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/crypto/base64.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/random.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/net/azurite.h"
#include "platform/net/network_wait.h"
#include "platform/net/web_request.h"
#include "platform/rx/testing/stream_on_engine.h"
#include "toolkit/network/azure_storage.h"
#include "toolkit/network/web_request_stream.h"

namespace Corvane::Runtime::Network {
namespace {

// This name is part of the host name, so it has to meet the account rule of makeEndPoint; the
// emulator and the signatures in call use the same one.
constexpr const char* kAccount = "pallixtools";
// A later version than the upload's, for the test's own calls (container, read-back).
constexpr const char* kTestApiVersion = "2021-08-06";

// Gives each test an emulator, an engine and settings that point at them. Members are built in
// declaration order, which matters twice here: the key must exist before the emulator that
// receives it, and the clock before the engine that runs on it.
class AzureStorageAzuriteTest : public ::testing::Test {
  protected:
    platform::testing::TempDir dir;
    const std::string key =
        platform::crypto::base64Encode(platform::crypto::randomBytes(64));  // this run's own
    platform::net::testing::AzuriteBlobService azurite{kAccount, key};
    platform::RealClock clock;
    platform::Engine engine{clock};
    AzureStorageConstants constants;

    // The settings give an endpoint on pallixtools.blob.localhost at the emulator's port. The
    // container "photos" has to exist before an upload, because the tests write their files under
    // data/photos and the directory name becomes the container.
    void SetUp() override {
        constants.Account = kAccount;
        constants.PrimaryAccessKey = key;
        constants.DomainSuffix = "localhost:" + std::to_string(azurite.port());
        auto created = call("PUT", "/photos", "?restype=container", "restype:container");
        ASSERT_EQ(created->responseCode(), 201) << created->error() << azurite.output();
    }

    // The stream is a temporary that closes at the end of its statement, so the bytes are written
    // out before the caller gets the path.
    std::filesystem::path write(const std::string& relative, const std::string& bytes) {
        auto file = dir.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // A bodiless call of the test's own, signed with the account's key.
    std::shared_ptr<platform::net::WebRequest> call(const std::string& method,
                                                    const std::string& path,
                                                    const std::string& query,
                                                    const std::string& canonicalQuery = "") {
        // One string serves both the signature and the x-ms-date header; reading the clock twice
        // could give two different seconds and a refused call.
        const std::string date = AzureStorage::toRfc1123(clock.wallNow());
        // The twelve newlines end the method line and eleven empty header lines. The content
        // length is among the empty ones, as these calls carry no body.
        std::string toSign = method + "\n\n\n\n\n\n\n\n\n\n\n\nx-ms-date:" + date +
                             "\nx-ms-version:" + kTestApiVersion + "\n/" + kAccount + path;
        // A query parameter is signed as its own line in the form name:value, so
        // "?restype=container" in the address is "restype:container" here.
        if (!canonicalQuery.empty()) toSign += "\n" + canonicalQuery;
        // The HMAC key is the decoded bytes, not the Base64 text.
        platform::crypto::Bytes keyBytes;
        EXPECT_TRUE(platform::crypto::tryBase64Decode(key, keyBytes));
        const std::string signature = platform::crypto::base64Encode(
            platform::crypto::hmacSha256(keyBytes, platform::crypto::bytesOf(toSign)));
        const std::string url = constants.BlobEndPoint() + path + query;
        // A method other than "GET" is sent as an empty PUT, while the signature covers the text
        // passed in, so callers must pass "GET" or "PUT".
        auto request = method == "GET" ? platform::net::WebRequest::get(url)
                                       : platform::net::WebRequest::put(url, {});
        request->setRequestHeader("x-ms-date", date);
        request->setRequestHeader("x-ms-version", kTestApiVersion);
        request->setRequestHeader("Authorization",
                                  std::string("SharedKey ") + kAccount + ":" + signature);
        // The Content-Type line was signed empty, so the request must not carry a type of its own.
        request->setRequestHeader("Content-Type", "");
        request->setTimeoutSeconds(30);
        platform::net::waitUntilDone(engine, *request->send());
        return request;
    }
};

TEST_F(AzureStorageAzuriteTest, TheBlockingUploadIsAcceptedAndStoresTheFile) {
    const auto file = write("data/photos/a.png", "\x89PNG picture bytes");
    // The emulator knows the SharedKey scheme only (the other is checked by the hand-written
    // service of azure_storage_test.cpp), and reads a zero length as an empty line whatever the
    // version, so an empty file is no case for it either.
    constants.Scheme = SharedKeyAuthorizationScheme::SharedKey;
    EXPECT_NO_THROW(AzureStorage::UploadBlob(constants, file)) << azurite.output();
    auto stored = call("GET", "/photos/a.png", "");
    ASSERT_EQ(stored->responseCode(), 200) << stored->error();
    EXPECT_EQ(stored->downloadHandler()->text(), "\x89PNG picture bytes");
}

TEST_F(AzureStorageAzuriteTest, AWrongKeyIsRefusedByTheService) {
    const auto file = write("data/photos/a.png", "bytes");
    // Only the settings get the other key. The fixture's key is unchanged, so call can still sign
    // a valid read-back below.
    constants.PrimaryAccessKey = platform::crypto::base64Encode(platform::crypto::randomBytes(64));
    try {
        AzureStorage::UploadBlob(constants, file);
        // Without this line an upload that throws nothing would let the test pass.
        ADD_FAILURE() << "the upload succeeded with a wrong key";
    } catch (const WebRequestException& e) {
        EXPECT_EQ(e.StatusCode(), 403);
    }
    // A 404 rather than a 403 shows that the read-back's own signature was accepted and that the
    // blob was not stored.
    EXPECT_EQ(call("GET", "/photos/a.png", "")->responseCode(), 404);
}

TEST_F(AzureStorageAzuriteTest, TheStreamFormUploadsToo) {
    const auto file = write("data/photos/b.txt", "streamed");
    auto got =
        platform::rx::testing::receiveToEnd(engine, AzureStorage::UploadBlobAsync(constants, file));
    ASSERT_FALSE(got->error) << platform::rx::describeError(got->error) << "\n" << azurite.output();
    EXPECT_TRUE(got->completed);
    EXPECT_EQ(call("GET", "/photos/b.txt", "")->downloadHandler()->text(), "streamed");
}

}  // namespace
}  // namespace Corvane::Runtime::Network
