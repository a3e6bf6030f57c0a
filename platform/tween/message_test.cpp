/*
 * Sends messages to objects of a real engine and checks both the returned count and what the
 * listeners wrote into one shared log. The tests tick no frame, since sendMessage() calls its
 * receivers directly.
 */
#include "platform/tween/message.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace platform::tween {
namespace {

// Writes each message into a log owned by the test and, if asked, then destroys its own object
// from inside the call, the case in which sendMessage() must stop early.
class Listener : public Component, public MessageReceiver {
  public:
    explicit Listener(std::vector<std::string>& log, bool destroysObject = false)
        : log_(log), destroysObject_(destroysObject) {}
    void onMessage(std::string_view name) override {
        log_.push_back(std::string(name));
        if (destroysObject_) engine().destroy(gameObject());
    }

  private:
    std::vector<std::string>& log_;
    bool destroysObject_;
};

class Deaf : public Component {};

class MessageTest : public ::testing::Test {
  protected:
    ManualClock clock;
    Engine engine{clock};
    std::vector<std::string> heard;
};

TEST_F(MessageTest, EveryReceivingComponentHearsIt) {
    auto& object = engine.createObject("object");
    object.addComponent<Listener>(heard);
    object.addComponent<Deaf>();
    object.addComponent<Listener>(heard);
    EXPECT_EQ(sendMessage(object, "onComplete"), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"onComplete", "onComplete"}));
}

TEST_F(MessageTest, InactiveOrDyingObjectsHearNothing) {
    auto& parent = engine.createObject("parent");
    auto& child = engine.createObject("child", &parent);
    child.addComponent<Listener>(heard);
    // The child's own flag is left alone; it is the parent that makes it inactive in the
    // hierarchy.
    parent.setActive(false);
    EXPECT_EQ(sendMessage(child, "a"), 0);
    parent.setActive(true);

    auto& dying = engine.createObject("dying");
    dying.addComponent<Listener>(heard, true);
    dying.addComponent<Listener>(heard);
    // The first listener counts because its call returned; the check before the second finds the
    // object marked for destruction.
    EXPECT_EQ(sendMessage(dying, "b"), 1);  // the first destroyed its object
    EXPECT_EQ(sendMessage(dying, "c"), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

}  // namespace
}  // namespace platform::tween
