// The settings assets on arbitrary text, with "Key=Value" overrides laid over them as the
// command line lays them: the input's first byte picks the settings, the rest up to the first
// NUL byte is the asset, and each later NUL-separated piece is one override.
//   first byte % 4 = 0  the sign-in stand-in's (SignInSettings::load, "Services/GameSignIn")
//                    1  the rewarded-video stand-in's (AdSettings::load,
//                       "Services/RewardedVideo")
//                    2  the cipher's (CryptoObjectConstants), then the cipher made from them
//                    3  the scene configuration (SceneConfiguration, read by simdjson)
// Each either refuses with its documented error or gives settings the app can run on: every
// duration a number of seconds, finite and at least its minimum.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/picked_input.h"
#include "fuzz/quiet_log.h"
#include "platform/ads/ad_settings.h"
#include "platform/crypto/error.h"
#include "platform/engine/resources.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/social/sign_in_settings.h"
#include "platform/transition/scene_configuration.h"
#include "toolkit/cryptography/crypto_object_constants.h"
#include "toolkit/cryptography/crypto_object_factory.h"

namespace {

namespace fs = std::filesystem;

platform::testing::TempDir* g_resources = nullptr;

bool seconds(double value, double minimum = 0) {
    return std::isfinite(value) && value >= minimum;
}

// The asset at `path` below the resource store, as the settings read it.
void putAsset(std::string_view path, std::string_view text) {
    const fs::path file = g_resources->path() / (std::string(path) + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    fuzz::check(static_cast<bool>(out), "cannot write the asset");
}

void signIn(std::string_view asset, const std::vector<std::string>& overrides) {
    putAsset("Services/GameSignIn", asset);
    platform::social::SignInSettings s;
    try {
        s = platform::social::SignInSettings::load(overrides);
    } catch (const std::invalid_argument&) {
        return;
    }
    fuzz::check(seconds(s.unattendedDelaySeconds) && seconds(s.signInSeconds),
                "sign-in settings taken with a duration that is no number of seconds");
}

void rewardedVideo(std::string_view asset, const std::vector<std::string>& overrides) {
    putAsset("Services/RewardedVideo", asset);
    platform::ads::AdSettings s;
    try {
        s = platform::ads::AdSettings::load(overrides);
    } catch (const std::invalid_argument&) {
        return;
    }
    fuzz::check(seconds(s.connectDelaySeconds) && seconds(s.connectRetrySeconds, 0.001) &&
                    seconds(s.reconnectEverySeconds) && seconds(s.requestDelaySeconds) &&
                    seconds(s.closeEarlyAfterSeconds),
                "video settings taken with a duration that is no number of seconds");
    fuzz::check(s.failNextRequests >= 0, "video settings taken with failures below 0");
}

void cipher(std::string_view asset) {
    namespace Cryptography = Corvane::Runtime::Cryptography;
    try {
        const auto constants = Cryptography::CryptoObjectConstants::fromJson(asset);
        auto made = Cryptography::CryptoObjectFactory::create(constants);
        made->encrypto("{\"SessionId\": \"\"}");
    } catch (const platform::crypto::CryptoError&) {
    }
}

void sceneConfiguration(std::string_view asset) {
    using platform::transition::SceneConfiguration;
    SceneConfiguration config;
    try {
        config = SceneConfiguration::parse(asset);
    } catch (const platform::transition::ConfigurationError&) {
        return;
    }
    fuzz::check(seconds(config.defaultTransition.fadeOutSeconds) &&
                    seconds(config.defaultTransition.fadeInSeconds),
                "a scene configuration taken with a fade that is no number of seconds");
    for (const std::string& scene : config.scenes)
        fuzz::check(!scene.empty() && config.contains(scene), "a scene of no name");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    static platform::testing::TempDir resources("pallix-fuzz-settings");
    g_resources = &resources;
    platform::Resources::setRoot(resources.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::pickedInput(data, size);
    if (!input) return 0;
    const std::string_view rest = input->rest;
    const std::size_t end = rest.find('\0');
    const std::string_view asset = rest.substr(0, end);
    std::vector<std::string> overrides;
    for (std::size_t at = end; at != std::string_view::npos;) {
        const std::size_t next = rest.find('\0', at + 1);
        overrides.emplace_back(rest.substr(
            at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1));
        at = next;
    }
    switch (input->pick % 4) {
        case 0:
            signIn(asset, overrides);
            break;
        case 1:
            rewardedVideo(asset, overrides);
            break;
        case 2:
            cipher(rest);
            break;
        default:
            sceneConfiguration(rest);
            break;
    }
    return 0;
}
