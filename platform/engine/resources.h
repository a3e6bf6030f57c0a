#pragma once
// The built-in resource store: settings assets are JSON files under the resource root
// (resources/ in the source tree, or $PALLIX_RESOURCES), loaded by path without extension
// ("Configurations" reads Configurations.json); object templates are registered in code under
// a path ("Templates/Utils/TweenHandler") and instantiated through the Engine. load and
// loadAsync hand back whatever asset is at a path, a template before a settings text.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/asset.h"

namespace platform {

class GameObject;
class ResourceRequest;

// A stored scene object: a name and the steps that give a fresh object its components
// and children.
class Template final : public Asset {
  public:
    Template() = default;
    Template(std::string name, std::function<void(GameObject&)> build)
        : name_(std::move(name)), build_(std::move(build)) {}
    const std::string& name() const override { return name_; }
    void build(GameObject& target) const {
        if (build_) build_(target);
    }

  private:
    std::string name_;
    std::function<void(GameObject&)> build_;
};

class Resources {
  public:
    static std::filesystem::path root();
    static void setRoot(std::filesystem::path root);

    // The text of the settings asset at `path`, or nothing when there is none. A path that
    // is absolute or climbs out of the root ("..") names nothing.
    static std::optional<std::string> loadText(std::string_view path);
    // A file below the root by its full relative path (with extension), same rules.
    static std::optional<std::filesystem::path> locate(std::string_view relativePath);

    static void registerTemplate(std::string path, Template tmpl);
    static void unregisterTemplate(std::string_view path);
    // The template at `path`, or nullptr.
    static const Template* loadTemplate(std::string_view path);

    // The asset at `path` (a copy of the template, or the settings text), or nullptr.
    static std::shared_ptr<const Asset> load(std::string_view path);
    // Starts loading the asset at `path` on the current engine (std::logic_error without
    // one); the request is done in the Poll phase of the next frame.
    static std::shared_ptr<ResourceRequest> loadAsync(std::string_view path);
};

}  // namespace platform
