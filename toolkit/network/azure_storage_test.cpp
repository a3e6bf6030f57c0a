/*
 * Tests uploads against a local HTTPS server that plays the storage service, and tests signing
 * text, dates and settings on their own. The fixture points the settings at the server, and upload
 * runs the stream form on the engine until it ends. On the server, checkSignature rebuilds the
 * string to sign from the request that arrived and answers 201, 400 or 403, so a test sees a wrong
 * signature as a failed upload. Both sides must use the key bytes in kKeyBytes.
 */
#include "toolkit/network/azure_storage.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crypto/base64.h"
#include "platform/crypto/digest.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/net/test_server.h"
#include "platform/rx/testing/stream_on_engine.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/network/web_request_stream.h"

namespace Corvane::Runtime::Network {
namespace {

using platform::net::testing::ServedRequest;
using platform::net::testing::ServedResponse;
using platform::testing::TempDir;

// The raw key: checkSignature uses these bytes directly, while SetUp stores their Base64 form in
// the settings, as the upload expects.
const std::string kKeyBytes = "local test key, not a secret";

// An absent header becomes the text "<missing>", which spoils the rebuilt string or fails a later
// check, so the request is refused instead of the handler failing. Names are looked up in lower
// case.
std::string header(const ServedRequest& r, const std::string& name) {
    auto it = r.headers.find(name);
    return it == r.headers.end() ? "<missing>" : it->second;
}

// The service's side: the string to sign rebuilt from what arrived, and the signature checked
// against the key. Any mismatch answers 403 with the reason.
void checkSignature(const ServedRequest& r, ServedResponse& res) {
    // Sixteen lines: the method, eleven lines of which only the fourth, the content length, is
    // filled, three x-ms headers in alphabetical order, and the resource. For the path
    // /photos/a.png the last line is /acct/photos/a.png.
    const std::vector<std::string> lines = {r.method,
                                            "",
                                            "",
                                            header(r, "content-length"),
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "x-ms-blob-type:" + header(r, "x-ms-blob-type"),
                                            "x-ms-date:" + header(r, "x-ms-date"),
                                            "x-ms-version:" + header(r, "x-ms-version"),
                                            "/acct" + r.path};
    std::string toSign;
    // Newlines go between the lines, with none after the last; an extra one would change the
    // digest.
    for (std::size_t i = 0; i < lines.size(); ++i)
        toSign += (i ? "\n" : "") + lines[i];
    const auto digest = platform::crypto::hmacSha256(platform::crypto::bytesOf(kKeyBytes),
                                                     platform::crypto::bytesOf(toSign));
    const std::string signature = "acct:" + platform::crypto::base64Encode(digest);
    const std::string authorization = header(r, "authorization");
    // The scheme's name is not part of the signed text, so the same signature is valid after
    // either name.
    if (authorization != "SharedKey " + signature &&
        authorization != "SharedKeyList " + signature) {
        res.status = 403;
        res.body = "signature mismatch";
    } else if (header(r, "x-ms-blob-type") != "BlockBlob" || r.headers.count("content-type") ||
               header(r, "x-ms-version") != "2012-02-12" ||
               !std::regex_match(header(r, "x-ms-date"),
                                 std::regex("[A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} "
                                            "\\d{2}:\\d{2}:\\d{2} GMT"))) {
        res.status = 400;
        res.body = "bad headers";
    } else {
        res.status = 201;
        // The body size in the answer lets a test check how many bytes arrived.
        res.body = "created " + std::to_string(r.body.size());
    }
}

// Each test gets its own server, files and settings, so a test may change constants without
// restoring them for the next.
class AzureStorageTest : public ::testing::Test {
  protected:
    TempDir dir;
    platform::net::testing::TrustedHttpsServer server{
        {"acct.blob.localhost", {"acct.blob.localhost"}, {}, 1}};  // outlives the engine
    platform::RealClock clock;
    platform::Engine engine{clock};
    AzureStorageConstants constants;

    // The routes are set before the server starts. Its port goes into the domain suffix, so the
    // endpoint's host is acct.blob.localhost, the name the server was given.
    void SetUp() override {
        server.route("PUT", "/photos/a.png", checkSignature);
        server.route("PUT", "/photos/empty.bin", checkSignature);
        server.start();
        constants.Account = "acct";
        constants.PrimaryAccessKey =
            platform::crypto::base64Encode(platform::crypto::bytesOf(kKeyBytes));
        constants.DomainSuffix = "localhost:" + std::to_string(server.port());
        // The hex escape stops at P, which is no hex digit, so the file holds 18 bytes: 0x89 and
        // 17 characters.
        write("data/photos/a.png", "\x89PNG picture bytes");
        write("data/photos/empty.bin", "");
    }

