#pragma once
// The scene hierarchy as indented text, for the log.

#include <string>

#include "platform/engine/game_object.h"

namespace Corvane::Runtime::Utils {

struct DebugUtils {
    static std::string getIndent(int n);  // n times two spaces
    static std::string getHierarchyString(const platform::GameObject& object, int level);
    // Every active root of the current engine, in scene order, one block each.
    static std::string getHierarchyString();
    static void showHierarchy();
};

}  // namespace Corvane::Runtime::Utils
