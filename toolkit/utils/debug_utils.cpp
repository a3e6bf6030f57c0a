/*
 * Builds the scene hierarchy as indented text by walking each active root depth first, and writes
 * it to the log. Only roots are filtered, so inactive children still appear.
 */
#include "toolkit/utils/debug_utils.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Corvane::Runtime::Utils {

std::string DebugUtils::getIndent(int n) {
    return n > 0 ? std::string(2 * n, ' ') : std::string();
}

std::string DebugUtils::getHierarchyString(const platform::GameObject& object, int level) {
    std::string text = getIndent(level - 1) + object.name();
    for (const platform::GameObject* child : object.children()) {
        text += '\n';
        text += getIndent(level);
        // The nested call starts with this same indent again, so from level 1 a child stands four
        // spaces in and a grandchild eight.
        text += getHierarchyString(*child, level + 1);
    }
    return text;
}

std::string DebugUtils::getHierarchyString() {
    std::string text;
    for (const platform::GameObject* root : platform::Engine::current().rootObjects())
        if (root->activeInHierarchy()) (text += getHierarchyString(*root, 1)) += '\n';
    return text;
}

void DebugUtils::showHierarchy() {
    platform::Log::info(getHierarchyString());
}

}  // namespace Corvane::Runtime::Utils
