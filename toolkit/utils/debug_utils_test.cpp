/*
 * Checks the hierarchy text of a small scene, three levels deep with a sibling, a hidden root and
 * a second visible one, both as a string and in the log.
 */
#include "toolkit/utils/debug_utils.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Corvane::Runtime::Utils {
namespace {

TEST(DebugUtilsTest, HierarchyIndentsFourSpacesPerLevelAndSkipsInactiveRoots) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& root = engine.createObject("Root");
    auto& child = engine.createObject("Child", &root);
    engine.createObject("Grandchild", &child);
    engine.createObject("Second", &root);
    engine.createObject("Hidden").setActive(false);
    engine.createObject("Other");

    // "Second" follows the whole "Child" subtree, as the walk is depth first. One object's text
    // has no final newline; in the full text each root's block ends with one.
    EXPECT_EQ(DebugUtils::getHierarchyString(root, 1),
              "Root\n    Child\n        Grandchild\n    Second");
    EXPECT_EQ(DebugUtils::getHierarchyString(),
              "Root\n    Child\n        Grandchild\n    Second\nOther\n");
    platform::LogCapture log;
    DebugUtils::showHierarchy();
    EXPECT_TRUE(log.contains(DebugUtils::getHierarchyString()));
}

}  // namespace
}  // namespace Corvane::Runtime::Utils
