/*
 * Makes scene objects from templates and decides when an existing object of the same name is used
 * or replaced instead. The path overloads first resolve the path, throwing if it names nothing,
 * and then forward to the template overloads. New objects all come from the first clone(), which
 * instantiates on the current engine and then sets name, parent and active state.
 */
#include "toolkit/utils/template_factory.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "toolkit/extensions/scene_object_extensions.h"
#include "toolkit/log_text.h"

namespace Corvane::Runtime::Utils {

using platform::Engine;
using platform::Log;

const platform::Template& TemplateFactory::load(std::string_view path) {
    const Template* tmpl = platform::Resources::loadTemplate(path);
    if (!tmpl) throw TemplateNotFound("no object template at '" + std::string(path) + "'");
    return *tmpl;
}

platform::GameObject& TemplateFactory::clone(const Template& tmpl, const Name& name,
                                             GameObject* parent, bool active,
                                             bool worldPositionStays) {
    // A missing name is logged as empty text, although the object then gets the template's name.
    Log::info("[TemplateFactory::clone] Template: " + tmpl.name() + ", Name: " + name.value_or("") +
              ", Active: " + boolText(active) +
              ", World Position Stays: " + boolText(worldPositionStays));
    GameObject& made = Engine::current().instantiate(tmpl);
    made.setName(name.value_or(tmpl.name()));
    // With worldPositionStays false the object keeps its local position: local x = 1 under a
    // parent at x = 10 ends at 11. With true it stays at world x = 1.
    made.setParent(parent, worldPositionStays);
    made.setActive(active);
    return made;
}

platform::GameObject& TemplateFactory::clone(std::string_view path, const Name& name,
                                             GameObject* parent, bool active,
                                             bool worldPositionStays) {
    return clone(load(path), name, parent, active, worldPositionStays);
}

platform::GameObject& TemplateFactory::unique(const Template& tmpl, const std::string& name,
                                              GameObject* parent, bool active,
                                              bool worldPositionStays) {
    Log::info("[TemplateFactory::unique] Template: " + tmpl.name());
    // The search finds active objects only, so an inactive namesake is passed over and a second
    // object is made beside it.
    GameObject* found = Engine::current().find(name);
    if (!found) return clone(tmpl, name, parent, active, worldPositionStays);
    Log::info("[TemplateFactory::unique] Found: " + name);
    // The found object is returned as it is: parent, active and worldPositionStays have no effect
    // on it.
    return *found;
}

platform::GameObject& TemplateFactory::unique(const Template& tmpl, GameObject* parent, bool active,
                                              bool worldPositionStays) {
    return unique(tmpl, tmpl.name(), parent, active, worldPositionStays);
}

platform::GameObject& TemplateFactory::unique(std::string_view path, GameObject* parent,
                                              bool active) {
    // Looks the path up directly instead of through load(), so that the miss is logged before the
    // throw.
    const Template* tmpl = platform::Resources::loadTemplate(path);
    if (!tmpl) {
        Log::info("[TemplateFactory::unique] Template: null");
        throw TemplateNotFound("no object template at '" + std::string(path) + "'");
    }
    return unique(*tmpl, parent, active, true);
}

platform::GameObject& TemplateFactory::uniqueWithDestroy(const Template& tmpl, GameObject* parent,
                                                         bool active) {
    Log::info("[TemplateFactory::uniqueWithDestroy] Template: " + tmpl.name());
    if (GameObject* found = Engine::current().find(tmpl.name())) {
        Log::info("[TemplateFactory::uniqueWithDestroy] Found: " + found->name());
        // Deactivates the old object at once, while its removal waits for a later engine tick.
        // Until then both objects exist, but a search by name finds only the active one.
        Extensions::SceneObjectExtensions::Suicide(*found);
    }
    // Passing no name gives the clone the template's name, which is the name the next
    // uniqueWithDestroy() searches for.
    return clone(tmpl, std::nullopt, parent, active, true);
}

platform::GameObject& TemplateFactory::uniqueWithDestroy(std::string_view path, GameObject* parent,
                                                         bool active) {
    const Template* tmpl = platform::Resources::loadTemplate(path);
    if (!tmpl) {
        Log::info("[TemplateFactory::uniqueWithDestroy] Template: null");
        throw TemplateNotFound("no object template at '" + std::string(path) + "'");
    }
    return uniqueWithDestroy(*tmpl, parent, active);
}

}  // namespace Corvane::Runtime::Utils