    std::filesystem::path write(const std::string& relative, const std::string& bytes) {
        auto file = dir.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    using Outcome = platform::rx::testing::Received<std::string>;
    // Drives the engine until the stream ends and returns a copy of what was received, with a
    // failure held in error instead of thrown.
    Outcome upload(const std::string& relative) {
        return *platform::rx::testing::receiveToEnd(
            engine, AzureStorage::UploadBlobAsync(constants, dir.path() / relative));
    }
    // Returns an assertion result rather than a bool, so that a failed expectation can carry an
    // explanation.
    template <class E>
    static ::testing::AssertionResult failedWith(const Outcome& o) {
        return platform::rx::testing::IsError<E>(o.error);
    }
};

TEST_F(AzureStorageTest, UploadIsSignedAndAcceptedByTheService) {
    for (auto scheme :
         {SharedKeyAuthorizationScheme::SharedKey, SharedKeyAuthorizationScheme::SharedKeyList}) {
        constants.Scheme = scheme;
        auto got = upload("data/photos/a.png");
        ASSERT_FALSE(got.error) << SchemeName(scheme);
        EXPECT_TRUE(got.completed);
        EXPECT_EQ(got.values, (std::vector<std::string>{"created 18"}));
    }
    // The server's list holds one request for each pass of the loop, in the loop's order:
    // SharedKey first, then SharedKeyList.
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "\x89PNG picture bytes");
    // Searching with rfind from position 0 tests for a prefix. The space after the scheme matters:
    // "SharedKey acct:" does not match a header that starts with "SharedKeyList".
    EXPECT_EQ(requests[0].headers.at("authorization").rfind("SharedKey acct:", 0), 0u);
    EXPECT_EQ(requests[1].headers.at("authorization").rfind("SharedKeyList acct:", 0), 0u);
}

// The server signs the content-length header it received, so success means that the client signed
// "0" and not an empty line.
TEST_F(AzureStorageTest, AnEmptyFileSignsLengthZeroAndSendsNoBytes) {
    auto got = upload("data/photos/empty.bin");
    ASSERT_FALSE(got.error);
    EXPECT_EQ(got.values, (std::vector<std::string>{"created 0"}));
    EXPECT_EQ(server.requests().at(0).headers.at("content-length"), "0");
}

TEST_F(AzureStorageTest, AWrongKeyFailsWithTheServiceStatus) {
    // This is valid Base64, so the upload gets past decoding and is refused by the server, not by
    // the client.
    constants.PrimaryAccessKey = platform::crypto::base64Encode(platform::crypto::bytesOf("other"));
    auto got = upload("data/photos/a.png");
    ASSERT_TRUE(failedWith<WebRequestException>(got));
    // The stream delivers its error as an exception pointer, which has to be rethrown before the
    // status and the answer text can be read.
    try {
        std::rethrow_exception(got.error);
    } catch (const WebRequestException& e) {
        EXPECT_EQ(e.StatusCode(), 403);
        EXPECT_EQ(e.Text(), "signature mismatch");
    }
    EXPECT_EQ(server.requests().size(), 1u);  // not retried
}

// The cases share one server, and the last check covers them all: no request may have arrived.
// Each case spoils one input and leaves the rest good, so the expected error type points to that
// input.
TEST_F(AzureStorageTest, BadInputFailsBeforeAnythingIsSent) {
    auto good = constants;
    constants.PrimaryAccessKey = "not base64!";
    EXPECT_TRUE(failedWith<Extensions::FormatException>(upload("data/photos/a.png")));
    // Puts the valid key back; otherwise the key could be what fails the cases below.
    constants = good;
    EXPECT_TRUE(failedWith<std::runtime_error>(upload("data/photos/missing.png")));
    // This path names an existing directory, which cannot be read as a file.
    EXPECT_TRUE(failedWith<std::runtime_error>(upload("data/photos")));
    EXPECT_TRUE(failedWith<std::invalid_argument>(upload("data/photos/a b.png")));
    // The names fail on different rules: a dot and a slash, a capital letter, two characters where
    // three are needed, and no characters.
    for (const char* account : {"evil.example/x", "Acct", "ab", ""}) {
        constants.Account = account;
        EXPECT_TRUE(failedWith<std::invalid_argument>(upload("data/photos/a.png"))) << account;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(AzureStorageSigningTest, StringToSignHasTheSixteenLinesOfTheService) {
    const std::string text =
        AzureStorage::stringToSign(5, "Sun, 06 Nov 1994 08:49:37 GMT", "acct", "photos/a.png");
    std::vector<std::string> lines;
    std::stringstream in(text);
    // The 15 newlines split the text into 16 entries, and empty lines are kept, so an index here
    // is the line's position in the signed text.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "PUT");
    EXPECT_EQ(lines[3], "5");
    EXPECT_EQ(lines[12], "x-ms-blob-type:BlockBlob");
    EXPECT_EQ(lines[13], "x-ms-date:Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(lines[14], "x-ms-version:2012-02-12");
    EXPECT_EQ(lines[15], "/acct/photos/a.png");
    for (int i : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(lines[i], "") << i;
}

TEST(AzureStorageSigningTest, DatesAreWrittenInRfc1123) {
    using namespace std::chrono;
    EXPECT_EQ(AzureStorage::toRfc1123(system_clock::time_point{seconds{784111777}}),
              "Sun, 06 Nov 1994 08:49:37 GMT");
    // The 999 milliseconds are dropped, not rounded: rounding up would print 00:00:01. The date
    // also checks the first second of a year.
    EXPECT_EQ(
        AzureStorage::toRfc1123(system_clock::time_point{seconds{1798761600} + milliseconds{999}}),
        "Fri, 01 Jan 2027 00:00:00 GMT");
}

TEST(AzureStorageConstantsTest, SettingsComeFromTheirAsset) {
    TempDir root;
    // The resource root is shared by the whole process, so it is saved here and put back at the
    // end for the tests that follow.
    const auto savedRoot = platform::Resources::root();
    platform::Resources::setRoot(root.path());
    std::filesystem::create_directories(root.path() / "Configurations");
    // The file carries the .json extension, while the path that load uses by default has none.
    std::ofstream(root.path() / "Configurations/AzureStorageConstants.json")
        << R"({"Account":"tools7","PrimaryAccessKey":"a2V5"})";
    auto loaded = AzureStorageConstants::load();
    EXPECT_EQ(loaded.Account, "tools7");
    EXPECT_EQ(loaded.PrimaryAccessKey, "a2V5");
    EXPECT_EQ(loaded.DomainSuffix, "core.windows.net");
    EXPECT_THROW(AzureStorageConstants::load("Configurations/Missing"), std::runtime_error);
    platform::Resources::setRoot(savedRoot);
}

TEST(AzureStorageConstantsTest, EndpointsUseThePublicSuffixUnlessSetOtherwise) {
    AzureStorageConstants c;
    EXPECT_EQ(c.DomainSuffix, "core.windows.net");
    EXPECT_EQ(c.Scheme, SharedKeyAuthorizationScheme::SharedKey);
    EXPECT_THROW(c.BlobEndPoint(), std::invalid_argument);  // the placeholder is no account
    c.Account = "acct";
    EXPECT_EQ(c.BlobEndPoint(), "https://acct.blob.core.windows.net");
    EXPECT_EQ(c.TableEndPoint(), "https://acct.table.core.windows.net");
    EXPECT_EQ(c.QueueEndPoint(), "https://acct.queue.core.windows.net");

    // The two raw literals join into one JSON object.
    auto loaded = AzureStorageConstants::fromJson(
        R"({"Account":"store1","PrimaryAccessKey":"a2V5","Scheme":"SharedKeyList",)"
        R"("DomainSuffix":"core.chinacloudapi.cn"})");
    EXPECT_EQ(loaded.BlobEndPoint(), "https://store1.blob.core.chinacloudapi.cn");
    EXPECT_EQ(loaded.PrimaryAccessKey, "a2V5");
    EXPECT_EQ(loaded.Scheme, SharedKeyAuthorizationScheme::SharedKeyList);
    EXPECT_EQ(AzureStorageConstants::fromJson(R"({"Scheme":1})").Scheme,
              SharedKeyAuthorizationScheme::SharedKeyList);
    // In turn: valid JSON that is no object, text that does not parse, a scheme number out of
    // range, and an account that is no string.
    for (const char* bad : {"[]", "{", R"({"Scheme":2})", R"({"Account":5})"})
        EXPECT_THROW(AzureStorageConstants::fromJson(bad), std::runtime_error) << bad;
    // The account is valid by now, so the suffix alone causes the throw.
    c.DomainSuffix = "evil.example/path?";
    EXPECT_THROW(c.BlobEndPoint(), std::invalid_argument);
}

}  // namespace
}  // namespace Corvane::Runtime::Network
