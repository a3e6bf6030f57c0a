#pragma once
// Paths of object names from a scene root, as an automation script writes them:
//
//   MainMenu/Canvas/thameNodeRoot/Thame_03    each segment one object's name, root first
//   MainMenu/*/thameNodeRoot/Thame_03         "*" is any one name
//   MainMenu/**/Thame_03                      "**" is any run of names, none included
//   MainMenu/Canvas/**                        (at the end: everything below Canvas)
//   */Thame_0*                                "*" inside a segment is any run of characters
//   ThameMenu/**/icons/*[!Cover]              "[!NAME]": with no active child of that name
//   ThameMenu/**/icons/*[Cover]               "[NAME]": with an active child of that name
//
// Buttons of the immediate-mode GUI have no object; "gui:LABEL" names one by its label
// (the same patterns apply to the label).

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace platform::drive {

class PathError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Whether a name matches a segment pattern; "*" is any run of characters, nothing else is
// special.
bool nameMatches(std::string_view pattern, std::string_view name);

class ObjectPath {
  public:
    // PathError for an empty path, an empty segment or an empty label or child condition.
    static ObjectPath parse(std::string_view text);

    const std::string& text() const { return text_; }
    // A GUI button's label pattern, for "gui:" paths.
    const std::optional<std::string>& guiLabel() const { return guiLabel_; }

    // Every object the path names, in tree order (roots in scene order, depth first),
    // inactive ones included. None for a "gui:" path.
    std::vector<GameObject*> matches(const Engine& engine) const;
    // The first match that is active in its hierarchy, else null.
    GameObject* findActive(const Engine& engine) const;

    // One name of the path, with what its children must hold.
    struct Segment {
        std::string name;
        std::optional<std::string> child;  // the pattern of the child's name
        bool childAbsent = false;          // "[!NAME]" rather than "[NAME]"
    };

  private:
    std::string text_;
    std::vector<Segment> segments_;
    std::optional<std::string> guiLabel_;
};

// The path of names from the object's root down to it.
std::string pathOf(const GameObject& object);

}  // namespace platform::drive
