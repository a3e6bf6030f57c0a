/*
 * Drives the EtcHelper streams and ranges by hand and checks what they deliver, when, and how they
 * end. Most tests subscribe a recorder or a lambda, advance the engine by seconds or by frames,
 * and compare the recorded values with the state of the scene. The fixture supplies the engine,
 * the dialog and the overlay; tests that need no scene run without it. A recorder's end text is
 * "completed", "error: ..." or, while the stream is still open, empty.
 */
#include "app/helper/etc_helper.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/ui_test_fixture.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/resources.h"
#include "platform/rx/debug.h"
#include "platform/rx/test_support.h"
#include "platform/tween/tween.h"

namespace Pallix::Helper {
namespace {

namespace rx = platform::rx;
using rx::Unit;
using rx::testing::Recorder;
using Selected = MessageBox::Selected;

// The shared canvas (a real dialog and overlay) on a manual clock, with frame counts.
class EtcHelperTest : public testing::SharedUiTest {
  protected:
    // Tests compare this with a count taken just before subscribing, so the number of frames
    // already run does not matter.
    std::int64_t frameCount() const { return engine.frameTime().frameCount; }
    bool overlayUp() { return loading().gameObject().activeSelf(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
};

// ---- dialogs ---------------------------------------------------------------------------------

struct DialogCase {
    const char* name;
    bool yesno;
    int pressed;  // 0 OK, 1 Yes, 2 No; -1: closed by hide(expected)
    // Not compared for a confirmation, whose stream carries no choice; there it matters only as
    // the argument of hide when pressed is -1.
    Selected expected;
};

class DialogStreams : public EtcHelperTest, public ::testing::WithParamInterface<DialogCase> {};

// One body serves both kinds of dialog. Only the recorder of the kind under test is subscribed, so
// the other stays empty and both can be checked together before the dialog closes.
TEST_P(DialogStreams, EmitOnceTheDialogHasClosed) {
    const DialogCase& c = GetParam();
    Recorder<Unit> confirmed;
    Recorder<Selected> chosen;
    if (c.yesno)
        chosen.subscribeTo(EtcHelper::YesNoAsObservable(nullptr, "確認", "よろしいですか？"));
    else
        confirmed.subscribeTo(EtcHelper::ConfirmAsObservable(nullptr, "ERROR", "サーバーエラー"));
    // Subscribing is enough to bring the dialog up; no frame has run yet.
    EXPECT_TRUE(box().gameObject().activeSelf());
    EXPECT_EQ(box().OK->gameObject().activeSelf(), !c.yesno);
    EXPECT_EQ(box().Yes->gameObject().activeSelf(), c.yesno);
    run(0.4);
    // The order follows the numbering of pressed. The value -1 has no button and must be sorted
    // out before the array is indexed.
    platform::Handle<platform::ui::Button> buttons[] = {box().OK, box().Yes, box().No};
    if (c.pressed < 0)
        box().hide(c.expected);
    else
        ASSERT_TRUE(buttons[c.pressed]->click());
    // At 0.1 seconds after the press the dialog is still closing and nothing may have been
    // emitted; at 0.5 seconds it must be inactive and the answer delivered.
    frame(0.1);
    EXPECT_TRUE(confirmed.values.empty() && chosen.values.empty()) << "before the dialog closed";
    run(0.4);
    EXPECT_FALSE(box().gameObject().activeSelf());
    if (c.yesno) {
        // Comparing the whole vector also proves that the answer came once.
        EXPECT_EQ(chosen.values, std::vector<Selected>{c.expected});
        EXPECT_EQ(chosen.end(), "completed");
    } else {
        EXPECT_EQ(confirmed.values.size(), 1u);
        EXPECT_EQ(confirmed.end(), "completed");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogStreams,
    ::testing::Values(DialogCase{"ConfirmOk", false, 0, Selected::Ok},
                      // A confirmation reports a unit value whatever closed it.
                      DialogCase{"ConfirmClosedAsYes", false, -1, Selected::Yes},
                      DialogCase{"YesNoYes", true, 1, Selected::Yes},
                      DialogCase{"YesNoNo", true, 2, Selected::No}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EtcHelperTest, ADisposedDialogStreamLeavesTheDialogUpAndDropsTheAnswer) {
    // Taken before subscribing, so that an equal count after disposal shows that the stream has
    // let go of all it had subscribed.
    const auto live = rx::debug::liveSubscriptions();
    Recorder<Selected> chosen;
    rx::Disposable d = chosen.subscribeTo(EtcHelper::YesNoAsObservable(nullptr, "c", "m"));
    run(0.4);
    d.dispose();
    EXPECT_EQ(rx::debug::liveSubscriptions(), live);
    EXPECT_TRUE(box().gameObject().activeSelf());
    // The dialog keeps working without a listener: the press still closes it, but the answer goes
    // nowhere.
    box().Yes->click();
    run(0.4);
    EXPECT_FALSE(box().gameObject().activeSelf());
    EXPECT_TRUE(chosen.values.empty());
    EXPECT_EQ(chosen.end(), "");
}

TEST(EtcHelperDialogs, WithoutADialogInTheSceneTheStreamFails) {
    // A bare engine without the shared canvas, so there is no dialog to find. The fault must
    // arrive through the stream and not as an exception from the call.
    platform::ManualClock clock;
    platform::Engine engine{clock};
    Recorder<Unit> got;
    got.subscribeTo(EtcHelper::ConfirmAsObservable(nullptr, "c", "m"));
    EXPECT_EQ(got.end(), "error: MessageBox: no dialog in the scene");
}

// ---- the loading overlay ---------------------------------------------------------------------

TEST_F(EtcHelperTest, ProcessWaitingHoldsTheOverlayUntilEachResult) {
    rx::Subject<int> requests;
    // Each request gets a subject of its own, created by operator[] on first use, so the two
    // processes can be answered separately.
    std::map<int, rx::Subject<std::string>> answers;
    Recorder<std::string> got;
    got.subscribeTo(EtcHelper::ProcessWaiting(requests, [&](const int& n) {
        EXPECT_TRUE(overlayUp()) << "the overlay shows before the process starts";
        return answers[n].asObservable();
    }));
    // Subscribing alone shows nothing; the overlay waits for a request to arrive.
    EXPECT_FALSE(overlayUp());
    requests.onNext(1);
    requests.onNext(2);  // overlapping processes
    EXPECT_TRUE(overlayUp());
    // Two processes have each shown the overlay, and a result takes back one showing only. The
    // overlay therefore stays until the second result.
    answers[1].onNext("one");
    EXPECT_TRUE(overlayUp()) << "the second process still waits";
    answers[2].onNext("two");
    EXPECT_FALSE(overlayUp());
    EXPECT_EQ(got.values, (std::vector<std::string>{"one", "two"}));
}

TEST_F(EtcHelperTest, ProcessWaitingHidesTheOverlayBeforeAnErrorArrives) {
    rx::Subject<std::string> answer;
    // Empty until the error handler runs, so the comparison at the end fails both when no error
    // came and when the overlay was still up.
    std::optional<bool> overlayAtError;
    // This overload has no source stream; it runs the process once for a single unit value at
    // subscription.
    EtcHelper::ProcessWaiting([&] { return answer.asObservable(); })
        .subscribe([](const std::string&) {},
                   [&](std::exception_ptr) { overlayAtError = overlayUp(); });
    EXPECT_TRUE(overlayUp());
    answer.onError(rx::testing::TestError("down"));
    EXPECT_EQ(overlayAtError, false);
}

TEST_F(EtcHelperTest, ProcessWaitingLeavesTheOverlayOnCompletionAndDisposal) {
    rx::Subject<int> answer;
    Recorder<int> got;
    rx::Disposable d =
        got.subscribeTo(EtcHelper::ProcessWaiting([&] { return answer.asObservable(); }));
    // Hiding is tied to a value or an error, and disposal is neither, so the showing is not taken
    // back.
    d.dispose();
    EXPECT_TRUE(overlayUp());
    // The first half left the overlay up. Without this reset the next check would pass even if the
    // second process never showed it.
    loading().reset();
    got.subscribeTo(EtcHelper::ProcessWaiting([] { return rx::empty<int>(); }));
    EXPECT_TRUE(overlayUp()) << "a process without a value leaves the overlay up";
    EXPECT_EQ(got.end(), "completed");
}

// ---- scaling ---------------------------------------------------------------------------------

TEST_F(EtcHelperTest, ScaleToEmitsWhenTheTweenHasCompletedInGameTime) {
    // At half speed the 0.3-second scale takes 0.6 seconds of the clock.
    for (double timeScale : {1.0, 0.5}) {
        SCOPED_TRACE(timeScale);
        // A new object is made in each pass, so the second one starts from its own scale and not
        // from the result of the first.
        engine.setTimeScale(timeScale);
        platform::GameObject& view = engine.createObject("View");
        // One axis shrinks from 2 and the other grows from 0, so both directions are covered.
        view.transform().setLocalScale({2, 0, 1});
        Recorder<int> got;
        got.subscribeTo(EtcHelper::ScaleToAsObservable(rx::just(7), view, 1, 1, 0.3f));
        // At half speed this runs 0.5 seconds and the next step 0.2, which is 0.25 and then 0.35
        // seconds of game time. The two checks lie on either side of the 0.3-second tween at both
        // speeds.
        run(0.25 / timeScale);
        EXPECT_TRUE(got.values.empty());
        EXPECT_LT(view.transform().localScale().y, 1);
        run(0.1 / timeScale);
        EXPECT_EQ(got.values, std::vector<int>{7});
        EXPECT_EQ(got.end(), "completed");
        EXPECT_FLOAT_EQ(view.transform().localScale().x, 1);
        EXPECT_FLOAT_EQ(view.transform().localScale().y, 1);
    }
    // The loop ends at half speed, so normal speed is put back for whatever uses the engine next.
    engine.setTimeScale(1);
}

TEST_F(EtcHelperTest, DisposingAScaleStopsTheTargetsTweens) {
    platform::GameObject& view = engine.createObject("View");
    view.transform().setLocalScale({2, 0, 1});
    Recorder<Unit> got;
    rx::Disposable d = got.subscribeTo(EtcHelper::ScaleToAsObservable(view, 1, 1, 0.3f));
    // Half of the 0.3 seconds, so the tween is cut while the scale is between its start and its
    // target.
    run(0.15);
    d.dispose();
    // The height reached depends on how the tween moves, so it is noted here and compared with
    // itself later instead of with a fixed number.
    const float stoppedAt = view.transform().localScale().y;
    EXPECT_GT(stoppedAt, 0);
    // The dispose action stops tweens by their target object, so none may be left on it.
    EXPECT_EQ(platform::tween::count(view), 0u);
    run(0.5);
    EXPECT_FLOAT_EQ(view.transform().localScale().y, stoppedAt);
    EXPECT_TRUE(got.values.empty());
    EXPECT_EQ(got.end(), "");
}

// ---- animations ------------------------------------------------------------------------------

class AnimationStreams : public EtcHelperTest {
  protected:
    // An inactive object whose 0.5-second default clip plays when it becomes active.
    platform::anim::Animation& makeAnimation() {
        platform::GameObject& object = engine.createObject("Effect");
        // Switched off before the component and clip are added, so that nothing plays until the
        // code under test activates the object.
        object.setActive(false);
        auto& animation = object.addComponent<platform::anim::Animation>();
        platform::anim::AnimationClip open("Open", 0.5);
        open.scale("", {{0, {0, 0, 1}}, {0.5, {1, 1, 1}}});
        animation.addClip(std::move(open));
        return animation;
    }
    // The animator counterpart: an inactive object with a single 0.5-second state, so the end of a
    // pass falls between the checks at 0.4 and 0.6 seconds.
    platform::anim::Animator& makeAnimator() {
        platform::GameObject& object = engine.createObject("Gacha");
        object.setActive(false);
        auto& animator = object.addComponent<platform::anim::Animator>();
        animator.controller(
            platform::anim::AnimatorController::make({{.name = "Draw", .length = 0.5}}));
        return animator;
    }
};

// Both settings of the flag are tried, each on a fresh object, since the first pass leaves its
// object inactive.
TEST_F(AnimationStreams, PlayingLeavesTheObjectAsAsked) {
    for (bool deactivate : {true, false}) {
        SCOPED_TRACE(deactivate);
        auto& animation = makeAnimation();
        Recorder<Unit> got;
        got.subscribeTo(EtcHelper::PlayAnimationAsObservable(animation, deactivate));
        // Activation and the start of the default clip both happen inside the subscription, before
        // any frame.
        EXPECT_TRUE(animation.gameObject().activeSelf());
        EXPECT_TRUE(animation.isPlaying());
        run(0.4);
        EXPECT_TRUE(got.values.empty());
        run(0.2);
        EXPECT_EQ(got.values.size(), 1u);
        EXPECT_EQ(got.end(), "completed");
        // The flag is inverted: true must leave the object inactive, false active.
        EXPECT_EQ(animation.gameObject().activeSelf(), !deactivate);
    }
}

TEST_F(AnimationStreams, WaitsOfSeveralValuesRunSideBySide) {
    auto& animation = makeAnimation();
    // WaitFinishAnimation does not activate anything itself, so the clip has to be started here.
    animation.gameObject().setActive(true);
    rx::Subject<int> source;
    Recorder<int> got;
    got.subscribeTo(EtcHelper::WaitFinishAnimation(source.asObservable(), animation));
    // The clip runs from 0 to 0.5 seconds. Value 1 waits from the start and value 2 from 0.2
    // seconds, and by 0.6 both have passed in order: the second wait neither replaced the first
    // nor restarted the clip.
    source.onNext(1);
    run(0.2);
    source.onNext(2);
    run(0.4);
    EXPECT_EQ(got.values, (std::vector<int>{1, 2}));
    source.onNext(3);  // no longer playing: passes at the next frame
    // Even with nothing left to wait for, a value does not pass within its own onNext call.
    EXPECT_EQ(got.values.size(), 2u);
    frame();
    EXPECT_EQ(got.values, (std::vector<int>{1, 2, 3}));
}

TEST_F(AnimationStreams, DisposingAWaitStopsPollingAndLeavesTheAnimation) {
    auto& animation = makeAnimation();
    // The animation exists already but the stream does not, so the count covers only what the
    // stream adds.
    const auto live = rx::debug::liveSubscriptions();
    Recorder<Unit> got;
    rx::Disposable d = got.subscribeTo(EtcHelper::PlayAnimationAsObservable(animation, true));
    run(0.2);
    d.dispose();
    EXPECT_EQ(rx::debug::liveSubscriptions(), live);
    // This goes to 0.8 seconds, well past the end of the 0.5-second clip, so a poll that was still
    // running would have emitted and deactivated the object by now.
    run(0.6);
    EXPECT_TRUE(got.values.empty());
    EXPECT_TRUE(animation.gameObject().activeSelf()) << "no deactivation after disposal";
}

TEST_F(AnimationStreams, AnAnimationDestroyedDuringTheWaitFailsIt) {
    auto& animation = makeAnimation();
    Recorder<Unit> got;
    got.subscribeTo(EtcHelper::PlayAnimationAsObservable(animation, false));
    // The wait finds out about the loss when it next polls, which is why frames must run before
    // the error is there.
    platform::destroy(animation.gameObject());
    frames(2);
    EXPECT_EQ(got.end(), "error: WaitForCompleted: the component was destroyed");
}

TEST_F(AnimationStreams, AnimatorWaitsForTheEndOfItsStateOnLayerZero) {
    for (bool deactivate : {true, false}) {
        SCOPED_TRACE(deactivate);
        auto& animator = makeAnimator();
        Recorder<std::string> got;
        // A string source shows that the value passed on is the source's own and not a unit.
        got.subscribeTo(
            EtcHelper::PlayAnimatorAsObservable(rx::just(std::string("go")), animator, deactivate));
        EXPECT_TRUE(animator.gameObject().activeSelf());
        run(0.4);
        EXPECT_TRUE(got.values.empty());
        run(0.2);
        EXPECT_EQ(got.values, std::vector<std::string>{"go"});
        EXPECT_EQ(got.end(), "completed");
        EXPECT_EQ(animator.gameObject().activeSelf(), !deactivate);
    }
}

TEST_F(AnimationStreams, ASourceErrorPassesThroughUnchanged) {
    auto& animator = makeAnimator();
    platform::GameObject& view = engine.createObject("View");
    // Fails at subscription without giving a value, so the helpers see an error and nothing else.
    const auto failing = rx::throwError<int>(rx::testing::TestError("source down"));
    struct Case {
        const char* name;
        rx::Observable<Unit> stream;
    };
    // The streams differ in value type; asUnitObservable brings them to one type so that they fit
    // in one table.
    const Case cases[] = {
        {"scale", EtcHelper::ScaleToAsObservable(failing, view, 1, 1, 0.3f).asUnitObservable()},
        {"animator wait", EtcHelper::WaitFinishAnimator(failing, animator).asUnitObservable()},
        {"animator play",
         EtcHelper::PlayAnimatorAsObservable(failing, animator, true).asUnitObservable()},
        {"loading overlay",
         EtcHelper::ProcessWaiting(failing, [](const int&) { return rx::just(Unit{}); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder<Unit> got;
        got.subscribeTo(c.stream);
        EXPECT_EQ(got.end(), "error: source down");
    }
    // Activation, tween and overlay all hang on a value arriving. As none did, the scene must be
    // just as it was.
    EXPECT_FALSE(animator.gameObject().activeSelf());
    EXPECT_EQ(platform::tween::count(view), 0u);
    EXPECT_FALSE(overlayUp());
}

// ---- sliders ---------------------------------------------------------------------------------

TEST_F(EtcHelperTest, ASliderRampTakesOneValuePerFrameAndEndsAFrameLater) {
    auto& slider = screen.addComponent<platform::ui::Slider>();
    slider.setValue(0.9f);  // so that the first value, 0, is a change too
    std::vector<std::pair<std::int64_t, float>> seen;
    // Recording the frame along with the value lets one comparison check both the steps and their
    // timing.
    slider.onValueChanged().subscribe([&](float v) { seen.emplace_back(frameCount(), v); });
    std::optional<std::int64_t> emittedAt;
    std::optional<std::int64_t> completedAt;
    const std::int64_t start = frameCount();
    // The last argument counts frames: going from 0 to 1 in 4 frames gives steps of 0.25, which is
    // five values with both ends included.
    EtcHelper::PlaySliderAnimationAsObservable(slider, 0, 1, 4)
        .subscribe([&](Unit) { emittedAt = frameCount(); }, [&] { completedAt = frameCount(); });
    // More frames than the ramp needs, so that a surplus change after the end would show up in the
    // list.
    frames(8);
    // The first value at subscription, then one per frame; the unit value a frame later.
    const std::vector<std::pair<std::int64_t, float>> expected{{start, 0.0f},
                                                               {start + 1, 0.25f},
                                                               {start + 2, 0.5f},
                                                               {start + 3, 0.75f},
                                                               {start + 4, 1.0f}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(emittedAt, start + 5);
    EXPECT_EQ(completedAt, start + 5);
    EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(EtcHelperTest, ADisposedSliderRampKeepsItsLastValue) {
    auto& slider = screen.addComponent<platform::ui::Slider>();
    slider.setValue(1);
    Recorder<Unit> got;
    rx::Disposable d = got.subscribeTo(EtcHelper::PlaySliderAnimationAsObservable(slider, 1, 0, 4));
    // Two of the four steps from 1 down to 0 leave the slider at 0.5.
    frames(2);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    d.dispose();
    frames(5);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    EXPECT_TRUE(got.values.empty());
    EXPECT_EQ(got.end(), "");
    // A length of zero or less is refused by the call itself, before anything is subscribed.
    for (float bad : {0.0f, -1.0f})
        EXPECT_THROW(EtcHelper::PlaySliderAnimationAsObservable(slider, 0, 1, bad),
                     std::invalid_argument);
}

// ---- sequences -------------------------------------------------------------------------------

TEST(EtcHelperSequences, DuplicateRepeatsEachElementInPlace) {
    const std::vector<std::string> source{"a", "b"};
    struct Case {
        int n;
        std::vector<std::string> expected;
    };
    // The count 0 makes the range begin at its end, 1 repeats nothing, and 2 puts the copies side
    // by side and not one whole sequence after the other.
    for (const Case& c : {Case{0, {}}, Case{1, {"a", "b"}}, Case{2, {"a", "a", "b", "b"}}}) {
        SCOPED_TRACE(c.n);
        auto repeated = EtcHelper::Duplicate(source, c.n);
        for (int pass = 0; pass < 2; ++pass)  // each iteration starts over
            EXPECT_EQ(std::vector<std::string>(repeated.begin(), repeated.end()), c.expected);
    }
    // An empty source is empty for any count, because its begin already equals its end.
    auto none = EtcHelper::Duplicate(std::vector<int>{}, 3);
    EXPECT_TRUE(none.begin() == none.end());
    // The check is made when the range is built, not when it is first read.
    EXPECT_THROW(EtcHelper::Duplicate(source, -1), std::invalid_argument);
}

TEST(EtcHelperSequences, ScanFoldsLazilyAndStartsOver) {
    auto plus = [](int acc, int x) { return acc + x; };
    struct Case {
        std::vector<int> source;
        std::vector<int> expected;
    };
    // An empty source gives the single default value 0, and a lone element passes without a call
    // to the selector. For 1, 2, 3, 4 the steps are 1, 1 + 2 = 3, 3 + 3 = 6 and 6 + 4 = 10.
    for (const Case& c : {Case{{}, {0}}, Case{{5}, {5}}, Case{{1, 2, 3, 4}, {1, 3, 6, 10}}}) {
        auto scan = EtcHelper::Scan(c.source, plus);
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(std::vector<int>(scan.begin(), scan.end()), c.expected);
    }
    // Lazy over a view: the selector runs as the iteration advances, on what is there then.
    std::vector<int> data{1, 2};
    int calls = 0;
    auto counted = EtcHelper::Scan(std::span<const int>(data), [&](int acc, int x) {
        ++calls;
        return acc * 10 + x;
    });
    EXPECT_EQ(calls, 0);
    // Changed after the range was made but before it is read. The span refers to data instead of
    // copying it, so the second element is 1 * 10 + 7 = 17.
    data[1] = 7;
    std::vector<int> seen;
    for (int v : counted) {
        seen.push_back(v);
        // The first element is taken over as it is, so reading n elements costs n - 1 calls.
        EXPECT_EQ(calls, static_cast<int>(seen.size()) - 1);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 17}));
    // Reference elements: an empty source yields a null pointer.
    auto empty =
        EtcHelper::Scan(std::vector<std::shared_ptr<int>>{}, [](auto acc, auto) { return acc; });
    // Reading begin is allowed even for an empty source, since Scan yields one element there.
    EXPECT_EQ(*empty.begin(), nullptr);
}

TEST_F(EtcHelperTest, DelayForEachTakesUpOneElementAtATime) {
    std::vector<std::pair<int, std::int64_t>> calls;
    std::vector<std::pair<std::string, std::int64_t>> values;
    std::optional<std::int64_t> completedAt;
    // Both tables below are relative to this frame, which is also the frame of the subscription.
    const std::int64_t start = frameCount();
    EtcHelper::DelayForEach(
        std::vector<int>{1, 2, 3},
        [&](const int& n) {
            calls.emplace_back(n, frameCount());
            return std::string(n, '*');
        },
        2)
        .subscribe([&](const std::string& s) { values.emplace_back(s, frameCount()); },
                   [&] { completedAt = frameCount(); });
    frames(8);
    // Element 2 is taken up in the very frame that delivers the value of element 1, start + 2, and
    // element 3 likewise at start + 4. The delays add up instead of running together.
    EXPECT_EQ(calls, (std::vector<std::pair<int, std::int64_t>>{
                         {1, start}, {2, start + 2}, {3, start + 4}}));
    EXPECT_EQ(values, (std::vector<std::pair<std::string, std::int64_t>>{
                          {"*", start + 2}, {"**", start + 4}, {"***", start + 6}}));
    // Delivering the last value makes the walk look for a further element at once; it finds the
    // end and completes in the same frame.
    EXPECT_EQ(completedAt, start + 6);

    Recorder<int> none;
    none.subscribeTo(EtcHelper::DelayForEach(
        std::vector<int>{}, [](const int& n) { return n; }, 1));
    // No frame has run: with no element there is nothing to delay, so the stream completes inside
    // the subscription in spite of its delay of 1.
    EXPECT_EQ(none.end(), "completed");
    EXPECT_THROW(EtcHelper::DelayForEach(
                     std::vector<int>{1}, [](const int& n) { return n; }, -1),
                 std::invalid_argument);
}

// 0, 1, 2, ... for ever, counting the elements read.
struct Naturals {
    // Only what an input range needs: the postfix increment returns nothing, and two iterators
    // cannot be compared with each other.
    struct iterator {
        using iterator_concept = std::input_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        int operator*() const {
            // Counted on reading and not on advancing. The walk reads an element once, so the
            // total is the number of elements taken up.
            ++*reads;
            return n;
        }
        iterator& operator++() {
            ++n;
            return *this;
        }
        void operator++(int) { ++n; }
        int n = 0;
        int* reads = nullptr;
    };
    iterator begin() const { return {0, reads}; }
    // No iterator ever equals this sentinel, so the walk cannot complete by itself and has to be
    // disposed.
    std::unreachable_sentinel_t end() const { return {}; }
    // Points to the test's counter and is not owned. Copies share it, so reads made through the
    // copy kept by DelayForEach are counted too.
    int* reads;
};

TEST_F(EtcHelperTest, DelayForEachReadsItsSourceOnlyAsItGoes) {
    // An endless lazy source: each element is read when it is taken up, never ahead.
    int read = 0;
    const Naturals endless{&read};
    Recorder<int> got;
    rx::Disposable d = got.subscribeTo(EtcHelper::DelayForEach(
        endless, [](const int& n) { return n * n; }, 1));
    // The first element is taken up during the subscription, before any frame.
    EXPECT_EQ(read, 1);
    frames(3);
    EXPECT_EQ(got.values, (std::vector<int>{0, 1, 4}));
    // Three values have been delivered, and the delivery of the third took up a fourth element,
    // which is now waiting out its frame.
    EXPECT_EQ(read, 4);
    // Disposed mid-way: nothing more is read or emitted.
    const auto live = rx::debug::liveSubscriptions();
    d.dispose();
    // This count was taken with a delay pending, so it must fall on disposal.
    EXPECT_LT(rx::debug::liveSubscriptions(), live);
    frames(3);
    EXPECT_EQ(read, 4);
    EXPECT_EQ(got.values.size(), 3u);
    EXPECT_EQ(got.end(), "");
}

// No frame is run here, so all of it must happen inside the subscription. With no delay a value
// arrives while takeUp is still looping, and it only asks the loop for another turn; the thousand
// elements do not nest a thousand calls.
TEST_F(EtcHelperTest, DelayForEachWithoutADelayRunsAThousandElementsInOneGo) {
    std::vector<int> many(1000);
    std::iota(many.begin(), many.end(), 0);
    Recorder<int> got;
    got.subscribeTo(EtcHelper::DelayForEach(
        many, [](const int& n) { return n; }, 0));
    EXPECT_EQ(got.values, many);
    EXPECT_EQ(got.end(), "completed");
}

TEST_F(EtcHelperTest, DelayForEachFailsWhenTheFunctionThrows) {
    Recorder<int> got;
    got.subscribeTo(EtcHelper::DelayForEach(
        std::vector<int>{1, 2, 3},
        [](const int& n) {
            // Thrown while element 2 is being taken up, which is after the value of element 1 was
            // delivered. The walk turns it into an error of the stream and does not go on to
            // element 3.
            if (n == 2) throw rx::testing::TestError("bad element");
            return n;
        },
        1));
    frames(3);
    EXPECT_EQ(got.values, std::vector<int>{1});
    EXPECT_EQ(got.end(), "error: bad element");
}

// ---- loads -----------------------------------------------------------------------------------

TEST_F(EtcHelperTest, LoadResourceAsyncReadsAnotherKindOfAssetAsNone) {
    // These four calls only describe the loads; each load starts when its stream is subscribed.
    auto text = EtcHelper::LoadResourceAsync<platform::TextAsset>("Configurations");
    // The asset exists but is a template, so the cast to a text asset gives null.
    auto notText = EtcHelper::LoadResourceAsync<platform::TextAsset>(
        std::string(UiTemplates::CommonCanvasTemplate));
    auto tmpl = EtcHelper::LoadResourceAsync<platform::Template>(
        std::string(UiTemplates::CommonCanvasTemplate));
    auto missing = EtcHelper::LoadResourceAsync<platform::TextAsset>("Nothing/Here");
    Recorder<std::shared_ptr<const platform::TextAsset>> gotText, gotNotText, gotMissing;
    Recorder<std::shared_ptr<const platform::Template>> gotTemplate;
    gotText.subscribeTo(text);
    gotNotText.subscribeTo(notText);
    gotTemplate.subscribeTo(tmpl);
    gotMissing.subscribeTo(missing);
    frames(3);
    ASSERT_EQ(gotText.values.size(), 1u);
    ASSERT_NE(gotText.values[0], nullptr);
    // Only a sign of real content is looked for, so the asset can change without breaking the
    // test.
    EXPECT_NE(gotText.values[0]->text().find("{"), std::string::npos);
    // An asset of another kind and a missing path look the same to the caller: one null value and
    // then completion, with no error.
    EXPECT_EQ(gotNotText.values, std::vector<std::shared_ptr<const platform::TextAsset>>{nullptr});
    EXPECT_EQ(gotMissing.values, std::vector<std::shared_ptr<const platform::TextAsset>>{nullptr});
    ASSERT_EQ(gotTemplate.values.size(), 1u);
    EXPECT_NE(gotTemplate.values[0], nullptr);
    for (const std::string& end :
         {gotText.end(), gotNotText.end(), gotTemplate.end(), gotMissing.end()})
        EXPECT_EQ(end, "completed");
}

TEST_F(EtcHelperTest, WaitRequestAsyncEmitsTheOperationOnceDone) {
    // The operation is created by the caller here, ahead of the subscription; the helper only
    // waits for it.
    auto request = platform::Resources::loadAsync("Configurations");
    std::optional<std::int64_t> at;
    std::shared_ptr<platform::ResourceRequest> got;
    const std::int64_t start = frameCount();
    EtcHelper::WaitRequestAsync(request).subscribe(
        [&](const std::shared_ptr<platform::ResourceRequest>& r) {
            got = r;
            at = frameCount();
        });
    frames(3);
    // The very object passed in comes back with its own type, so its asset can be read without a
    // cast.
    EXPECT_EQ(got, request);
    EXPECT_EQ(at, start + 1);
}

// ---- dictionaries ----------------------------------------------------------------------------

TEST(EtcHelperDictionaries, ReplaceKeepsThePairsAddedBeforeADuplicateKey) {
    rx::ReactiveDictionary<char, std::string> dict;
    dict.add('z', "old");
    auto firstLetter = [](const std::string& w) { return w[0]; };
    auto word = [](const std::string& w) { return w; };
    // The keys are the first letters, o and t. The old entry under z must be gone, since the
    // dictionary is cleared before it is filled.
    EtcHelper::Replace(dict, std::vector<std::string>{"one", "two"}, firstLetter, word);
    EXPECT_EQ(dict.items(), (std::map<char, std::string>{{'o', "one"}, {'t', "two"}}));
    // The keys are s, t, t and e, so "two" collides with "ten". The exception stops the filling
    // there and "eight" is not reached.
    EXPECT_THROW(EtcHelper::Replace(dict, std::vector<std::string>{"six", "ten", "two", "eight"},
                                    firstLetter, word),
                 rx::DuplicateKeyException);
    EXPECT_EQ(dict.items(), (std::map<char, std::string>{{'s', "six"}, {'t', "ten"}}));
}

TEST(EtcHelperDictionaries, ObserveValueUpdateFollowsOneKey) {
    rx::ReactiveDictionary<std::string, int> dict;
    Recorder<int> absent;
    // Subscribed while the dictionary is still empty, so no current value is put in front.
    absent.subscribeTo(EtcHelper::ObserveValueUpdate(dict, "coins"));
    EXPECT_TRUE(absent.values.empty()) << "nothing until the key is added";
    dict.add("cards", 1);
    dict.add("coins", 5);
    dict.set("coins", 5);  // an equal replacement
    dict.set("cards", 2);
    dict.set("coins", 7);
    dict.remove("coins");
    dict.add("coins", 7);  // equal to the last value emitted
    dict.clear();
    dict.add("coins", 3);
    // The first add gives 5 and the equal replacement is dropped; the next gives 7. Removal is
    // silent and the 7 added afterwards equals the last value, so it is dropped as well. After the
    // clear, 3 differs and passes. The changes to "cards" do not show.
    EXPECT_EQ(absent.values, (std::vector<int>{5, 7, 3}));

    // Built at each subscription: the current value comes first.
    Recorder<int> present;
    present.subscribeTo(EtcHelper::ObserveValueUpdate(dict, "coins"));
    dict.set("coins", 4);
    EXPECT_EQ(present.values, (std::vector<int>{3, 4}));
    // Disposing the dictionary ends its event streams, and with both the add and the replace side
    // finished the merged stream completes.
    dict.dispose();
    EXPECT_EQ(present.end(), "completed");
}

TEST_F(EtcHelperTest, AttachTimeoutFailsAfterItsSecondsOfEngineTime) {
    Recorder<int> got;
    // The source gives no value and does not end, so only the time-out can finish the stream.
    got.subscribeTo(EtcHelper::attachTimeout(rx::never<int>(), 60));
    // The two checks, at 59.9 and 60.1 seconds, lie on either side of the limit of 60.
    run(59.9);
    EXPECT_EQ(got.end(), "");
    run(0.2);
    EXPECT_EQ(got.end(), "error: The operation has timed out.");
}

}  // namespace
}  // namespace Pallix::Helper
