/*
 * Checks the quaternion conventions first, then the transforms built on them, using quarter turns
 * whose results can be worked out by hand. The transform tests create their objects in a real
 * Engine on a manual clock, because parent links live in the game objects.
 */
#include "platform/engine/transform.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace platform {
namespace {

void expectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // The angles lie within 0 to 360 and the first one stays away from a quarter turn up or down,
    // where different Euler angles can describe the same rotation.
    const Vector3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 60}, {10, 200, 300}, {350, 10, 5}};
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        expectNear(Quaternion::euler(e).eulerAngles(), e);
    }
}

TEST(QuaternionTest, RotatesVectorsAboutTheExpectedAxes) {
    expectNear(Quaternion::euler({0, 90, 0}) * Vector3{0, 0, 1}, {1, 0, 0});
    expectNear(Quaternion::euler({90, 0, 0}) * Vector3{0, 0, 1}, {0, -1, 0});
    expectNear(Quaternion::euler({0, 0, 90}) * Vector3{1, 0, 0}, {0, 1, 0});
}

TEST(QuaternionTest, LookRotationPointsForwardAtTheTarget) {
    Quaternion q = Quaternion::lookRotation({1, 0, 0});
    expectNear(q * Vector3{0, 0, 1}, {1, 0, 0});
    expectNear(q * Vector3{0, 1, 0}, {0, 1, 0});
}

class TransformTest : public ::testing::Test {
  protected:
    // Declared before the engine, which is built from it, so the clock is also destroyed after it.
    ManualClock clock;
    Engine engine{clock};
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
    auto& parent = engine.createObject("p");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalRotation(Quaternion::euler({0, 90, 0}));
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = engine.createObject("c", &parent);
    child.transform().setLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by 10 to x =
    // 12.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().lossyScale(), {2, 2, 2});
    child.transform().setPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0); the turn about y leaves it alone and the
    // scale of 2 halves it.
    expectNear(child.transform().localPosition(), {0, 2, 0});
}

TEST_F(TransformTest, RotateTwiceByNinetyTurnsHalfway) {
    auto& go = engine.createObject("r");
    go.transform().rotate({0, 90, 0});
    go.transform().rotate({0, 90, 0});
    EXPECT_NEAR(Quaternion::angle(go.transform().rotation(), Quaternion::identity()), 180.f, 1e-3f);
    expectNear(go.transform().rotation() * Vector3{0, 0, 1}, {0, 0, -1});
}

}  // namespace
}  // namespace platform
