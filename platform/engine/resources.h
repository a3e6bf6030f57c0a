#pragma once
// The built-in resource store: settings assets are JSON files under the resource root
// (resources/ in the source tree, or $PALLIX_RESOURCES), loaded by path without extension
// ("Configurations" reads Configurations.json); object templates are registered in code under
// a path ("Templates/Utils/TweenHandler") and instantiated through the Engine.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class GameObject;

// A stored scene object: a name and the steps that give a fresh object its components
// and children.
class Template {
  public:
    Template() = default;
    Template(std::string name, std::function<void(GameObject&)> build)
        : name_(std::move(name)), build_(std::move(build)) {}
    const std::string& name() const { return name_; }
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
};

}  // namespace platform
