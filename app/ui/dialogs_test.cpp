/*
 * Checks the message box, the loading overlay and the click guard they share, on the fixture's
 * common canvas except for one test that builds its own engine. Dialog tests press a button and
 * then run time in steps that stop before or after the end of the closing motion, since the
 * handler is due only once that has ended. The guard is a single switch used by both dialog and
 * overlay, so its state is checked along with their visibility. Its own tests look at rendered
 * pixels and at taps on a button beneath.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/ui_test_fixture.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Pallix {
namespace {

using Selected = MessageBox::Selected;
using testing::SharedUiTest;

class MessageBoxTest : public SharedUiTest {
  protected:
    bool visible(const platform::Handle<platform::ui::Button>& b) {
        return b->gameObject().activeInHierarchy();
    }
    // What the handler saw when it ran: the value, and whether dialog and guard were gone.
    struct Call {
        Selected selected;
        bool dialogActive;
        bool guardActive;
    };
    // Samples the dialog and guard inside the handler, because the order matters: both must
    // already be gone when it runs, so that it may open another dialog.
    MessageBox::EventHandler recorder() {
        return [this](Selected s) {
            calls.push_back({s, box().gameObject().activeSelf(), guardUp()});
        };
    }
    std::vector<Call> calls;
};

TEST_F(MessageBoxTest, StartsHiddenWithTheGuardDown) {
    EXPECT_FALSE(box().gameObject().activeSelf());
    EXPECT_FALSE(guardUp());
}

// Uses its own engine so that confirm comes before the first tick. A dialog starts hidden, and
// that initial hiding must not undo a show made earlier; 30 frames of 1/60 s give half a second,
// more than the opening takes.
TEST(MessageBoxFirstFrameTest, ADialogShownBeforeItsFirstFrameStaysUp) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    UiTemplates::registerAll();
    engine.instantiate(*platform::Resources::loadTemplate(UiTemplates::CommonCanvasTemplate));
    std::optional<Selected> got;
    MessageBox::Instance->confirm("c", "m", [&](Selected s) { got = s; });
    for (int i = 0; i < 30; ++i) {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
    ASSERT_TRUE(MessageBox::Instance->gameObject().activeSelf());
    MessageBox::Instance->OK->click();
    for (int i = 0; i < 30; ++i) {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
    EXPECT_EQ(got, Selected::Ok);
}

TEST_F(MessageBoxTest, OpensFromAFlatWideLineToFullSizeInAThirdOfASecond) {
    box().confirm("c", "m", nullptr);
    EXPECT_TRUE(box().gameObject().activeSelf());
    EXPECT_TRUE(guardUp());
    auto scale = [&] { return box().gameObject().transform().localScale(); };
    EXPECT_FLOAT_EQ(scale().x, 2);
    EXPECT_FLOAT_EQ(scale().y, 0);
    frame(0.15);
    EXPECT_GT(scale().y, 0.05f);
    EXPECT_LT(scale().y, 0.95f);
    // 0.15 + 0.2 = 0.35 s goes past the end of the motion, so the scale must have settled at 1.
    frame(0.2);
    frame();
    EXPECT_FLOAT_EQ(scale().x, 1);
    EXPECT_FLOAT_EQ(scale().y, 1);
}

struct ButtonCase {
    const char* name;
    bool yesno;
    int pressed;  // 0 OK, 1 Yes, 2 No
    Selected expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the struct's bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageBoxButtons : public MessageBoxTest,
                          public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MessageBoxButtons, ShowTheRightButtonsAndReportAfterTheClosingTween) {
    const ButtonCase& c = GetParam();
    if (c.yesno)
        box().yesNo("確認", "よろしいですか？", recorder());
    else
        box().confirm("ERROR", "サーバーエラー", recorder());
    run(0.4);
    EXPECT_EQ(box().Caption->text, c.yesno ? "確認" : "ERROR");
    EXPECT_EQ(visible(box().OK), !c.yesno);
    EXPECT_EQ(visible(box().Yes), c.yesno);
    EXPECT_EQ(visible(box().No), c.yesno);

    platform::Handle<platform::ui::Button> buttons[] = {box().OK, box().Yes, box().No};
    ASSERT_TRUE(buttons[c.pressed]->click());
    // 0.15 + 0.1 = 0.25 s is still inside the closing motion; the next 0.1 s reaches 0.35 s, past
    // its end, where the handler runs.
    frame(0.15);
    frame(0.1);
    EXPECT_TRUE(calls.empty()) << "the handler ran before the dialog had closed";
    EXPECT_TRUE(box().gameObject().activeSelf());
    run(0.1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].selected, c.expected);
    EXPECT_FALSE(calls[0].dialogActive);
    EXPECT_FALSE(calls[0].guardActive);
    run(0.5);
    EXPECT_EQ(calls.size(), 1u);
}

// The case name becomes part of the test name, so it may hold only ASCII letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxButtons,
                         ::testing::Values(ButtonCase{"ConfirmOk", false, 0, Selected::Ok},
                                           ButtonCase{"YesNoYes", true, 1, Selected::Yes},
                                           ButtonCase{"YesNoNo", true, 2, Selected::No}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, TheSelectedValuesAreFixed) {
    // Other tests rely on these numbers too when they compare answers such as A:2 and B:1.
    EXPECT_EQ(static_cast<int>(Selected::Yes), 0);
    EXPECT_EQ(static_cast<int>(Selected::No), 1);
    EXPECT_EQ(static_cast<int>(Selected::Ok), 2);
}

TEST_F(MessageBoxTest, AHandlerMayOpenTheNextDialogAtOnce) {
    box().confirm("一", "first", [this](Selected) { box().yesNo("二", "second", recorder()); });
    run(0.4);
    box().OK->click();
    run(0.4);
    EXPECT_TRUE(box().gameObject().activeSelf());
    EXPECT_TRUE(guardUp());
    EXPECT_EQ(box().Caption->text, "二");
    run(0.4);
    box().No->click();
    run(0.4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].selected, Selected::No);
}

// Confirm A, press OK, and show yes/no B while A is still closing: A's close runs A's handler
// only, then B opens and answers for itself.
TEST_F(MessageBoxTest, ADialogShownWhileAnotherClosesOpensAfterItAndAnswersForItself) {
    std::vector<std::string> answers;
    const auto answerOf = [&](std::string name) {
        // The name is captured by value because the parameter ends with the call to answerOf;
        // answers is a local of the test and is still there when the handlers run.
        return [&answers, name](Selected s) {
            answers.push_back(name + ":" + std::to_string(static_cast<int>(s)));
        };
    };
    box().confirm("A", "first", answerOf("A"));
    run(0.4);
    ASSERT_TRUE(box().OK->click());
    // Well within the closing motion, so B has to wait rather than replace A on screen.
    frame(0.1);
    box().yesNo("B", "second", answerOf("B"));
    // 0.1 + 0.3 = 0.4 s after the press A has closed and answered with Ok, which is 2; B has no
    // answer yet.
    run(0.3);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:2"}));
    run(0.4);
    ASSERT_TRUE(box().gameObject().activeSelf()) << "B never appeared";
    EXPECT_TRUE(guardUp());
    EXPECT_EQ(box().Caption->text, "B");
    EXPECT_TRUE(visible(box().Yes));
    EXPECT_FALSE(visible(box().OK));
    ASSERT_TRUE(box().No->click());
    run(0.4);
    EXPECT_EQ(answers, (std::vector<std::string>{"A:2", "B:1"}));
    EXPECT_FALSE(box().gameObject().activeSelf());
    EXPECT_FALSE(guardUp());
}

// Several dialogs asked for during one close open one after another, in order; one shown by
// the closing dialog's own handler comes after those.
TEST_F(MessageBoxTest, DialogsAskedForDuringACloseOpenInTurn) {
    std::vector<std::string> captions;
    // D is requested only when A's handler runs, after the close, by which time B and C are
    // already waiting; hence the order B, C, D.
    box().confirm("A", "", [&](Selected) { box().confirm("D", "", nullptr); });
    run(0.4);
    box().OK->click();
    frame(0.1);
    box().confirm("B", "", nullptr);
    box().confirm("C", "", nullptr);
    for (int i = 0; i < 3; ++i) {
        run(0.5);
        ASSERT_TRUE(box().gameObject().activeSelf()) << i;
        captions.push_back(box().Caption->text);
        box().OK->click();
    }
    run(0.5);
    EXPECT_EQ(captions, (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_FALSE(box().gameObject().activeSelf());
}

// Shown while open, a dialog replaces the one on screen, handler and all.
TEST_F(MessageBoxTest, ADialogShownWhileOneIsOpenReplacesIt) {
    std::vector<std::string> answers;
    box().confirm("A", "", [&](Selected) { answers.push_back("A"); });
    run(0.4);
    // A is open, not closing, so B takes its place at once and A's handler is dropped without an
    // answer.
    box().yesNo("B", "", [&](Selected) { answers.push_back("B"); });
    run(0.4);
    EXPECT_EQ(box().Caption->text, "B");
    box().Yes->click();
    run(0.4);
    EXPECT_EQ(answers, (std::vector<std::string>{"B"}));
}

TEST_F(MessageBoxTest, OnlyTheFirstTapOfADialogCounts) {
    box().yesNo("確認", "よろしいですか？", recorder());
    run(0.4);
    ASSERT_TRUE(box().Yes->click());
    frame(0.1);
    // The first press has fixed the answer; neither tap may change Yes to No or report twice.
    box().No->click();  // still visible while it closes
    box().Yes->click();
    run(0.6);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].selected, Selected::Yes);

    // The next dialog takes its own first tap.
    box().confirm("c", "m", recorder());
    run(0.4);
    box().OK->click();
    run(0.4);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].selected, Selected::Ok);
}

TEST_F(MessageBoxTest, ADialogWithoutHandlerClosesSilently) {
    // A null handler is allowed: the close must skip the call and still drop the guard.
    box().confirm("c", "m", nullptr);
    run(0.4);
    box().OK->click();
    run(0.4);
    EXPECT_FALSE(box().gameObject().activeSelf());
    EXPECT_FALSE(guardUp());
}

class NowLoadingTest : public SharedUiTest {
  protected:
    bool overlayUp() { return loading().gameObject().activeSelf(); }
};

TEST_F(NowLoadingTest, OverlappingWaitsKeepTheOverlayUpUntilTheLastEnds) {
    EXPECT_FALSE(overlayUp());
    loading().show();
    loading().show();
    EXPECT_TRUE(overlayUp());
    EXPECT_TRUE(guardUp());
    loading().hide();
    EXPECT_TRUE(overlayUp());
    loading().hide();
    EXPECT_FALSE(overlayUp());
    EXPECT_FALSE(guardUp());
    platform::LogCapture log;
    loading().hide();
    EXPECT_FALSE(overlayUp());
    EXPECT_TRUE(log.contains("[RefCountable::release] RefCount is zero"));
    // With a count of -1 this show would only reach 0 and leave the overlay down.
    loading().show();
    EXPECT_TRUE(overlayUp()) << "an extra hide must not leave a debt";
}

TEST_F(NowLoadingTest, ResetHidesWhateverTheCount) {
    for (int i = 0; i < 3; ++i)
        loading().show();
    // Clears the count as well as the overlay: were the count left at 3, the show and hide below
    // would go to 4 and back to 3, and the overlay would stay up.
    loading().reset();
    EXPECT_FALSE(overlayUp());
    EXPECT_FALSE(guardUp());
    loading().show();
    EXPECT_TRUE(overlayUp());
    loading().hide();
    EXPECT_FALSE(overlayUp());
}

class ClickGuardTest : public SharedUiTest {
  protected:
    ClickGuardTest() {
        // A white screen with a button over its middle.
        auto& backdrop = engine.createObject("Backdrop", &screen);
        backdrop.addComponent<platform::ui::RectTransform>().stretch();
        backdrop.addComponent<platform::ui::Image>().color = platform::ui::Color::white();
        auto& target = engine.createObject("Target", &screen);
        // The button covers x 340 to 740 and y 860 to 1060, so a tap at 540, 960 hits its centre,
        // while pixel 100, 100 shows the bare backdrop.
        target.addComponent<platform::ui::RectTransform>().place({340, 860, 400, 200});
        target.addComponent<platform::ui::Image>().color = {255, 255, 255, 255};
        target.addComponent<platform::ui::Button>()
            .onClick()
            .subscribe([this](const platform::rx::Unit&) { ++clicks; })
            .addTo(target);
    }
    int clicks = 0;
};

TEST_F(ClickGuardTest, WithoutTheGuardTapsReachTheScreen) {
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickGuardTest, AnInvisibleGuardStillBlocksTaps) {
    ui().enableClickGuard(0);
    frame();
    // Alpha 0 leaves white unchanged, so only the tap can tell that the guard is there.
    EXPECT_EQ(pixel(render.screenshot(), 100, 100), platform::ui::Color::white());
    tap({540, 960});
    EXPECT_EQ(clicks, 0);
    ui().disableClickGuard();
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickGuardTest, TheGuardDarkensByItsAlpha) {
    struct Case {
        int alpha;
        std::uint8_t expected;  // white beneath black at alpha/255
    };
    // White under black leaves 255 - alpha: 255 - 200 = 55 and 255 - 128 = 127. The tolerance of 2
    // allows for rounding in the blend.
    for (Case c : {Case{200, 55}, Case{255, 0}, Case{128, 127}}) {
        ui().enableClickGuard(c.alpha);
        frame();
        platform::ui::Color p = pixel(render.screenshot(), 100, 100);
        EXPECT_NEAR(p.r, c.expected, 2) << "alpha " << c.alpha;
        EXPECT_NEAR(p.g, c.expected, 2) << "alpha " << c.alpha;
    }
    ui().disableClickGuard();
    frame();
    EXPECT_EQ(pixel(render.screenshot(), 100, 100), platform::ui::Color::white());
}

TEST_F(ClickGuardTest, ClosingADialogDropsTheGuardEvenUnderTheOverlay) {
    // One switch, not counted: the last to disable wins.
    box().confirm("c", "m", nullptr);
    // Dialog and overlay have now both raised the guard, yet the dialog's close lowers it while
    // the overlay is still up.
    loading().show();
    run(0.4);
    box().OK->click();
    run(0.4);
    EXPECT_TRUE(loading().gameObject().activeSelf());
    EXPECT_FALSE(guardUp());
    loading().hide();
}

TEST_F(ClickGuardTest, ConnectionEventsAreOnlyLogged) {
    platform::LogCapture log;
    ui().OnConnectSuccess();
    ui().OnConnectFailure();
    EXPECT_TRUE(log.contains("[CommonUI::OnConnectSuccess]"));
    EXPECT_TRUE(log.contains("[CommonUI::OnConnectFailure]"));
    EXPECT_FALSE(guardUp());
}

}  // namespace
}  // namespace Pallix
