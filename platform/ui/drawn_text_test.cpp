/*
 * Builds a small scene of texts under plain, scaled, turned and inactive boxes, runs one frame,
 * and compares what drawnTexts lists with the expected heights by path.
 */
#include "platform/ui/drawn_text.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "platform/ui/ui_test_support.h"

namespace platform::ui {
namespace {

class DrawnTextTest : public UiTest {
  protected:
    // The returned reference lets a test change the colour or enabled state after the text is set
    // up.
    Text& text(const char* name, GameObject& parent, const std::string& s, int size = 30) {
        GameObject& o = engine.createObject(name, &parent);
        o.addComponent<RectTransform>().place({0, 0, 400, 100});
        auto& t = o.addComponent<Text>();
        t.text = s;
        t.fontSize = size;
        return t;
    }
    // Keyed by path, so two drawn texts with the same path would collapse into one entry; texts
    // under one parent need distinct names here.
    std::map<std::string, float> heights() {
        std::map<std::string, float> out;
        for (const DrawnText& t : drawnTexts(engine))
            out[t.path] = t.height;
        return out;
    }
};

// The height is what reaches the canvas: a half-scaled parent halves it, a quarter turn keeps
// it; what is not drawn (inactive, disabled, empty, fully transparent) is not listed.
TEST_F(DrawnTextTest, ListsWhatIsDrawnAtTheSizeItIsDrawn) {
    GameObject& plain = box("Plain", {0, 0, 400, 100});
    text("Label", plain, "コイン");
    GameObject& small = box("Small", {0, 200, 400, 100});
    small.transform().setLocalScale({0.5f, 0.5f, 1});
    text("Label", small, "No.16", 40);
    GameObject& turned = box("Turned", {0, 400, 400, 100});
    turned.transform().setLocalEulerAngles({0, 0, 90});
    text("Label", turned, "x3", 36);
    // Only the parent is switched off; its label stays active itself and must drop out through it.
    GameObject& hidden = box("Hidden", {0, 600, 400, 100});
    text("Label", hidden, "gone");
    hidden.setActive(false);
    text("Empty", plain, "");
    text("Clear", plain, "clear").color = Color::white(0);
    text("Off", plain, "off").setEnabled(false);
    frame();

    // Plain keeps the default size 30, Small gives 40 * 0.5 = 20, and Turned keeps 36.
    const std::map<std::string, float> expected = {
        {"Canvas/Plain/Label", 30}, {"Canvas/Small/Label", 20}, {"Canvas/Turned/Label", 36}};
    const auto drawn = heights();
    // The size check catches a text that should not be listed, since the loop below looks up only
    // the expected paths.
    ASSERT_EQ(drawn.size(), expected.size());
    for (const auto& [path, height] : expected) {
        ASSERT_TRUE(drawn.contains(path)) << path;
        EXPECT_NEAR(drawn.at(path), height, 0.01) << path;
    }
}

}  // namespace
}  // namespace platform::ui
