#include "platform/ui/layout_group.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/ui_test_support.h"
#include "platform/ui/ui_tree.h"

namespace platform::ui {
namespace {

// A row: each child 100 wide, side by side from the left.
class Row : public LayoutGroup {
  public:
    void arrange() override {
        ++arranged;
        float x = 0;
        for (GameObject* child : gameObject().children()) {
            child->getComponent<RectTransform>()->place({x, 0, 100, 100});
            x += 100;
        }
    }
    int arranged = 0;
};

// Makes its children later in a frame than any update, as a finished download's callback does.
class Maker : public Component {
  public:
    std::function<void()> make;

  protected:
    void update() override {
        if (make) std::exchange(make, nullptr)();
    }
};

class LayoutGroupTest : public UiTest {};

// A child made in the middle of a frame stands where its group puts it by the time the frame
// is drawn, and the next frame's taps find it there, not at the place it was made at.
TEST_F(LayoutGroupTest, AChildMadeMidFrameIsPlacedBeforeTheFrameEnds) {
    GameObject& row = box("Row", {0, 500, 1080, 100});
    auto& group = row.addComponent<Row>();
    std::vector<std::string> clicks;
    auto& maker = canvas.addComponent<Maker>();
    maker.make = [&] {
        for (const char* name : {"First", "Second", "Third"}) {
            GameObject& b = box(name, {0, 0, 100, 100}, &row);  // all at the template's place
            b.addComponent<Button>().onClick().subscribe(
                [&clicks, name](auto) { clicks.push_back(name); });
        }
    };
    engine.addHook(Phase::Render, [&] {
        for (const UiNode& node : layoutUi(engine))
            if (node.object->name() == "Third") {
                EXPECT_FLOAT_EQ(node.rect.x, 200);  // what this frame paints
            }
    });
    frame();
    EXPECT_GE(group.arranged, 1);
    tap({250, 550});
    tap({50, 550});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Third", "First"}));

    // A disabled group is left alone.
    const int before = group.arranged;
    group.setEnabled(false);
    frame();
    EXPECT_EQ(group.arranged, before);
}

}  // namespace
}  // namespace platform::ui
