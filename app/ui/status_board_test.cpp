/*
 * Runs the board against a real gv in an engine on a manual clock. Each test lets a frame start
 * the board, feeds gv a server answer through the fixture, steps time and compares the widgets'
 * texts. The cases cover the formatting, the moments at which the texts change, the life of the
 * subscriptions and the missing gv.
 */
#include "app/ui/status_board.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/state/gv.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/rx/debug.h"

namespace Pallix {
namespace {

using platform::json::DateTime;
using platform::json::Ticks;

class StatusBoardTest : public ::testing::Test {
  protected:
    StatusBoardTest() {
        coinWidget.text = "layout coins";
        recoveryWidget.text = "layout time";
        board.coinText = &coinWidget;
        board.recoveryTimeText = &recoveryWidget;
    }
    // The instances are static, so they are cleared here to keep the next test from finding
    // objects of this one's engine.
    void TearDown() override {
        gv::Instance = nullptr;
        StatusBoard::Instance = nullptr;
    }
    void frame(double seconds = 1.0 / 60) {
        clock.advanceSeconds(seconds);
        engine.tick();
    }
    // An answer whose server clock stands `sinceUpdate` seconds after the last coin update.
    void answer(int coin, int maxCoin, int interval, std::int64_t sinceUpdate) {
        state.CoinRecoveryInterval(interval);
        state.ServerTime(serverNow);
        // The last coin update is placed before serverNow, so a negative sinceUpdate puts it in
        // the server's future.
        state.SetCoinInfoFromServer(serverNow - Ticks{sinceUpdate * DateTime::kTicksPerSecond},
                                    coin, maxCoin);
    }
    const std::string& coinText() const { return coinWidget.text; }
    const std::string& recoveryText() const { return recoveryWidget.text; }

