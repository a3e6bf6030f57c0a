#pragma once
// Test helper: a temporary resource root holding (or not) a cipher settings asset. Restores
// the previous root and clears the shared cipher object when it goes.

#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/crypto/bytes.h"
#include "platform/crypto/random.h"
#include "platform/engine/resources.h"
#include "toolkit/cryptography/cipher.h"
#include "toolkit/cryptography/crypto_object_constants.h"

namespace Corvane::Runtime::Cryptography::testing {

class SettingsRoot {
  public:
    SettingsRoot()
        : previous_(platform::Resources::root()),
          dir_(std::filesystem::temp_directory_path() /
               ("pallix-settings-" +
                platform::crypto::toHexLower(platform::crypto::randomBytes(8)))) {
        std::filesystem::create_directories(dir_ / "Configurations");
        platform::Resources::setRoot(dir_);
        Cipher::setStaticContext(nullptr);
    }
    ~SettingsRoot() {
        Cipher::setStaticContext(nullptr);
        platform::Resources::setRoot(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    SettingsRoot(const SettingsRoot&) = delete;
    SettingsRoot& operator=(const SettingsRoot&) = delete;

    void write(std::string_view json) const {
        std::ofstream(dir_ / (std::string(CryptoObjectConstants::kAssetPath) + ".json")) << json;
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

}  // namespace Corvane::Runtime::Cryptography::testing
