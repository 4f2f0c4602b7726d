// The conventions the engine promises, checked against values worked out by hand: a left-handed space
// (x right, y up, z forward), angles in degrees, Euler angles applied z then x then y, rotations composing
// as parent * child, column vectors, and a projection that looks along +z.

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
namespace mathf = engine::mathf;

constexpr float tolerance = 1e-5f;

void expectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(MathConventions, RightCrossUpIsForwardInALeftHandedSpace) {
    expectNear(Vector3::cross(Vector3::right(), Vector3::up()), Vector3::forward(), "right x up");
    expectNear(Vector3::cross(Vector3::up(), Vector3::forward()), Vector3::right(), "up x forward");
    expectNear(Vector3::cross(Vector3::forward(), Vector3::right()), Vector3::up(), "forward x right");
}

TEST(MathConventions, RotationsTurnVectorsTheHandWorkedWay) {
    struct Case {
        const char* what;
        Quaternion rotation;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        // a positive yaw turns clockwise seen from above: forward to right, right to back
        {"yaw 90, forward", Quaternion::euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {"yaw 90, right", Quaternion::euler(0, 90, 0), Vector3::right(), Vector3::back()},
        // a positive pitch looks down
        {"pitch 90, forward", Quaternion::euler(90, 0, 0), Vector3::forward(), Vector3::down()},
        // a positive roll turns right to up
        {"roll 90, right", Quaternion::euler(0, 0, 90), Vector3::right(), Vector3::up()},
        // z, then x, then y: pitch leaves right alone, then the yaw takes it to back (y first would give up)
        {"pitch 90 yaw 90, right", Quaternion::euler(90, 90, 0), Vector3::right(), Vector3::back()},
        // roll first takes right to up, which the pitch turns to forward and the yaw to right
        {"all three, right", Quaternion::euler(90, 90, 90), Vector3::right(), Vector3::right()},
        {"angle-axis about up", Quaternion::angleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
        {"180 about up", Quaternion::angleAxis(180, Vector3::up()), Vector3{1, 2, 3}, Vector3{-1, 2, -3}},
        {"look right", Quaternion::lookRotation(Vector3::right()), Vector3::forward(), Vector3::right()},
        {"look down-forward keeps up near up", Quaternion::lookRotation(Vector3{0, -1, 1}), Vector3::up(),
         Vector3{0, std::sqrt(0.5f), std::sqrt(0.5f)}},
        {"from forward to up", Quaternion::fromToRotation(Vector3::forward(), Vector3::up()), Vector3::forward(),
         Vector3::up()},
    };
    for (const auto& c : cases) expectNear(c.rotation * c.input, c.expected, c.what);
}

TEST(MathConventions, TheRightOperandOfAProductAppliesFirst) {
    const Quaternion yaw = Quaternion::euler(0, 90, 0);
    const Quaternion pitch = Quaternion::euler(90, 0, 0);
    // pitch first: forward -> down, which the yaw leaves; yaw first: forward -> right, which the pitch leaves
    expectNear((yaw * pitch) * Vector3::forward(), Vector3::down(), "yaw * pitch");
    expectNear((pitch * yaw) * Vector3::forward(), Vector3::right(), "pitch * yaw");
    expectNear((Quaternion::inverse(yaw) * yaw) * Vector3{1, 2, 3}, Vector3{1, 2, 3}, "inverse");
}

TEST(MathConventions, EulerAnglesComeBackInZeroTo360) {
    expectNear(Quaternion::euler(0, -90, 0).eulerAngles(), Vector3{0, 270, 0}, "yaw -90");
    expectNear(Quaternion::euler(30, 45, 60).eulerAngles(), Vector3{30, 45, 60}, "30 45 60");
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::euler(0, 0, 90)), 90.0f, 1e-3f);
}

TEST(MathConventions, TrsScalesThenRotatesThenMoves) {
    const Matrix4x4 m = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(0, 90, 0), {2, 2, 2});
    // (1,0,0) scaled to (2,0,0), yawed to (0,0,-2), moved to (1,2,1)
    expectNear(m.multiplyPoint({1, 0, 0}), {1, 2, 1}, "point");
    expectNear(m.multiplyVector({1, 0, 0}), {0, 0, -2}, "vector");
    expectNear(m.inverseAffine().multiplyPoint({1, 2, 1}), {1, 0, 0}, "inverse");
    // column-major: the translation is the last column
    EXPECT_FLOAT_EQ(m.at(0, 3), 1.0f);
    EXPECT_FLOAT_EQ(m.at(1, 3), 2.0f);
    EXPECT_FLOAT_EQ(m.at(2, 3), 3.0f);
}

TEST(MathConventions, PerspectiveLooksAlongPositiveZWithDepthMinusOneToOne) {
    const Matrix4x4 p = Matrix4x4::perspective(90, 2, 1, 101);
    auto ndc = [&](Vector3 v) {
        const Vector4 c = p * Vector4{v.x, v.y, v.z, 1};
        return Vector3{c.x / c.w, c.y / c.w, c.z / c.w};
    };
    expectNear(ndc({0, 0, 1}), {0, 0, -1}, "centre of the near plane");
    expectNear(ndc({0, 0, 101}), {0, 0, 1}, "centre of the far plane");
    // 90 degrees high: at depth 10 the top edge is y = 10; twice as wide: the right edge is x = 20
    expectNear(ndc({20, 10, 10}), {1, 1, ndc({0, 0, 10}).z}, "top right corner");
    EXPECT_LT((p * Vector4{0, 0, -5, 1}).w, 0.0f) << "behind the camera";
}

TEST(MathConventions, ScalarHelpersWrapAndDampAsWorkedOut) {
    EXPECT_FLOAT_EQ(mathf::deltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(mathf::deltaAngle(10, 350), -20.0f);
    EXPECT_FLOAT_EQ(mathf::deltaAngle(0, 180), 180.0f);
    EXPECT_FLOAT_EQ(mathf::deltaAngle(0, -180), 180.0f); // (-180, 180]
    EXPECT_FLOAT_EQ(mathf::repeat(-1, 3), 2.0f);
    EXPECT_FLOAT_EQ(mathf::pingPong(4, 3), 2.0f);
    EXPECT_FLOAT_EQ(mathf::inverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(mathf::lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(mathf::smoothStep(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(mathf::moveTowards(1, 5, 10), 5.0f);
    // smooth damp never passes its target and stops on it
    float velocity = 0;
    float value = 0;
    for (int i = 0; i < 200; ++i) {
        value = mathf::smoothDamp(value, 1, velocity, 0.1f, 0.02f);
        ASSERT_LE(value, 1.0f);
    }
    EXPECT_NEAR(value, 1.0f, 1e-4f);
}

} // namespace