    // The engine is built on the clock and the objects below come from the engine, so the order of
    // these members matters.
    platform::ManualClock clock;
    platform::Engine engine{clock};
    gv& state = engine.createObject("gv").addComponent<gv>();
    platform::GameObject& boardObject = engine.createObject("StatusBoard");
    StatusBoard& board = boardObject.addComponent<StatusBoard>();
    platform::ui::Text& coinWidget =
        engine.createObject("Coin", &boardObject).addComponent<platform::ui::Text>();
    platform::ui::Text& recoveryWidget =
        engine.createObject("Recovery", &boardObject).addComponent<platform::ui::Text>();
    DateTime serverNow{2030, 4, 1, 9, 30, 0};
};

struct BoardCase {
    const char* name;
    int coin, maxCoin, interval;
    std::int64_t sinceUpdate;
    const char* coinText;
    const char* recoveryText;
};

// GoogleTest finds this by overload and prints the case's name instead of the struct's raw bytes.
void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

class StatusBoardFormatTest : public StatusBoardTest,
                              public ::testing::WithParamInterface<BoardCase> {};

TEST_P(StatusBoardFormatTest, ShowsCoinsAndCountdown) {
    const BoardCase& c = GetParam();
    frame();  // the board starts
    answer(c.coin, c.maxCoin, c.interval, c.sinceUpdate);
    // A frame of zero seconds lets gv publish the answer without adding to the elapsed time the
    // case asks for.
    frame(0);
    EXPECT_EQ(coinText(), c.coinText);
    EXPECT_EQ(recoveryText(), c.recoveryText);
}

// In SecondCoinOnItsWay, 301 seconds hold one full interval of 300, so 5 coins become 6 and 1
// second of the next interval has passed, leaving 298, or 04 : 58. In Full, 900 seconds would add
// 3 coins to 28, but the cap stops the count at 30. NegativeCoins goes back two intervals from 0
// to -2, with a remainder of 0 and so 299 seconds left.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusBoardFormatTest,
    ::testing::Values(BoardCase{"JustAfterTheUpdate", 5, 30, 300, 1, "05 / 30", "04 : 58"},
                      BoardCase{"LastSecondBeforeACoin", 5, 30, 300, 299, "05 / 30", "00 : 00"},
                      BoardCase{"SecondCoinOnItsWay", 5, 30, 300, 301, "06 / 30", "04 : 58"},
                      BoardCase{"ClockBehindTheCoinDate", 5, 30, 300, -5, "05 / 30", "05 : 04"},
                      BoardCase{"MoreThan99Minutes", 5, 30, 6001, 0, "05 / 30", "100 : 00"},
                      BoardCase{"ThreeDigits", 100, 120, 300, 0, "100 / 120", "04 : 59"},
                      BoardCase{"Full", 28, 30, 300, 900, "30 / 30", "-- : --"},
                      BoardCase{"AboveTheCap", 35, 30, 300, 10, "35 / 30", "-- : --"},
                      BoardCase{"NoRecovery", 5, 30, 0, 10, "05 / 30", "-- : --"},
                      BoardCase{"NegativeInterval", 5, 30, -300, 10, "05 / 30", "-- : --"},
                      BoardCase{"NegativeCoins", 0, 30, 300, -600, "-02 / 30", "04 : 59"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusBoardTest, KeepsTheLayoutUntilTheFirstServerTime) {
    // The board is already subscribed during these frames; the texts stay because gv has published
    // nothing yet.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(coinText(), "layout coins");
    EXPECT_EQ(recoveryText(), "layout time");
}

TEST_F(StatusBoardTest, CountdownTurnsToFullAtTheNextElapsedSecond) {
    frame();
    answer(29, 30, 300, 299);
    frame(0);
    EXPECT_EQ(recoveryText(), "00 : 00");
    // 299.5 seconds still count as 299; the next half second completes 300, which brings the
    // thirtieth coin.
    frame(0.5);
    EXPECT_EQ(recoveryText(), "00 : 00");
    frame(0.5);
    EXPECT_EQ(coinText(), "30 / 30");
    EXPECT_EQ(recoveryText(), "-- : --");
}

TEST_F(StatusBoardTest, ANewMaximumShowsWithTheNextCoinCount) {
    frame();
    answer(5, 30, 300, 0);
    frame(0);
    EXPECT_EQ(coinText(), "05 / 30");
    // Setting the maximum alone does not rewrite the label, which reads it only when a coin count
    // is published; going from 5 to 6 does that.
    state.MaxCoin(40);
    frame(1);
    EXPECT_EQ(coinText(), "05 / 30");
    answer(6, 40, 300, 0);
    EXPECT_EQ(coinText(), "06 / 40");
}

TEST_F(StatusBoardTest, BindingsEndWithTheBoard) {
    const auto before = platform::rx::debug::liveSubscriptions();
    frame();
    // One subscription is for the coin count and one for the elapsed seconds.
    EXPECT_EQ(platform::rx::debug::liveSubscriptions(), before + 2);
    answer(5, 30, 300, 1);
    frame(0);
    EXPECT_EQ(StatusBoard::Instance.get(), &board);

    engine.destroy(boardObject);
    frame();
    EXPECT_EQ(StatusBoard::Instance, nullptr);
    EXPECT_EQ(platform::rx::debug::liveSubscriptions(), before);
    answer(7, 30, 300, 1);
    frame(1);  // gv goes on without the board
    EXPECT_EQ(state.Coin().value(), 7);
}

// With full coins the board says so instead of showing a countdown; the countdown is back
// with the first coin spent, at the next second.
TEST_F(StatusBoardTest, TheFullMarkStandsInForTheCountdownWhileCoinsAreFull) {
    platform::GameObject& countdown = engine.createObject("Countdown", &boardObject);
    platform::GameObject& full = engine.createObject("Full", &boardObject);
    board.countdown = countdown;
    board.fullMark = full;
    frame();
    // Joining both names makes the comparisons fail when both objects are active or neither is.
    const auto shown = [&] {
        return std::string(countdown.activeSelf() ? "countdown" : "") +
               (full.activeSelf() ? "full" : "");
    };
    answer(30, 30, 300, 10);
    frame(0);
    EXPECT_EQ(shown(), "full");
    answer(20, 30, 300, 0);
    frame(1);
    EXPECT_EQ(shown(), "countdown");
    EXPECT_EQ(recoveryText(), "04 : 58");
}

// Without a gv, start throws before its first subscription; the engine logs the exception and the
// count of live subscriptions stays as it was.
TEST(StatusBoardWithoutGvTest, ReportsAndBindsNothing) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    const auto before = platform::rx::debug::liveSubscriptions();
    engine.createObject("StatusBoard").addComponent<StatusBoard>();
    platform::LogCapture log;
    clock.advanceSeconds(1.0 / 60);
    engine.tick();
    EXPECT_TRUE(log.containsPrefix("[StatusBoard] exception in start: StatusBoard"));
    EXPECT_EQ(platform::rx::debug::liveSubscriptions(), before);
    // This test has no fixture to clear the static instance.
    StatusBoard::Instance = nullptr;
}

}  // namespace
}  // namespace Pallix
