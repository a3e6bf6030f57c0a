/*
 * Drives the stream operators with a real engine on a manually stepped clock, so that a wait can
 * be checked shortly before and shortly after the moment it should end. A Recorder collects a
 * stream's values and how it ended: end() is empty while the stream runs, "completed" or "error:
 * ..." after. Derived fixtures add a registered template for loads and a speaker with silent clips
 * for audio. Sequential flattening is tested with hand-driven inner subjects, and the last tests
 * run operators through tables to check source errors and disposal.
 */
#include "toolkit/extensions/rx_extensions.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/testing/manual_frames.h"
#include "platform/rx/debug.h"
#include "platform/rx/test_support.h"

namespace Corvane::Runtime::Extensions {
namespace {

namespace rx = platform::rx;
using platform::anim::Animation;
using platform::anim::Animator;
using platform::anim::AnimatorController;
using rx::Unit;
using rx::testing::Recorder;

// A real engine on a manual clock, 60 frames a second.
class RxExtensionsTest : public ::testing::Test {
  protected:
    void frame(double seconds = 1.0 / 60) { platform::testing::stepFrame(clock, engine, seconds); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void run(double seconds) { platform::testing::runFrames(clock, engine, seconds); }
    std::int64_t frameCount() const { return engine.frameTime().frameCount; }

    // An inactive object whose 0.5-second default clip "Open" plays when it becomes active,
    // with a second clip "Close".
    Animation& makeAnimation() {
        platform::GameObject& object = engine.createObject("Effect");
        // Deactivated before the component is added, so the default clip does not start until a
        // test or the stream activates the object.
        object.setActive(false);
        auto& animation = object.addComponent<Animation>();
        platform::anim::AnimationClip open("Open", 0.5);
        open.scale("", {{0, {0, 0, 1}}, {0.5, {1, 1, 1}}});
        animation.addClip(std::move(open));
        animation.addClip(platform::anim::AnimationClip("Close", 0.25));
        return animation;
    }
    // "Base Layer": Idle (default) and Draw (0.5 s, then Result, which stays); "Effects": Glow.
    Animator& makeAnimator() {
        auto controller =
            std::make_shared<const AnimatorController>(std::vector<platform::anim::AnimatorLayer>{
                {"Base Layer",
                 {{.name = "Idle", .length = 1, .loop = true},
                  {.name = "Draw", .length = 0.5, .next = "Result"},
                  {.name = "Result", .length = 1}},
                 "Idle"},
                {"Effects",
                 {{.name = "Glow", .length = 1, .loop = true}, {.name = "Flash", .length = 0.25}},
                 ""}});
        platform::GameObject& object = engine.createObject("Gacha");
        object.setActive(false);
        auto& animator = object.addComponent<Animator>();
        animator.controller(controller);
        return animator;
    }

    // Declared before engine: members are built in this order and destroyed in reverse, so the
    // clock exists for as long as the engine constructed from it.
    platform::ManualClock clock;
    platform::Engine engine{clock};
};

// ---- legacy animations -----------------------------------------------------------------------

TEST_F(RxExtensionsTest, PlayingByActivationWaitsForTheDefaultClip) {
    for (bool deactivate : {true, false}) {
        SCOPED_TRACE(deactivate);
        Animation& animation = makeAnimation();
        Recorder<Unit> got;
        got.subscribeTo(RxExtensions::PlayAsObservable(animation, deactivate));
        // Subscribing has already activated the object and started its clip, before any frame has
        // run.
        EXPECT_TRUE(animation.isPlaying("Open"));
        // 0.45 seconds is short of the 0.5-second clip; the next 0.1 carries the time to 0.55,
        // past its end and the frame in which the poll sees it.
        run(0.45);
        EXPECT_TRUE(got.values.empty());
        run(0.1);
        EXPECT_EQ(got.values.size(), 1u);
        EXPECT_EQ(got.end(), "completed");
        EXPECT_EQ(animation.gameObject().activeSelf(), !deactivate);
    }
}

TEST_F(RxExtensionsTest, PlayingANamedClipWaitsForThatClip) {
    Animation& animation = makeAnimation();
    animation.gameObject().setActive(true);
    run(1);  // the default clip has ended
    Recorder<std::string> got;
    // The source value "x" is what comes out, held back until the 0.25-second clip is over:
    // nothing after 0.2 seconds, the value by 0.3.
    got.subscribeTo(RxExtensions::PlayAsObservable(rx::just(std::string("x")), animation,
                                                   std::string("Close")));
    EXPECT_TRUE(animation.isPlaying("Close"));
    run(0.2);
    EXPECT_TRUE(got.values.empty());
    run(0.1);
    EXPECT_EQ(got.values, std::vector<std::string>{"x"});
    // The source-less form with a literal name plays that clip (not the activation overload).
    Recorder<Unit> literal;
    // A literal converts to bool by a standard conversion, which overload resolution prefers to
    // building a std::string. The same_as<bool> constraint on the activation overload rejects the
    // literal, so this call reaches the clip-name form.
    literal.subscribeTo(RxExtensions::PlayAsObservable(animation, "Open"));
    EXPECT_TRUE(animation.isPlaying("Open"));
    run(0.6);
    EXPECT_EQ(literal.end(), "completed");
}

TEST_F(RxExtensionsTest, DisposingAnAnimationWaitStopsPollingAndLeavesTheObject) {
    Animation& animation = makeAnimation();
    // Baseline taken before subscribing, so the later comparison covers just what this stream
    // added.
    const auto live = rx::debug::liveSubscriptions();
    Recorder<Unit> got;
    rx::Disposable d = got.subscribeTo(RxExtensions::PlayAsObservable(animation, true));
    run(0.2);
    d.dispose();
    EXPECT_EQ(rx::debug::liveSubscriptions(), live);
    // By the end of this run 0.8 seconds have passed and the clip would have ended, so a poll
    // still running would have emitted.
    run(0.6);
    EXPECT_TRUE(got.values.empty());
    EXPECT_EQ(got.end(), "");
    // Deactivation was asked for, but it is tied to the value's emission; a disposed wait emits
    // nothing and the object stays active.
    EXPECT_TRUE(animation.gameObject().activeSelf());
}

// ---- animators -------------------------------------------------------------------------------

TEST_F(RxExtensionsTest, CurrentStateIsMatchedByTheLayersFullName) {
    Animator& animator = makeAnimator();
    animator.gameObject().setActive(true);
    struct Case {
        const char* name;
        int layer;
        bool matched;
    };
    // The full name is compared whole. "Idl" and "" fail on length, "Base Layer.Idle" would need
    // the layer name twice, and a state of one layer is not found on the other.
    for (const Case& c : {Case{"Idle", 0, true}, Case{"Glow", 1, true}, Case{"Glow", 0, false},
                          Case{"Idle", 1, false}, Case{"Base Layer.Idle", 0, false},
                          Case{"Idl", 0, false}, Case{"", 0, false}}) {
        SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.layer));
        EXPECT_EQ(RxExtensions::IsCurrentStateMatched(animator, c.name, c.layer), c.matched);
    }
    // The controller has layers 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW(RxExtensions::IsCurrentStateMatched(animator, "Idle", 2), std::out_of_range);
}

TEST_F(RxExtensionsTest, PlayingAStateWaitsUntilItIsNoLongerCurrentOnLayerZero) {
    Animator& animator = makeAnimator();
    Recorder<Unit> got;
    got.subscribeTo(RxExtensions::PlayAsObservable(animator, "Draw", 0, 0));
    EXPECT_TRUE(animator.gameObject().activeSelf());
    // The state is current as soon as the stream is subscribed, so the first poll cannot mistake a
    // state not yet entered for a finished one.
    EXPECT_TRUE(RxExtensions::IsCurrentStateMatched(animator, "Draw", 0));
    run(0.45);
    EXPECT_TRUE(got.values.empty());
    run(0.1);
    EXPECT_EQ(got.values.size(), 1u);
    // Draw has moved on to Result; the wait needs the state to change, not the animator to stop.
    EXPECT_TRUE(RxExtensions::IsCurrentStateMatched(animator, "Result", 0));

    // Played on another layer, the wait still watches layer 0, where "Flash" never is.
    Recorder<Unit> other;
    rx::Disposable d = other.subscribeTo(RxExtensions::PlayAsObservable(animator, "Flash", 1, 0));
    // One frame is enough: layer 0 is in Result, so "Flash" is not current there at the first
    // poll, though it has most of its 0.25 seconds left on layer 1.
    frame();
    EXPECT_EQ(other.values.size(), 1u);
    d.dispose();
}

TEST_F(RxExtensionsTest, AnimatorWaitsRunSideBySideAndStopWhenDisposed) {
    Animator& animator = makeAnimator();
    animator.gameObject().setActive(true);
    animator.play("Draw", 0, 0);
    rx::Subject<int> source;
    Recorder<int> got;
    rx::Disposable d =
        got.subscribeTo(RxExtensions::WaitForCompleted(source.asObservable(), animator, "Draw"));
    // The waits overlap: value 1 arrives at 0 seconds and value 2 at 0.2, and both end when Draw
    // does at 0.5, keeping arrival order.
    source.onNext(1);
    run(0.2);
    source.onNext(2);
    run(0.4);
    EXPECT_EQ(got.values, (std::vector<int>{1, 2}));
    // Draw is current again, so value 3 is held in a wait when the subscription is disposed.
    animator.play("Draw", 0, 0);
    source.onNext(3);
    d.dispose();
    run(1);
    EXPECT_EQ(got.values, (std::vector<int>{1, 2}));
}

// ---- resource loads --------------------------------------------------------------------------

class LoadAsyncTest : public RxExtensionsTest {
  protected:
    void SetUp() override {
        RxExtensionsTest::SetUp();
        // Resources is reached through static functions, so the registration is not part of this
        // fixture's engine and has to be undone in TearDown.
        platform::Resources::registerTemplate(kTemplate, platform::Template("Thing", nullptr));
    }
    void TearDown() override {
        platform::Resources::unregisterTemplate(kTemplate);
        RxExtensionsTest::TearDown();
    }
    static constexpr const char* kTemplate = "Templates/Test/RxThing";
};

TEST_F(LoadAsyncTest, ConvertsTheLoadedAssetStrictly) {
    Recorder<std::shared_ptr<const platform::TextAsset>> text, missing, mismatch;
    Recorder<std::shared_ptr<const platform::Template>> tmpl;
    text.subscribeTo(RxExtensions::LoadAsync<platform::TextAsset>("Configurations"));
    missing.subscribeTo(RxExtensions::LoadAsync<platform::TextAsset>("Nothing/Here"));
    // The same path as the last load, asked for as the wrong type: the asset exists, so this has
    // to be an error and not null.
    mismatch.subscribeTo(RxExtensions::LoadAsync<platform::TextAsset>(kTemplate));
    tmpl.subscribeTo(RxExtensions::LoadAsync<platform::Template>(kTemplate));
    EXPECT_EQ(text.end(), "") << "not done in the frame that started it";
    frames(2);
    ASSERT_EQ(text.values.size(), 1u);
    EXPECT_EQ(text.values[0]->name(), "Configurations");
    EXPECT_EQ(text.end(), "completed");
    EXPECT_EQ(missing.values, std::vector<std::shared_ptr<const platform::TextAsset>>{nullptr});
    EXPECT_EQ(missing.end(), "completed");
    EXPECT_TRUE(mismatch.values.empty());
    EXPECT_EQ(mismatch.end(),
              "error: LoadAsync: the asset at \"Templates/Test/RxThing\" is of another type");
    ASSERT_EQ(tmpl.values.size(), 1u);
    EXPECT_EQ(tmpl.values[0]->name(), "Thing");
}

TEST_F(LoadAsyncTest, TheTypeMismatchIsMatchedAsACastError) {
    bool caught = false;
    // The handler names std::bad_cast, the base of InvalidCastException, so callers can catch the
    // failure without knowing the toolkit's own type. Returning an empty stream lets the sequence
    // end without an error.
    RxExtensions::LoadAsync<platform::TextAsset>(kTemplate)
        .catchError<std::bad_cast>([&](const std::bad_cast&) {
            caught = true;
            return rx::empty<std::shared_ptr<const platform::TextAsset>>();
        })
        .subscribe();
    frames(2);
    EXPECT_TRUE(caught);
}

struct OtherOperation : platform::AsyncOperation {};

TEST_F(LoadAsyncTest, WaitingForARequestConvertsTheOperationStrictly) {
    std::shared_ptr<platform::AsyncOperation> request =
        platform::Resources::loadAsync("Configurations");
    Recorder<std::shared_ptr<platform::ResourceRequest>> asRequest;
    Recorder<std::shared_ptr<OtherOperation>> asOther;
    // Two waits share one request; each polls and casts it independently, so the failed cast of
    // one leaves the other unaffected.
    asRequest.subscribeTo(RxExtensions::WaitForCompleted<platform::ResourceRequest>(request));
    asOther.subscribeTo(RxExtensions::WaitForCompleted<OtherOperation>(request));
    frame();
    ASSERT_EQ(asRequest.values.size(), 1u);
    EXPECT_EQ(asRequest.values[0], request);
    EXPECT_EQ(asRequest.end(), "completed");
    EXPECT_EQ(asOther.end(), "error: WaitForCompleted: the operation is not of the requested type");
}

// ---- audio -----------------------------------------------------------------------------------

class AudioStreamTest : public RxExtensionsTest {
  protected:
    void SetUp() override {
        // SDL's dummy driver plays without a sound device. It is set here so that it is in place
        // before a test body plays anything.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RxExtensionsTest::SetUp();
    }
    static platform::media::AudioClipPtr silence(double seconds) {
        // 1.5 seconds at 8000 samples a second gives 12000 zero samples. Rounding keeps a product
        // that falls just under a whole number from losing a sample.
        const auto frames = static_cast<std::size_t>(std::llround(seconds * 8000));
        return std::make_shared<const platform::media::AudioClip>(
            "silence", 8000, 1, std::vector<std::int16_t>(frames));
    }
    // The base fixture is constructed first, so engine is ready when this initializer uses it.
    platform::media::AudioSource& speaker =
        engine.createObject("Speaker").addComponent<platform::media::AudioSource>();
};

TEST_F(AudioStreamTest, EmitsAfterTheClipsLength) {
    speaker.clip(silence(1.5));
    Recorder<Unit> got;
    got.subscribeTo(RxExtensions::PlayAsObservable(speaker));
    EXPECT_TRUE(speaker.isPlaying());
    // 1.4 seconds lie before the clip's end at 1.5, and 1.6 in total after it.
    run(1.4);
    EXPECT_TRUE(got.values.empty());
    run(0.2);
    EXPECT_EQ(got.values.size(), 1u);
    EXPECT_EQ(got.end(), "completed");

    // Given a clip, it plays that one.
    auto shorter = silence(0.5);
    Recorder<Unit> second;
    second.subscribeTo(RxExtensions::PlayAsObservable(speaker, shorter));
    // The clip was replaced during subscription, before a frame ran, and it is the new 0.5-second
    // length that the timer follows.
    EXPECT_EQ(speaker.clip(), shorter);
    run(0.55);
    EXPECT_EQ(second.end(), "completed");
}

TEST_F(AudioStreamTest, DisposingStopsTheTimerButNotTheSound) {
    speaker.clip(silence(1));
    Recorder<Unit> got;
    rx::Disposable d = got.subscribeTo(RxExtensions::PlayAsObservable(speaker));
    run(0.5);
    d.dispose();
    // By the engine's clock half of the one-second clip is left, so the sound is still going after
    // disposal.
    EXPECT_TRUE(speaker.isPlaying());
    run(1);
    EXPECT_TRUE(got.values.empty());
}

TEST_F(AudioStreamTest, ASourceWithoutAClipFails) {
    Recorder<Unit> got;
    got.subscribeTo(RxExtensions::PlayAsObservable(speaker));
    EXPECT_EQ(got.end(), "error: PlayAsObservable: the audio source has no clip");
}

// ---- filters ---------------------------------------------------------------------------------

TEST_F(RxExtensionsTest, BooleanFiltersPassOneUnitPerMatchingValue) {
    rx::Subject<bool> flags;
    Recorder<Unit> trues, falses;
    trues.subscribeTo(RxExtensions::IsTrue(flags.asObservable()));
    falses.subscribeTo(RxExtensions::IsFalse(flags.asObservable()));
    for (bool b : {true, false, false, true, true})
        flags.onNext(b);
    EXPECT_EQ(trues.values.size(), 3u);
    EXPECT_EQ(falses.values.size(), 2u);
}

TEST_F(RxExtensionsTest, PredicateFiltersReadOutsideStateOncePerValueAtItsArrival) {
    rx::Subject<std::string> source;
    bool open = false;
    int reads = 0;
    // The state is captured by reference, so both streams share one counter and see the changes
    // made to open between values.
    auto isOpen = [&] {
        ++reads;
        return open;
    };
    Recorder<Unit> whenOpen, whenClosed;
    whenOpen.subscribeTo(RxExtensions::IsTrue(source.asObservable(), isOpen));
    whenClosed.subscribeTo(RxExtensions::IsFalse(source.asObservable(), isOpen));
    source.onNext("a");
    open = true;
    source.onNext("b");
    source.onNext("c");
    open = false;
    // "a" came while open was false, "b" and "c" while it was true; setting it back afterwards
    // emits nothing.
    EXPECT_EQ(whenOpen.values.size(), 2u);
    EXPECT_EQ(whenClosed.values.size(), 1u);
    EXPECT_EQ(reads, 6);  // once per value and subscription, never in between
}

TEST_F(RxExtensionsTest, NullFiltersSplitPointersAndOptionals) {
    auto a = std::make_shared<int>(1);
    rx::Subject<std::shared_ptr<int>> pointers;
    Recorder<std::shared_ptr<int>> nulls, present;
    nulls.subscribeTo(RxExtensions::IsNull(pointers.asObservable()));
    present.subscribeTo(RxExtensions::IsNotNull(pointers.asObservable()));
    pointers.onNext(a);
    pointers.onNext(nullptr);
    pointers.onNext(a);
    // Order and count are kept: of a, null, a the null goes to one stream and both a's to the
    // other.
    EXPECT_EQ(nulls.values, std::vector<std::shared_ptr<int>>{nullptr});
    EXPECT_EQ(present.values, (std::vector<std::shared_ptr<int>>{a, a}));

    rx::Subject<std::optional<int>> optionals;
    Recorder<std::optional<int>> none;
    none.subscribeTo(RxExtensions::IsNull(optionals.asObservable()));
    optionals.onNext(3);
    optionals.onNext(std::nullopt);
    EXPECT_EQ(none.values, std::vector<std::optional<int>>{std::nullopt});
}

// ---- sequential flattening -------------------------------------------------------------------

// Inner streams that the test ends by hand, recording when each was subscribed.
struct Inners {
    // Indexed by the source value, so a test must emit values from 0 to count - 1.
    std::vector<rx::Subject<std::string>> subjects;
    std::vector<int> subscribed;
    auto selector() {
        return [this](const int& n) {
            // Deferred so that the entry in subscribed marks the subscription and not the mere
            // call of the selector. The lambdas keep this, so the object has to outlive the
            // streams made from it.
            return rx::defer([this, n] {
                subscribed.push_back(n);
                return subjects[static_cast<std::size_t>(n)].asObservable();
            });
        };
    }
    explicit Inners(int count) : subjects(static_cast<std::size_t>(count)) {}
};

TEST_F(RxExtensionsTest, SequentialFlattenRunsInnerStreamsStrictlyInTurn) {
    Inners inners(3);
    rx::Subject<int> source;
    Recorder<std::string> got;
    got.subscribeTo(RxExtensions::SequentialFlatten(source.asObservable(), inners.selector()));
    for (int n : {0, 1, 2})  // three values in one frame
        source.onNext(n);
    source.onCompleted();
    // Only 0 had a token. Values 1 and 2 are queued, and the source's completion neither drops
    // them nor ends the output.
    EXPECT_EQ(inners.subscribed, std::vector<int>{0});
    inners.subjects[0].onNext("a");
    inners.subjects[1].onNext("lost");  // not yet subscribed
    inners.subjects[0].onCompleted();
    // Completing stream 0 handed its token to value 1 within that call, without a frame in
    // between.
    EXPECT_EQ(inners.subscribed, (std::vector<int>{0, 1}));
    inners.subjects[1].onNext("b");
    inners.subjects[1].onCompleted();
    EXPECT_EQ(inners.subscribed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(got.end(), "") << "the last inner stream still runs";
    inners.subjects[2].onNext("c");
    inners.subjects[2].onCompleted();
    EXPECT_EQ(got.values, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(got.end(), "completed");
}

TEST_F(RxExtensionsTest, SequentialFlattenFailsOnAnInnerError) {
    Inners inners(2);
    rx::Subject<int> source;
    Recorder<std::string> got;
    got.subscribeTo(RxExtensions::SequentialFlatten(source.asObservable(), inners.selector()));
    source.onNext(0);
    source.onNext(1);
    inners.subjects[0].onError(rx::testing::TestError("broken"));
    EXPECT_EQ(got.end(), "error: broken");
    // The failed inner stream also ends, yet value 1 is not started, because the output has
    // already failed.
    EXPECT_EQ(inners.subscribed, std::vector<int>{0});
}

TEST_F(RxExtensionsTest, SequentialFlattenIgnoreErrorLogsTheMessageAndMovesOn) {
    Inners inners(2);
    rx::Subject<int> source;
    Recorder<std::string> got;
    platform::LogCapture log;
    got.subscribeTo(
        RxExtensions::SequentialFlattenIgnoreError(source.asObservable(), inners.selector()));
    source.onNext(0);
    source.onNext(1);
    // The error is logged and swallowed inside the inner stream, which then counts as ended; its
    // token starts value 1.
    inners.subjects[0].onError(rx::testing::TestError("broken"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, platform::LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "broken");
    EXPECT_EQ(inners.subscribed, (std::vector<int>{0, 1}));
    inners.subjects[1].onNext("b");
    source.onCompleted();
    inners.subjects[1].onCompleted();
    EXPECT_EQ(got.values, std::vector<std::string>{"b"});
    EXPECT_EQ(got.end(), "completed");
}

TEST_F(RxExtensionsTest, SequentialFlattenOfStreamsThatEndAtOnceKeepsOrder) {
    rx::Subject<int> source;
    Recorder<int> got;
    got.subscribeTo(RxExtensions::SequentialFlatten(
        source.asObservable(), [](const int& n) { return rx::just(n * 10).delayFrame(n); }));
    // Run side by side, these would arrive as 0, 10, 30 because of their delays of 3, 1 and 0
    // frames. In turn they need 3 + 1 + 0 = 4 frames, within the five run below.
    source.onNext(3);
    source.onNext(1);
    source.onNext(0);
    frames(5);
    EXPECT_EQ(got.values, (std::vector<int>{30, 10, 0}));
}

TEST_F(RxExtensionsTest, SequentialFlattenSharesItsGateBetweenSubscriptions) {
    // The gate belongs to the returned stream, not to a subscription: a later subscription
    // finds a token and starts at once, and the tokens of two subscriptions running at the
    // same time release each other's values (the stream is meant to be subscribed once).
    Inners inners(3);
    rx::Subject<int> source;
    auto flattened = RxExtensions::SequentialFlatten(source.asObservable(), inners.selector());
    Recorder<std::string> a, b;
    a.subscribeTo(flattened);
    b.subscribeTo(flattened);
    source.onNext(0);
    source.onNext(1);
    // Each subscription spent its starting token on 0, so stream 0 is subscribed twice and 1 waits
    // in both.
    EXPECT_EQ(inners.subscribed, (std::vector<int>{0, 0}));
    inners.subjects[0].onCompleted();  // two inner streams end: two tokens for each
    EXPECT_EQ(inners.subscribed, (std::vector<int>{0, 0, 1, 1}));
    source.onNext(2);
    EXPECT_EQ(inners.subscribed, (std::vector<int>{0, 0, 1, 1, 2, 2}))
        << "the extra tokens let 2 in while 1 still runs";
}

// ---- buttons ---------------------------------------------------------------------------------

TEST_F(RxExtensionsTest, OneClickTakesTheFirstClickOnly) {
    platform::GameObject& object = engine.createObject("Button");
    auto& button = object.addComponent<platform::ui::Button>();
    Recorder<Unit> got;
    got.subscribeTo(RxExtensions::OnOneClickAsObservable(button));
    button.click();
    button.click();
    EXPECT_EQ(got.values.size(), 1u);
    EXPECT_EQ(got.end(), "completed");
}

TEST_F(RxExtensionsTest, InputButtonStreamsFollowTheSourcesFrames) {
    platform::GameObject& object = engine.createObject("Player");
    auto& component = object.addComponent<platform::media::AudioSource>();
    Recorder<Unit> press, edge, release, pressOfComponent;
    press.subscribeTo(RxExtensions::OnPressButtonAsObservable(object, "Fire1"));
    edge.subscribeTo(RxExtensions::OnEdgeButtonAsObservable(object, "Fire1"));
    release.subscribeTo(RxExtensions::OnReleaseButtonAsObservable(object, "Fire1"));
    pressOfComponent.subscribeTo(RxExtensions::OnPressButtonAsObservable(component, "Fire1"));
    // Expected totals since the start, not per-frame counts: edge grows in the first frame and
    // release in the fourth, while press grows in each held frame.
    struct Step {
        bool held;
        std::size_t press, edge, release;
    };
    // Held for three frames, then released; counts after each frame.
    for (const Step& s : {Step{true, 1, 1, 0}, Step{true, 2, 1, 0}, Step{true, 3, 1, 0},
                          Step{false, 3, 1, 1}, Step{false, 3, 1, 1}}) {
        engine.input().setButton("Fire1", s.held);
        frame();
        EXPECT_EQ(press.values.size(), s.press);
        EXPECT_EQ(edge.values.size(), s.edge);
        EXPECT_EQ(release.values.size(), s.release);
    }
    EXPECT_EQ(pressOfComponent.values.size(), 3u);

    // An inactive source hears nothing; a destroyed one ends the streams.
    object.setActive(false);
    // The button is down again, so the unchanged press counts below come from the inactive object
    // alone.
    engine.input().setButton("Fire1", true);
    frame();
    EXPECT_EQ(press.values.size(), 3u);
    EXPECT_EQ(pressOfComponent.values.size(), 3u);
    // Both the object's streams and the component's end, since destroying the object takes its
    // component with it.
    platform::destroy(object);
    frame();
    for (auto* r : {&press, &edge, &release, &pressOfComponent})
        EXPECT_EQ(r->end(), "completed");
}

// ---- source errors -----------------------------------------------------------------------------

TEST_F(RxExtensionsTest, ASourceErrorPassesThroughEveryOperatorUnchanged) {
    Animator& animator = makeAnimator();
    Animation& animation = makeAnimation();
    // Fails without emitting a value, so no start step that reacts to values can run.
    const auto failing = rx::throwError<int>(rx::testing::TestError("source down"));
    struct Case {
        const char* name;
        rx::Observable<Unit> stream;
    };
    const Case cases[] = {
        {"animator wait",
         RxExtensions::WaitForCompleted(failing, animator, "Idle").asUnitObservable()},
        {"animation wait", RxExtensions::WaitForCompleted(failing, animation).asUnitObservable()},
        {"play by activation",
         RxExtensions::PlayAsObservable(failing, animation, true).asUnitObservable()},
        {"play a clip", RxExtensions::PlayAsObservable(failing, animation, std::string("Open"))
                            .asUnitObservable()},
        {"predicate filter", RxExtensions::IsTrue(failing, [] { return true; })},
        {"null filter", RxExtensions::IsNotNull(failing.select([](int) {
                            return std::optional<int>();
                        })).asUnitObservable()},
        {"flatten",
         RxExtensions::SequentialFlatten(failing, [](const int& n) { return rx::just(n); })
             .asUnitObservable()},
        {"flatten ignoring errors", RxExtensions::SequentialFlattenIgnoreError(
                                        failing, [](const int& n) { return rx::just(n); })
                                        .asUnitObservable()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder<Unit> got;
        got.subscribeTo(c.stream);
        EXPECT_EQ(got.end(), "error: source down");
        // The animation is shared by the whole table, so an activation in one case would also show
        // in the later ones.
        EXPECT_FALSE(animation.gameObject().activeSelf()) << "nothing was started";
    }
}

// ---- disposal of the per-frame polls -----------------------------------------------------------

// Each poll is disposed before what would end it happens: no value, no end, nothing left
// registered with the frames.
TEST_F(RxExtensionsTest, DisposedPollsStopPollingAndEmitNothing) {
    struct Case {
        const char* name;
        // A factory rather than a finished stream, so that requests begin inside the loop, after
        // the baselines have been read.
        std::function<rx::Observable<Unit>()> make;
        // Brings about the event the stream waits for; empty where running time alone does it.
        std::function<void()> wouldEmit;
    };
    Animator& animator = makeAnimator();
    Animation& animation = makeAnimation();
    platform::GameObject& player = engine.createObject("Player");
    // Held outside the factory, so the request lives on after the disposed stream has let go of it
    // and can still finish.
    std::shared_ptr<platform::ResourceRequest> request;
    // The order counts: "press" leaves Fire1 held and runs frames, so the setButton call with
    // false in "release" is a real release.
    const Case cases[] = {
        {"request",
         [&] {
             request = platform::Resources::loadAsync("Configurations");
             return RxExtensions::WaitForCompleted<platform::ResourceRequest>(request)
                 .asUnitObservable();
         },
         [] {}},
        {"load",
         [] {
             return RxExtensions::LoadAsync<platform::TextAsset>("Configurations")
                 .asUnitObservable();
         },
         [] {}},
        {"animator state", [&] { return RxExtensions::PlayAsObservable(animator, "Draw", 0, 0); },
         [] {}},
        {"animation", [&] { return RxExtensions::PlayAsObservable(animation, "Open"); }, [] {}},
        {"press", [&] { return RxExtensions::OnPressButtonAsObservable(player, "Fire1"); },
         [&] { engine.input().setButton("Fire1", true); }},
        {"edge", [&] { return RxExtensions::OnEdgeButtonAsObservable(player, "Jump"); },
         [&] { engine.input().setButton("Jump", true); }},
        {"release", [&] { return RxExtensions::OnReleaseButtonAsObservable(player, "Fire1"); },
         [&] { engine.input().setButton("Fire1", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto subscriptions = rx::debug::liveSubscriptions();
        const auto hooks = rx::debug::liveFrameHooks();
        Recorder<Unit> got;
        rx::Disposable d = got.subscribeTo(c.make());
        // Shows that the stream really registered a frame hook; without this the equality after
        // disposal would prove nothing.
        EXPECT_GT(rx::debug::liveFrameHooks(), hooks);
        d.dispose();
        EXPECT_EQ(rx::debug::liveSubscriptions(), subscriptions);
        EXPECT_EQ(rx::debug::liveFrameHooks(), hooks);
        c.wouldEmit();
        // One second outlasts the 0.5-second Draw and Open, so a wait left behind would have
        // emitted.
        run(1);
        EXPECT_TRUE(got.values.empty());
        EXPECT_EQ(got.end(), "");
    }
}

}  // namespace
}  // namespace Corvane::Runtime::Extensions
