/*
 * Checks how a request is built and turned into the form that goes out. The constructor tests look
 * at the address, header and starting body, while the form tests install a cipher through
 * testing::SharedCipher, call Form() and compare the "param" field with the expected JSON or its
 * enciphered text. The cipher has to be in place before Form() runs, because Form() enciphers with
 * the shared one. The log is captured throughout, so the masking of the session id can be checked
 * as well.
 */
#include "toolkit/network/http_request.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "toolkit/network/test_shared_cipher.h"

namespace Corvane::Runtime::Network {
namespace {

using platform::json::Array;
using platform::json::Object;
using platform::json::Version;

// The last component is written "0000" here and comes out as "0", so the tests also show that the
// version is sent in normalized form, not as the text it was parsed from.
const Version kAppVersion = *Version::parse("1.2.4.0000");
constexpr std::string_view kSessionId = "7f2c91d4e8a64b0f";

// A login-like request: the envelope's three members, with a nested Data.
HttpRequest loginRequest() {
    HttpRequest request("https://127.0.0.1:8443/api/Login", kAppVersion);
    request.Body().set("SessionId", std::string(kSessionId));
    request.Body().set("Data", Object{{"SocialPlatformId", ""},
                                      {"SocialPlatformType", 1},
                                      {"SystemInfo", Object{{"DeviceName", "\u30c6\u30b9\u30c8"},
                                                            {"ProcessorCount", 8}}}});
    return request;
}

// The writer's fixed layout, which is what the server receives.
constexpr std::string_view kLoginJson =
    "{\n"
    "\t\"AppVersion\":\"1.2.4.0\",\n"
    "\t\"SessionId\":\"7f2c91d4e8a64b0f\",\n"
    "\t\"Data\":{\n"
    "\t\t\"SocialPlatformId\":\"\",\n"
    "\t\t\"SocialPlatformType\":1,\n"
    "\t\t\"SystemInfo\":{\n"
    "\t\t\t\"DeviceName\":\"\\u30c6\\u30b9\\u30c8\",\n"
    "\t\t\t\"ProcessorCount\":8\n"
    "\t\t}\n"
    "\t}\n"
    "}";

TEST(HttpRequest, AddressesTheEndpointWithTheFourComponentVersion) {
    // The capture must exist before the request, since the constructor itself writes the URL line.
    platform::LogCapture log;
    HttpRequest request("https://127.0.0.1:8443/api/Draw", kAppVersion);
    EXPECT_EQ(request.Url(), "https://127.0.0.1:8443/api/Draw?AppVersion=1.2.4.0");
    EXPECT_TRUE(
        log.contains("[HttpRequest] URL: https://127.0.0.1:8443/api/Draw?AppVersion=1.2.4.0"));
    EXPECT_EQ(request.Headers(),
              (HeaderMap{{"Content-Type", "application/x-www-form-urlencoded"}}));
    // A fresh body holds the version alone; "SessionId" and "Data" are added later by whoever
    // fills the request.
    EXPECT_EQ(request.Body(), (Object{{"AppVersion", "1.2.4.0"}}));
}

class HttpRequestForm : public ::testing::Test {
  protected:
    platform::LogCapture log;
};

TEST_F(HttpRequestForm, CarriesTheBodyInTheWritersLayoutWhenNotEnciphered) {
    // With these settings the field holds the JSON itself, so the layout can be compared byte for
    // byte.
    testing::SharedCipher cipher(testing::kPlainSettings);
    const WebForm form = loginRequest().Form();
    ASSERT_EQ(form.Fields().size(), 1u);
    EXPECT_EQ(form.Fields()[0].first, "param");
    EXPECT_EQ(form.Fields()[0].second, kLoginJson);
    EXPECT_EQ(form.Data(), "param=" + WebForm::Encode(kLoginJson));
}

TEST_F(HttpRequestForm, EnciphersTheBodyIntoUrlEncodedBase64) {
    testing::SharedCipher cipher(testing::kAesSettings);
    const HttpRequest request = loginRequest();
    const WebForm first = request.Form();
    const std::string& text = first.Fields()[0].second;
    EXPECT_EQ(cipher->decrypto(text), kLoginJson);
    EXPECT_EQ(first.Data(), "param=" + WebForm::Encode(text));
    // Base64 may contain "+", "/" and "=", which have a meaning of their own in a form and must
    // appear percent-encoded.
    EXPECT_EQ(first.Data().find_first_of("+/", 0), std::string::npos);
    // The search starts at 6 to pass over "param=", whose own "=" is at index 5.
    EXPECT_EQ(first.Data().find('=', 6), std::string::npos);

    // Every read enciphers anew; the fixed vector makes the texts equal.
    EXPECT_EQ(request.Form().Fields()[0].second, text);
}

TEST_F(HttpRequestForm, FollowsChangesToTheBody) {
    testing::SharedCipher cipher(testing::kPlainSettings);
    HttpRequest request("https://127.0.0.1:8443/api/UpdateAssetBundle", kAppVersion);
    request.Body().set("SessionId", "");
    // Assigning a whole body drops the members set before, "AppVersion" included, so only "Data"
    // is written.
    request.Body(Object{{"Data", Array{1, 2}}});
    EXPECT_EQ(request.Form().Fields()[0].second, "{\n\t\"Data\":[\n\t\t1,\n\t\t2\n\t]\n}");
}

TEST_F(HttpRequestForm, NeverLogsTheSessionIdWhole) {
    for (const auto settings : {testing::kPlainSettings, testing::kAesSettings}) {
        testing::SharedCipher cipher(settings);
        log.clear();
        const std::string text = loginRequest().Form().Fields()[0].second;

        std::string maskedJson(kLoginJson);
        maskedJson.replace(maskedJson.find(kSessionId), kSessionId.size(), "7f2c\\u2026");
        EXPECT_TRUE(log.contains("[WebAPI::Form] JSON: " + maskedJson));
        EXPECT_TRUE(log.contains("[WebAPI::Form] Send Text: " + std::to_string(text.size()) +
                                 " characters"));
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.text.find(kSessionId), std::string::npos) << line.text;
            // The field text counts as secret too: with the plain settings it contains the id as
            // it is, and enciphered it still carries it.
            EXPECT_EQ(line.text.find(text), std::string::npos) << line.text;
        }
    }
}

}  // namespace
}  // namespace Corvane::Runtime::Network
