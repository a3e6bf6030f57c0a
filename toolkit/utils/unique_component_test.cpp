/*
 * Drives a small component through creation, replacement and destruction in an engine whose clock
 * is moved by hand, and checks when the shared handle is set and cleared. Tests that destroy
 * something run a frame before they look at the handle again.
 */
#include "toolkit/utils/unique_component.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/rx/rx.h"

namespace Corvane::Runtime::Utils {
namespace {

class Board : public UniqueComponent<Board> {
  public:
    int initialized = 0;
    bool sawInstance = false;

  protected:
    void initialize() override {
        ++initialized;
        // Recorded inside initialize(), because a check made after addComponent() could not tell
        // whether the handle was assigned before or after this call.
        sawInstance = Instance.get() == this;
    }
};

class UniqueComponentTest : public ::testing::Test {
  protected:
    // The handle is static and outlives each test's engine, so it is reset to let the next test
    // start from null.
    void TearDown() override { Board::Instance = nullptr; }
    void frame() {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
    // Declared before the engine, which is built from it; members are destroyed in reverse order,
    // so the clock also outlives the engine.
    platform::ManualClock clock;
    platform::Engine engine{clock};
};

TEST_F(UniqueComponentTest, RegistersAtCreationBeforeInitialize) {
    auto& board = engine.createObject("Board").addComponent<Board>();
    EXPECT_EQ(Board::Instance.get(), &board);
    EXPECT_EQ(board.initialized, 1);
    EXPECT_TRUE(board.sawInstance);
}

TEST_F(UniqueComponentTest, LaterOneWinsAndDestroyingEitherClears) {
    auto& first = engine.createObject("First").addComponent<Board>();
    // Waking the second one overwrites the handle, but the first one's destroy listener stays
    // registered.
    auto& second = engine.createObject("Second").addComponent<Board>();
    EXPECT_EQ(Board::Instance.get(), &second);
    platform::LogCapture log;
    engine.destroy(first.gameObject());
    frame();
    EXPECT_EQ(Board::Instance, nullptr);  // even though it named the other one
    EXPECT_TRUE(log.contains("Destroy Unique Component: Name: First"));
    EXPECT_EQ(log.lines().back().level, platform::LogLevel::Warning);
    (void)second;
}

TEST_F(UniqueComponentTest, InstanceReadsNullWhenTheComponentAloneIsDestroyed) {
    auto& go = engine.createObject("Board");
    auto& board = go.addComponent<Board>();
    platform::destroy(board);
    frame();
    EXPECT_EQ(Board::Instance, nullptr);
    auto& again = go.addComponent<Board>();
    engine.destroy(go);  // the old component's watch is gone; the new one's clears
    frame();
    EXPECT_EQ(Board::Instance, nullptr);
    (void)again;
}

TEST_F(UniqueComponentTest, OnInitializedEmitsEveryFrameWhileSet) {
    int seen = 0;
    auto d = Board::onInitialized().subscribe([&](Board*) { ++seen; });
    frame();
    // The stream already ticks here, but its filter drops frames whose handle is null.
    EXPECT_EQ(seen, 0);
    auto& go = engine.createObject("Board");
    go.addComponent<Board>();
    frame();
    frame();
    EXPECT_EQ(seen, 2);
    engine.destroy(go);
    frame();
    frame();
    EXPECT_EQ(seen, 3);  // the frame it was destroyed in still saw it
    d.dispose();
}

}  // namespace
}  // namespace Corvane::Runtime::Utils
