/*
 * Runs object paths against a small scene that is built afresh for each test. A pattern is parsed,
 * its matches are turned back into full paths with pathOf, and the lists are compared, order
 * included. Name patterns come first and need no scene. The later tests cover the active-only
 * search, long runs of "**" and the texts that parse must refuse.
 */
#include "platform/drive/object_path.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::drive {
namespace {

TEST(NameMatches, StarIsAnyRunOfCharacters) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // "a*a*a" needs three separate a's, so "aa" fails even though each star may be empty. In
    // "aXbXb" the first b leaves "Xb" over, so the matcher must go on to the last b for "a*b" to
    // fit.
    const Case cases[] = {
        {"Thame_03", "Thame_03", true},  {"Thame_03", "Thame_3", false},
        {"*", "anything", true},         {"*", "", true},
        {"Thame_*", "Thame_03", true},   {"Thame_*", "Icon_03", false},
        {"*_03", "Thame_03", true},      {"*_03", "Thame_030", false},
        {"T*e*3", "Thame_03", true},     {"a*a*a", "aa", false},
        {"a*b", "aXbXb", true},          {"", "", true},
        {"Thame_03", "thame_03", false},  // names are case-sensitive
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameMatches(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

// The three nodes differ on purpose: Thame_01 has an active Cover, Thame_02 has none and is itself
// off, and Thame_03 has one that is switched off. The second Thame_01 comes after Canvas, so it is
// last in tree order.
class ObjectPathTest : public ::testing::Test {
  protected:
    // MainMenu
    //   Canvas
    //     thameNodeRoot
    //       Thame_01
    //         Cover
    //       Thame_02 (inactive)
    //       Thame_03
    //         Cover (inactive)
    //   Thame_01      (a second one, outside the root)
    // Common
    ObjectPathTest() {
        GameObject& menu = engine.createObject("MainMenu");
        GameObject& canvas = engine.createObject("Canvas", &menu);
        GameObject& root = engine.createObject("thameNodeRoot", &canvas);
        engine.createObject("Cover", &engine.createObject("Thame_01", &root));
        engine.createObject("Thame_02", &root).setActive(false);
        // setActive applies to what the outer call returns, the Cover; Thame_03 itself stays
        // active.
        engine.createObject("Cover", &engine.createObject("Thame_03", &root)).setActive(false);
        engine.createObject("Thame_01", &menu);
        engine.createObject("Common");
    }
    // Compares full paths because two objects are named Thame_01 and a bare name could not tell
    // them apart.
    std::vector<std::string> matched(std::string_view path) {
        std::vector<std::string> out;
        for (GameObject* o : ObjectPath::parse(path).matches(engine))
            out.push_back(pathOf(*o));
        return out;
    }

    ManualClock clock;
    // Must stay below clock: members are built in order and destroyed in reverse, so the clock
    // outlives the engine that is given it.
    Engine engine{clock};
};

TEST_F(ObjectPathTest, NamesObjectsFromASceneRoot) {
    using List = std::vector<std::string>;
    const std::string t = "MainMenu/Canvas/thameNodeRoot/";
    struct Case {
        const char* path;
        List found;
    };
    const Case cases[] = {
        {"MainMenu/Canvas/thameNodeRoot/Thame_03", {t + "Thame_03"}},
        {"MainMenu/*/thameNodeRoot/Thame_03", {t + "Thame_03"}},
        {"MainMenu/*/Thame_03", {}},  // "*" is exactly one name
        {"*/Canvas", {"MainMenu/Canvas"}},
        {"MainMenu/**/Thame_01", {t + "Thame_01", "MainMenu/Thame_01"}},
        {"**/Thame_0*", {t + "Thame_01", t + "Thame_02", t + "Thame_03", "MainMenu/Thame_01"}},
        {"MainMenu/**/Canvas/**/Thame_03", {t + "Thame_03"}},
        {"MainMenu/Canvas/**",
         {t.substr(0, t.size() - 1), t + "Thame_01", t + "Thame_01/Cover", t + "Thame_02",
          t + "Thame_03", t + "Thame_03/Cover"}},
        // Conditions on the children: an active child of that name, or none.
        {"**/thameNodeRoot/*[Cover]", {t + "Thame_01"}},
        {"**/thameNodeRoot/*[!Cover]", {t + "Thame_02", t + "Thame_03"}},
        {"**/thameNodeRoot/Thame_0*[!C*]", {t + "Thame_02", t + "Thame_03"}},
        {"MainMenu/*[thameNodeRoot]", {"MainMenu/Canvas"}},
        {"MainMenu/*[!thameNodeRoot]", {"MainMenu/Thame_01"}},
        {"Common", {"Common"}},
        {"Canvas", {}},  // not a root
        {"MainMenu/Canvas/thameNodeRoot/Thame_04", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matched(c.path), c.found) << c.path;
}

TEST_F(ObjectPathTest, FindActiveSkipsInactiveMatches) {
    EXPECT_EQ(ObjectPath::parse("**/Thame_02").findActive(engine), nullptr);
    GameObject* first = ObjectPath::parse("**/Thame_0*").findActive(engine);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pathOf(*first), "MainMenu/Canvas/thameNodeRoot/Thame_01");

    // Thame_01 below this root keeps its own switch on but is no longer active in the hierarchy,
    // so the search has to go past it to the one directly under MainMenu.
    engine.find("thameNodeRoot")->setActive(false);
    GameObject* outside = ObjectPath::parse("**/Thame_01").findActive(engine);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(pathOf(*outside), "MainMenu/Thame_01");
}

// "**" may reach an object along many splits; a path of many of them, on a deep tree, must
// still match at once (it took longer than any script's time-out, growing with each "**").
TEST_F(ObjectPathTest, ManyAnyDepthSegmentsMatchAsOneDoes) {
    GameObject* at = &engine.createObject("Deep");
    for (int level = 1; level <= 12; ++level) {
        std::string name = "L";
        name += std::to_string(level);
        at = &engine.createObject(name, at);
    }
    std::string stars;
    for (int i = 0; i < 40; ++i)
        stars += "**/";
    EXPECT_EQ(matched(stars + "L12"), matched("**/L12"));
    // "L1*" can stand for L1, L10 or L11 with L12 still below it, yet L12 must be listed once.
    EXPECT_EQ(matched(stars + "L1*/" + stars + "L12"), matched("**/L12"));
    // With no match there is no early way out: every split of the levels among the stars has to be
    // ruled out.
    EXPECT_EQ(matched("Deep/" + stars + "Nothing"), std::vector<std::string>{});
}

TEST(ObjectPathParse, RefusesEmptyNamesAndKeepsGuiLabels) {
    // A slash at the start, at the end or doubled leaves an empty segment. "[Cover]" has a
    // condition but no name before it.
    for (const char* bad : {"", "/MainMenu", "MainMenu/", "MainMenu//Canvas",
                            "gui:", "MainMenu/[Cover]", "MainMenu/*[]", "MainMenu/*[!]"})
        EXPECT_THROW(ObjectPath::parse(bad), PathError) << '"' << bad << '"';
    const ObjectPath gui = ObjectPath::parse("gui:起動");
    ASSERT_TRUE(gui.guiLabel());
    EXPECT_EQ(*gui.guiLabel(), "起動");
    EXPECT_FALSE(ObjectPath::parse("MainMenu").guiLabel());
}

}  // namespace
}  // namespace platform::drive
