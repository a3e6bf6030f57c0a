/*
 * Checks curve evaluation, the refusal of bad keys and lengths, and what sampling a clip writes to
 * a small hierarchy of Draw, Cards and Card11. The sampling tests call sample() directly with
 * chosen times, so no frame has to run. The last test goes on to the UI layout to see the sampled
 * alpha arrive in the widgets' tints.
 */
#include "platform/anim/animation_clip.h"

#include <limits>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tree.h"

namespace platform::anim {
namespace {

TEST(CurveTest, InterpolatesLinearlyAndHoldsItsEnds) {
    const Curve curve({{1.0, 10}, {0.0, 0}, {2.0, 10}, {2.0, 20}});  // unsorted; a step at 2
    struct Case {
        double time;
        float value;
    };
    // Between the keys at 0 and 1, time 0.25 gives 2.5. At exactly 2 the later of the two keys
    // wins, so the value is 20, and times outside the keys take the nearest end.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25, 2.5f}, Case{1, 10}, Case{1.5, 10},
                         Case{2, 20}, Case{9, 20}}) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(curve.evaluate(c.time), c.value);
    }
}

TEST(CurveTest, RefusesEmptyOrNonFiniteKeys) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(Curve({}), std::invalid_argument);
    EXPECT_THROW(Curve({{nan, 1}}), std::invalid_argument);
    EXPECT_THROW(Curve({{0, std::numeric_limits<float>::infinity()}}), std::invalid_argument);
    EXPECT_THROW(AnimationClip("bad", -1), std::invalid_argument);
    EXPECT_THROW(AnimationClip("bad", nan), std::invalid_argument);
}

class ClipSampleTest : public ::testing::Test {
  protected:
    // The clock is declared before the engine because members are built in that order and the
    // engine is constructed from it.
    ManualClock clock;
    Engine engine{clock};
    GameObject& root = engine.createObject("Draw");
    GameObject& cards = engine.createObject("Cards", &root);
    GameObject& card = engine.createObject("Card11", &cards);
};

TEST_F(ClipSampleTest, SamplesEveryKindOfKeyAtItsTime) {
    AnimationClip clip("Draw", 1.0);
    clip.position("", {{0, {0, 0, 0}}, {1, {10, 20, 0}}})
        .scale("Cards/Card11", {{0, {2, 0, 1}}, {1, {1, 1, 1}}})
        .rotation("Cards", {{0, {0, 0, 0}}, {1, {0, 0, 90}}})
        .alpha("Cards/Card11", {{0, 0}, {0.5, 1}});
    // Halfway, the scale goes from (2, 0, 1) to (1.5, 0.5, 1), while the alpha track has already
    // reached its last key at 0.5 and gives 1.
    clip.sample(root, 0.5);
    EXPECT_EQ(root.transform().localPosition(), (Vector3{5, 10, 0}));
    EXPECT_EQ(card.transform().localScale(), (Vector3{1.5f, 0.5f, 1}));
    EXPECT_NEAR(cards.transform().localEulerAngles().z, 45, 1e-3);
    EXPECT_FLOAT_EQ(card.getComponent<ui::CanvasGroup>()->alpha, 1);
    // Going back in time is allowed, as each sample depends on its time alone: 0.25 is half of the
    // 0.5 s fade.
    clip.sample(root, 0.25);
    EXPECT_FLOAT_EQ(card.getComponent<ui::CanvasGroup>()->alpha, 0.5f);
    clip.sample(root, 5);  // past the end: the last keys
    EXPECT_EQ(root.transform().localPosition(), (Vector3{10, 20, 0}));
    EXPECT_NEAR(cards.transform().localEulerAngles().z, 90, 1e-3);
}

TEST_F(ClipSampleTest, LeavesUnanimatedValuesAndMissingObjectsAlone) {
    root.transform().setLocalPosition({1, 2, 3});
    // With a curve on Y alone, the X angle has to be read back from the transform, hence the
    // tolerance in the checks below.
    root.transform().setLocalEulerAngles({30, 0, 0});
    AnimationClip clip("Part", 1.0);
    clip.curve("", Channel::PositionY, Curve({{0, 7}}))
        .curve("", Channel::RotationY, Curve({{0, 90}}))
        .position("Nobody/Here", {{0, {9, 9, 9}}});
    clip.sample(root, 0);
    EXPECT_EQ(root.transform().localPosition(), (Vector3{1, 7, 3}));
    const Vector3 euler = root.transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 30, 1e-3);
    EXPECT_NEAR(euler.y, 90, 1e-3);
}

// What an alpha track writes is what the UI draws with: the group's alpha times the alphas
// above it, on every widget below.
TEST_F(ClipSampleTest, AnAlphaTrackFadesTheWidgetsBelowIt) {
    root.addComponent<ui::Canvas>();
    root.addComponent<ui::CanvasGroup>().alpha = 0.5f;
    AnimationClip fade("Fade", 1.0);
    fade.alpha("Cards", {{0, 1}, {1, 0}});
    fade.sample(root, 0.5);
    // The root's own 0.5 of 255 is 127.5, drawn as 128. Cards is at 0.5 too, so the card below
    // gets 0.25, which is 63.75 and may round either way within the tolerance.
    std::uint8_t cardAlpha = 0, rootAlpha = 0;
    for (const ui::UiNode& node : ui::layoutUi(engine)) {
        if (node.object == &card) cardAlpha = node.tint.a;
        if (node.object == &root) rootAlpha = node.tint.a;
    }
    EXPECT_EQ(rootAlpha, 128);
    EXPECT_NEAR(cardAlpha, 64, 1);
}

}  // namespace
}  // namespace platform::anim
