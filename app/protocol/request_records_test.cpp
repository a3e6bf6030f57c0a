/*
 * Pins down the exact URL, headers and body text of the request records. Each RequestCase builds a
 * request from a fixed envelope and holds the expected texts as literals, and one parameterised
 * test compares them all, so a change in member order, escaping or indentation fails here. A
 * separate test covers RequestEnvelope::Current(), which reads the preference store and the device
 * instead of fixed values.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/protocol/draw_request.h"
#include "app/protocol/launch_request.h"
#include "app/protocol/login_request.h"
#include "app/protocol/update_asset_bundle_request.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/json/writer.h"
#include "toolkit/extensions/system_info_extensions.h"
#include "toolkit/preferences.h"

namespace Pallix {
namespace {

using Corvane::Extensions::Hashtable;
using Corvane::Runtime::Network::HttpRequest;

// Only the device table varies between cases; address, version and session are constants that
// reappear in the expected texts.
RequestEnvelope envelope(Hashtable systemInfo) {
    RequestEnvelope e;
    e.serverUrl = "https://127.0.0.1:8443/api";
    // The last part is read as a number, so "0000" comes out as a single 0 in the URL and the
    // body.
    e.appVersion = *platform::json::Version::parse("1.2.4.0000");
    e.sessionId = "7f2c91d4e8a64b0f";
    e.systemInfo = std::move(systemInfo);
    return e;
}

// The whole device table, with the katakana device name テスト.
Hashtable fullDevice() {
    // The six flags not set here are expected as false in the launch body, for example
    // "SupportsShadows". The body lists its keys in alphabetical order, not in the order of these
    // assignments.
    platform::DeviceInfo d;
    d.deviceModel = "Pixel 7";
    d.deviceName = "\u30c6\u30b9\u30c8";
    d.deviceType = "Handheld";
    d.deviceUniqueIdentifier = "5d41402abc4b2a76b971";
    d.operatingSystem = "Android OS 13";
    d.processorCount = 8;
    d.processorType = "ARM64";
    d.systemMemorySize = 7680;
    d.graphicsDeviceId = 0;
    d.graphicsDeviceName = "Mali-G710";
    d.graphicsDeviceVendor = "ARM";
    d.graphicsDeviceVendorId = 5045;
    d.graphicsDeviceVersion = "Vulkan 1.3";
    d.graphicsMemorySize = 2048;
    d.graphicsShaderLevel = 50;
    d.supportedRenderTargetCount = 8;
    // Written as "Supports3dTextures", with a small d, unlike the field's name.
    d.supports3DTextures = true;
    d.supportsAccelerometer = true;
    d.supportsGyroscope = true;
    d.supportsVibration = true;
    return Corvane::Runtime::Extensions::SystemInfoExtensions::ToHashtable(d);
}

// Two entries are enough to show where the table goes without repeating all of it.
Hashtable shortDevice() {
    return Hashtable{{"DeviceName", "\u30c6\u30b9\u30c8"}, {"ProcessorCount", 8}};
}

// `make` is a function so that the request is built when its test runs, not while the static table
// is being initialised; an exception then fails that one case.
struct RequestCase {
    const char* name;
    std::function<std::unique_ptr<HttpRequest>()> make;
    const char* url;
    const char* body;
};

// GoogleTest calls this to show a parameter in its messages. It is found through the parameter's
// type, so it must stay in the same namespace as RequestCase.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

const RequestCase kCases[] = {
    {"Launch", [] { return std::make_unique<LaunchRequest>("2021.3", envelope(fullDevice())); },
     "https://127.0.0.1:8443/api/Launch?AppVersion=1.2.4.0",
     "{\n"
     "\t\"AppVersion\":\"1.2.4.0\",\n"
     "\t\"SessionId\":\"7f2c91d4e8a64b0f\",\n"
     "\t\"Data\":{\n"
     "\t\t\"EngineVersion\":\"2021.3\",\n"
     "\t\t\"SystemInfo\":{\n"
     "\t\t\t\"DeviceModel\":\"Pixel 7\",\n"
     "\t\t\t\"DeviceName\":\"\\u30c6\\u30b9\\u30c8\",\n"
     "\t\t\t\"DeviceType\":\"Handheld\",\n"
     "\t\t\t\"DeviceUniqueIdentifier\":\"5d41402abc4b2a76b971\",\n"
     "\t\t\t\"GraphicsDeviceId\":0,\n"
     "\t\t\t\"GraphicsDeviceName\":\"Mali-G710\",\n"
     "\t\t\t\"GraphicsDeviceVendor\":\"ARM\",\n"
     "\t\t\t\"GraphicsDeviceVendorId\":5045,\n"
     "\t\t\t\"GraphicsDeviceVersion\":\"Vulkan 1.3\",\n"
     "\t\t\t\"GraphicsMemorySize\":2048,\n"
     "\t\t\t\"GraphicsShaderLevel\":50,\n"
     "\t\t\t\"OperatingSystem\":\"Android OS 13\",\n"
     "\t\t\t\"ProcessorCount\":8,\n"
     "\t\t\t\"ProcessorType\":\"ARM64\",\n"
     "\t\t\t\"SupportedRenderTargetCount\":8,\n"
     "\t\t\t\"Supports3dTextures\":true,\n"
     "\t\t\t\"SupportsAccelerometer\":true,\n"
     "\t\t\t\"SupportsComputeShaders\":false,\n"
     "\t\t\t\"SupportsGyroscope\":true,\n"
     "\t\t\t\"SupportsImageEffects\":false,\n"
     "\t\t\t\"SupportsInstancing\":false,\n"
     "\t\t\t\"SupportsLocationService\":false,\n"
     "\t\t\t\"SupportsRenderToCubemap\":false,\n"
     "\t\t\t\"SupportsShadows\":false,\n"
     "\t\t\t\"SupportsVibration\":true,\n"
     "\t\t\t\"SystemMemorySize\":7680\n"
     "\t\t}\n"
     "\t}\n"
     "}"},
    {"Login",
     [] {
         return std::make_unique<LoginRequest>("g-1234", SocialPlatformType::PlayGamesServices,
                                               envelope(shortDevice()));
     },
     "https://127.0.0.1:8443/api/Login?AppVersion=1.2.4.0",
     "{\n"
     "\t\"AppVersion\":\"1.2.4.0\",\n"
     "\t\"SessionId\":\"7f2c91d4e8a64b0f\",\n"
     "\t\"Data\":{\n"
     "\t\t\"SystemInfo\":{\n"
     "\t\t\t\"DeviceName\":\"\\u30c6\\u30b9\\u30c8\",\n"
     "\t\t\t\"ProcessorCount\":8\n"
     "\t\t},\n"
     "\t\t\"SocialPlatformId\":\"g-1234\",\n"
     "\t\t\"SocialPlatformType\":1\n"
     "\t}\n"
     "}"},
    {"LoginUnlinked",
     [] {
         // An empty account id is still sent as "", not left out. An empty table is written as
         // braces around a blank line, not as {}.
         return std::make_unique<LoginRequest>("", SocialPlatformType::GameCenter,
                                               envelope(Hashtable{}));
     },
     "https://127.0.0.1:8443/api/Login?AppVersion=1.2.4.0",
     "{\n"
     "\t\"AppVersion\":\"1.2.4.0\",\n"
     "\t\"SessionId\":\"7f2c91d4e8a64b0f\",\n"
     "\t\"Data\":{\n"
     "\t\t\"SystemInfo\":{\n"
     "\n"
     "\t\t},\n"
     "\t\t\"SocialPlatformId\":\"\",\n"
     "\t\t\"SocialPlatformType\":0\n"
     "\t}\n"
     "}"},
    // The theme travels as the lower-case MD5 of its readable name.
    {"DrawTen",
     [] {
         // The full device table is passed in, yet the expected body has no "SystemInfo": a draw
         // request does not send the device.
         return std::make_unique<DrawRequest>("Thame_01", DrawType::Ten, envelope(fullDevice()));
     },
     "https://127.0.0.1:8443/api/Draw?AppVersion=1.2.4.0",
     "{\n"
     "\t\"AppVersion\":\"1.2.4.0\",\n"
     "\t\"SessionId\":\"7f2c91d4e8a64b0f\",\n"
     "\t\"Data\":{\n"
     "\t\t\"Thame\":\"74c8c73b74005cb2bb1d2f78304f565d\",\n"
     "\t\t\"DrawType\":1\n"
     "\t}\n"
     "}"},
    {"DrawFreeTen",
     [] {
         return std::make_unique<DrawRequest>("Thame_03", DrawType::FreeTen, envelope(Hashtable{}));
     },
     "https://127.0.0.1:8443/api/Draw?AppVersion=1.2.4.0",
     "{\n"
     "\t\"AppVersion\":\"1.2.4.0\",\n"
     "\t\"SessionId\":\"7f2c91d4e8a64b0f\",\n"
     "\t\"Data\":{\n"
     "\t\t\"Thame\":\"0298acc87fe21164821a5ec8a2440942\",\n"
     "\t\t\"DrawType\":2\n"
     "\t}\n"
     "}"},
    // Never carries the session, and the CRC keeps all 64 bits.
    {"UpdateAssetBundle",
     [] {
         // The envelope does hold a session, but "" is expected. The hash is given in upper case
         // and written in lower case, while the name keeps its case. The CRC is 2 to the power of
         // 32, which would turn into 0 if it were cut to 32 bits.
         return std::make_unique<UpdateAssetBundleRequest>(
             "74C8C73B74005CB2BB1D2F78304F565D",
             *platform::net::Hash128::parse("00112233445566778899AABBCCDDEEFF"),
             AssetBundleType::Thame, 2, 4294967296LL, envelope(shortDevice()));
     },
     "https://127.0.0.1:8443/api/UpdateAssetBundle?AppVersion=1.2.4.0",
     "{\n"
     "\t\"AppVersion\":\"1.2.4.0\",\n"
     "\t\"SessionId\":\"\",\n"
     "\t\"Data\":{\n"
     "\t\t\"Name\":\"74C8C73B74005CB2BB1D2F78304F565D\",\n"
     "\t\t\"Hash\":\"00112233445566778899aabbccddeeff\",\n"
     "\t\t\"Type\":1,\n"
     "\t\t\"Platform\":2,\n"
     "\t\t\"CRC\":4294967296,\n"
     "\t\t\"SystemInfo\":{\n"
     "\t\t\t\"DeviceName\":\"\\u30c6\\u30b9\\u30c8\",\n"
     "\t\t\t\"ProcessorCount\":8\n"
     "\t\t}\n"
     "\t}\n"
     "}"},
};

class RequestRecords : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestRecords, WriteTheirBodyInTheFixedLayout) {
    const RequestCase& c = GetParam();
    std::unique_ptr<HttpRequest> request = c.make();
    EXPECT_EQ(request->Url(), c.url);
    // The whole map is compared, so an additional header fails the test as well as a changed one.
    EXPECT_EQ(request->Headers(), (Corvane::Runtime::Network::HeaderMap{
                                      {"Content-Type", "application/x-www-form-urlencoded"}}));
    EXPECT_EQ(platform::json::write(request->Body()), c.body);
}

// The name becomes part of the test's name, so it must be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RequestRecords, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No gv exists here, as at the launch call of startup: the session is the stored one.
TEST(RequestEnvelope, CurrentTakesTheBuildsAddressAndVersionTheStoredSessionAndTheDevice) {
    const platform::testing::ScopedUserDir data{platform::testing::UserDir::Data};
    // Drops any stored session, so that the first check sees the state of a new install.
    Corvane::Runtime::Preferences::Clear();
    EXPECT_EQ(RequestEnvelope::Current().sessionId, "") << "a fresh install has no session";

    // Stored directly under the key that Current() ends up reading through gv::SessionId().
    Corvane::Runtime::Preferences::SetString("SessionId", "5b0e77c1a2d94f36");
    const RequestEnvelope current = RequestEnvelope::Current();
    EXPECT_EQ(current.appVersion.toString(), "1.2.4.0");
    EXPECT_EQ(current.sessionId, "5b0e77c1a2d94f36");
    // As many entries as the launch body above lists, so a device field added to the table changes
    // both places.
    EXPECT_EQ(current.systemInfo.Count(), 26u);
    const LaunchRequest request("2021.3");
    // Built without an envelope, the request takes the current one. Only the end of the URL is
    // compared, because the address in front comes from the build's configuration.
    EXPECT_TRUE(request.Url().ends_with("/Launch?AppVersion=1.2.4.0")) << request.Url();
    EXPECT_EQ(request.Body().find("SessionId")->asString(), "5b0e77c1a2d94f36");
    Corvane::Runtime::Preferences::Clear();
}

}  // namespace
}  // namespace Pallix
