#pragma once
// Where the asset server keeps this build's bundles: one directory per app, target and engine
// major.minor, named by the MD5 of those, and the build-time folder layout of the content.

#include <string>
#include <string_view>

namespace Pallix {

struct EngineEnv {
    EngineEnv() = delete;

    static constexpr std::string_view Assets = "Assets";
    static constexpr std::string_view Editor = "Editor";
    static constexpr std::string_view Graphics = "Graphics";
    static constexpr std::string_view Resources = "Resources";
    static constexpr std::string_view Scenes = "Scenes";
    static constexpr std::string_view Scripts = "Scripts";
    static constexpr std::string_view AssetBundles = "AssetBundles";

    // The directory of the Android target: 32 lower-case hexadecimal digits.
    static std::string AssetBundleDirectoryName();
    // MD5 of "<bundle>_Engine_<target>_<major>_<minor>" of the engine's version.
    static std::string getAssetBundleDirectoryName(std::string_view target);

    // Build-time paths; the running app reads none of them.
    static std::string EngineEditorRootDirectoryPath();
    static std::string GameRootDirectoryPath();
    static std::string ResourcesPath();
    static std::string AssetsDirectoryPath();
    static std::string ScenesDirectoryPath();
    static std::string ScriptsDirectoryPath();
    static std::string AssetBundlesDirectoryPath();
    static std::string AssetBundleDirectoryPath();
};

}  // namespace Pallix
