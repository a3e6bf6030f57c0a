#pragma once
// Clones object templates into the scene, by template or by resource path, and the
// "unique" variants that reuse (or replace) an active object of the same name.
// A path that names no template is a TemplateNotFound error before anything is made.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"

namespace Corvane::Runtime::Utils {

class TemplateNotFound : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TemplateFactory {
    using GameObject = platform::GameObject;
    using Template = platform::Template;
    using Name = std::optional<std::string>;  // nothing: the template's own name

    static GameObject& clone(const Template& tmpl, const Name& name, GameObject* parent,
                             bool active, bool worldPositionStays);
    static GameObject& clone(std::string_view path, const Name& name, GameObject* parent,
                             bool active, bool worldPositionStays);

    static GameObject& unique(const Template& tmpl, const std::string& name, GameObject* parent,
                              bool active, bool worldPositionStays);
    static GameObject& unique(const Template& tmpl, GameObject* parent, bool active,
                              bool worldPositionStays);
    static GameObject& unique(std::string_view path, GameObject* parent, bool active);

    static GameObject& uniqueWithDestroy(const Template& tmpl, GameObject* parent, bool active);
    static GameObject& uniqueWithDestroy(std::string_view path, GameObject* parent, bool active);

    // The template at `path`, or TemplateNotFound.
    static const Template& load(std::string_view path);
};

}  // namespace Corvane::Runtime::Utils
