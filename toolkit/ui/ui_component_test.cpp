/*
 * Runs the button and text bases against real widgets on the same scene object. Clicks reach the
 * override only once a tick has run start(), while text can be read and written without a tick.
 */
#include "toolkit/ui/ui_component.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace Corvane::Runtime::UI {
namespace {

class CountingButton : public UIButton {
  public:
    int clicks = 0;

  protected:
    void onClick() override { ++clicks; }
};

class Label : public UIText {};

TEST(UIComponentTest, ButtonHearsClicksFromStartUntilDestroyed) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& go = engine.createObject("Banner");
    auto& widget = go.addComponent<platform::ui::Button>();
    auto& button = go.addComponent<CountingButton>();
    // Self() is already set before the first tick. The widget has to be added first, since awake()
    // looks it up once.
    EXPECT_EQ(button.Self(), &widget);
    widget.click();
    EXPECT_EQ(button.clicks, 0);  // not wired before start
    engine.tick();
    widget.click();
    widget.interactable = false;
    widget.click();
    EXPECT_EQ(button.clicks, 1);
}

TEST(UIComponentTest, TextReadsAndWritesItsWidget) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& go = engine.createObject("Version");
    auto& text = go.addComponent<platform::ui::Text>();
    auto& label = go.addComponent<Label>();
    label.Text("1.2.4.0");
    EXPECT_EQ(text.text, "1.2.4.0");
    // Without a widget the component can still be added; the error comes when its text is used.
    auto& bare = engine.createObject("Bare").addComponent<Label>();
    EXPECT_THROW(bare.Text(), std::logic_error);
}

}  // namespace
}  // namespace Corvane::Runtime::UI
