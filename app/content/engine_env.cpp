#include "app/content/engine_env.h"

#include "app/content/engine_utils.h"
#include "app/core/game_config.h"
#include "toolkit/cryptography/cipher.h"
#include "toolkit/extensions/path_extensions.h"

namespace Pallix {

using Corvane::Extensions::PathExtensions;

std::string EngineEnv::AssetBundleDirectoryName() {
    return getAssetBundleDirectoryName(EngineUtils::Target_Android);
}

std::string EngineEnv::getAssetBundleDirectoryName(std::string_view target) {
    const auto version = EngineUtils::Version();
    // For Android with engine 2026.1 and the bundle "Pallix2" this gives
    // "Pallix2_Engine_Android_2026_1". The patch part of the version is left out, so a patch
    // release keeps its directory.
    const std::string text = GameConfig::Bundle() + "_Engine_" + std::string(target) + "_" +
                             std::to_string(version.majorVersion()) + "_" +
                             std::to_string(version.minorVersion());
    return Corvane::Runtime::Cryptography::Cipher::md5(text);
}

std::string EngineEnv::EngineEditorRootDirectoryPath() {
    return std::string(Assets);
}

std::string EngineEnv::GameRootDirectoryPath() {
    const std::string bundleDirectory = std::string("@").append(GameConfig::Bundle());
    return PathExtensions::Combine(Assets, bundleDirectory);
}

std::string EngineEnv::ResourcesPath() {
    return PathExtensions::Combine(GameRootDirectoryPath(), Resources);
}

std::string EngineEnv::AssetsDirectoryPath() {
    return PathExtensions::Combine(GameRootDirectoryPath(), Assets);
}

std::string EngineEnv::ScenesDirectoryPath() {
    return PathExtensions::Combine(GameRootDirectoryPath(), Scenes);
}

std::string EngineEnv::ScriptsDirectoryPath() {
    return PathExtensions::Combine(GameRootDirectoryPath(), Scripts);
}

std::string EngineEnv::AssetBundlesDirectoryPath() {
    // The ".." stays in the path as written; it places the bundles beside the Assets folder, not
    // inside it.
    return PathExtensions::Combine(Assets, "..", AssetBundles);
}

std::string EngineEnv::AssetBundleDirectoryPath() {
    return PathExtensions::Combine(AssetBundlesDirectoryPath(), AssetBundleDirectoryName());
}

}  // namespace Pallix
