#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/time/Time.h"
#include "game/feel/Spring.h"

using engine::Vector3;
using game::HeldForce;
using game::Spring;
using game::SpringSettings;

namespace {

constexpr float kFrame60 = 1.0f / 60.0f;

class SpringTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::reset();
        setFrame(kFrame60);
    }
    void TearDown() override { engine::Time::reset(); }
    static void setFrame(float seconds) { engine::Time::state().deltaTime = seconds; }
};

TEST_F(SpringTest, FirstEvaluationStartsFromRestAtTheOrigin) {
    Spring spring;
    // Neither a target set before the first frame nor a velocity handed in with it survives the reset.
    spring.UpdateEndValue({1.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 5.0f});
    const Vector3 first = spring.Evaluate();
    // 16/169/1: a sub-step of 1/61 s from rest leaves x at 0 with v = 169 / 122; the 1/3660 s remainder
    // then moves it v/3660 + 169/(2 * 3660^2).
    EXPECT_NEAR(first.x, 0.00038479f, 1e-7f);
    EXPECT_EQ(first.y, 0.0f);
    EXPECT_EQ(first.z, 0.0f);

    Vector3 value = first;
    for (int frame = 0; frame < 180; ++frame) value = spring.Evaluate();
    EXPECT_NEAR(value.x, 1.0f, 1e-3f);
    EXPECT_NEAR(value.y, 0.0f, 1e-6f);
}

// The first frame from rest toward (1, 0, 0) with the default 16/169 spring, worked by hand per
// frame rate: it only comes out right when the frame is cut into the expected sub-steps.
struct FirstFrameCase {
    const char* name;
    float frame;
    float expectedX;
};

class SpringSubStepFrame : public SpringTest, public ::testing::WithParamInterface<FirstFrameCase> {};

TEST_P(SpringSubStepFrame, FirstFrameFromRest) {
    setFrame(GetParam().frame);
    Spring spring;
    spring.UpdateEndValue({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(spring.Evaluate().x, GetParam().expectedX, GetParam().expectedX * 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Spring, SpringSubStepFrame,
    ::testing::Values(
        // two full steps of 1/61 s and the 0.55 ms remainder
        FirstFrameCase{"fps30", 1.0f / 30.0f, 0.04757592f},
        // one full step and the 0.27 ms remainder
        FirstFrameCase{"fps60", 1.0f / 60.0f, 0.00038479f},
        // dt - 0.001 (x stays 0, v = 169 * 0.0073333 / 2), then 0.001: v * 0.001 + 169 * 0.001^2 / 2
        FirstFrameCase{"fps120", 1.0f / 120.0f, 0.00070417f}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlanCase {
    const char* name;
    float dt;
    int count;
    float step;
    float last;
};

class SpringPlanSubSteps : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SpringPlanSubSteps, CountAndLengths) {
    const PlanCase& c = GetParam();
    const Spring::SubSteps plan = Spring::PlanSubSteps(c.dt);
    ASSERT_EQ(plan.count, c.count);
    if (c.count == 0) return;
    EXPECT_NEAR(plan.step, c.step, 1e-7f);
    EXPECT_NEAR(plan.last, c.last, 1e-7f);
    // Whatever the cut, the whole frame is integrated.
    EXPECT_NEAR(plan.step * static_cast<float>(plan.count - 1) + plan.last, c.dt, 1e-7f);
}

constexpr float kStep = 1.0f / 61.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Spring, SpringPlanSubSteps,
    ::testing::Values(
        PlanCase{"fps30", 1.0f / 30.0f, 3, kStep, 1.0f / 30.0f - 2.0f * kStep},
        PlanCase{"fps60", 1.0f / 60.0f, 2, kStep, 1.0f / 60.0f - kStep},
        PlanCase{"fps120", 1.0f / 120.0f, 2, 1.0f / 120.0f - 0.001f, 0.001f},
        PlanCase{"oneFullStep", kStep, 2, kStep - 0.001f, 0.001f},
        PlanCase{"longestFrame", 1.0f / 3.0f, 21, kStep, 1.0f / 3.0f - 20.0f * kStep},
        PlanCase{"ms1_4", 0.0014f, 4, 0.0004f, 0.0014f - 3.0f * 0.0004f},
        // the short-frame cap: ceil(dt / (dt - 0.001)) would be 11 here and 101 below
        PlanCase{"ms1_1", 0.0011f, 11, 0.0001f, 0.0011f - 10.0f * 0.0001f},
        PlanCase{"ms1_01Capped", 0.00101f, 11, 0.00001f, 0.00101f - 10.0f * 0.00001f},
        PlanCase{"justAboveOneMsCapped", 0.0010001f, 11, 0.0000001f, 0.0010001f - 10.0f * 0.0000001f},
        PlanCase{"oneMs", 0.001f, 0, 0, 0}, PlanCase{"belowOneMs", 0.0009f, 0, 0, 0},
        PlanCase{"zero", 0.0f, 0, 0, 0}, PlanCase{"negative", -0.02f, 0, 0, 0},
        PlanCase{"nan", kNaN, 0, 0, 0}, PlanCase{"infinite", kInf, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A spring in motion is left exactly where it is by frames of 0.001 s or less after the speed factor.
struct HoldCase {
    const char* name;
    float frame;
    float speed;
};

class SpringHoldsStill : public SpringTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(SpringHoldsStill, ValueUnchanged) {
    Spring spring;
    Spring neverStopped;
    spring.UpdateEndValue({1.0f, -2.0f, 3.0f});
    neverStopped.UpdateEndValue({1.0f, -2.0f, 3.0f});
    for (int frame = 0; frame < 5; ++frame) {
        spring.Evaluate();
        neverStopped.Evaluate();
    }
    const Vector3 moving = spring.Evaluate();
    neverStopped.Evaluate();

    setFrame(GetParam().frame);
    SpringSettings settings{16.0f, 169.0f, 1.0f, GetParam().speed};
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(spring.Evaluate(settings), moving) << frame;

    // It picks up exactly where it stopped, velocity and acceleration intact.
    setFrame(kFrame60);
    settings.speed = 1.0f;
    EXPECT_EQ(spring.Evaluate(settings), neverStopped.Evaluate());
}

INSTANTIATE_TEST_SUITE_P(
    Spring, SpringHoldsStill,
    ::testing::Values(HoldCase{"speedZero", kFrame60, 0.0f}, HoldCase{"oneMs", 0.001f, 1.0f},
                      HoldCase{"oneMsAfterSpeed", 0.002f, 0.5f}, HoldCase{"belowOneMs", 0.0009f, 1.0f},
                      HoldCase{"pausedTimeScale", 0.01f * kFrame60, 1.0f},
                      HoldCase{"slowSpeed", kFrame60, 0.05f}, HoldCase{"zeroFrame", 0.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

float peakAfterStepTarget(const SpringSettings& settings) {
    Spring spring(settings);
    spring.Evaluate();  // the first evaluation, at rest on the origin
    spring.UpdateEndValue({1.0f, 0.0f, 0.0f});
    float peak = 0.0f;
    float last = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        last = spring.Evaluate().x;
        peak = std::max(peak, last);
    }
    EXPECT_NEAR(last, 1.0f, 1e-3f);
    return peak;
}

TEST_F(SpringTest, UnderdampedSpringOvershootsANewTarget) {
    // 15/150/1: damping ratio 15 / (2 * sqrt(150)) ~ 0.61.
    const float peak = peakAfterStepTarget({15.0f, 150.0f, 1.0f, 1.0f});
    EXPECT_GT(peak, 1.03f);
    EXPECT_LT(peak, 1.1f);
    // Past critical damping (ratio ~ 1.2) it creeps up without passing the target.
    EXPECT_LE(peakAfterStepTarget({30.0f, 150.0f, 1.0f, 1.0f}), 1.0f + 1e-6f);
}

TEST_F(SpringTest, SpeedScalesTheFrameTime) {
    // Speed 2 at 30 frames per second integrates the same 1/15 s as speed 1 at 15.
    Spring fast({15.0f, 150.0f, 1.0f, 2.0f});
    Spring reference({15.0f, 150.0f, 1.0f, 1.0f});
    fast.UpdateEndValue({1.0f, 1.0f, 1.0f});
    reference.UpdateEndValue({1.0f, 1.0f, 1.0f});
    for (int frame = 0; frame < 10; ++frame) {
        setFrame(1.0f / 30.0f);
        const Vector3 a = fast.Evaluate();
        setFrame(1.0f / 15.0f);
        const Vector3 b = reference.Evaluate();
        EXPECT_NEAR(a.x, b.x, 1e-5f) << frame;
    }
}

// A held force of N frames is added to the target on the next N - 1 evaluations: the same run as a
// spring whose own target is raised for those evaluations and dropped afterwards. A force given with
// 0 frames (or fewer) has reached its count already and never acts.
struct HeldCase {
    const char* name;
    int frames;
    int evaluationsActed;
};

class SpringHeldForce : public SpringTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(SpringHeldForce, ActsOnFramesMinusOneEvaluations) {
    const Vector3 force{0.5f, -1.0f, 2.0f};
    Spring held;
    Spring reference;
    held.Evaluate();
    reference.Evaluate();

    held.SetHeldForce(HeldForce{force, GetParam().frames});
    for (int evaluation = 0; evaluation < 8; ++evaluation) {
        reference.UpdateEndValue(evaluation < GetParam().evaluationsActed ? force : Vector3::zero());
        EXPECT_EQ(held.Evaluate(), reference.Evaluate()) << "evaluation " << evaluation;
    }
}

INSTANTIATE_TEST_SUITE_P(Spring, SpringHeldForce,
                         ::testing::Values(HeldCase{"three", 3, 2}, HeldCase{"one", 1, 0},
                                           // not held for any frame: dropped before the first integration
                                           HeldCase{"zeroFrames", 0, 0}, HeldCase{"negativeFrames", -2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpringTest, HeldForceIsCountedOnTheFirstEvaluationToo) {
    // Set before the first frame: the first evaluation counts and acts, the reset does not clear it.
    const Vector3 force{1.0f, 0.0f, 0.0f};
    Spring held;
    Spring reference;
    held.SetHeldForce(HeldForce{force, 3});
    reference.UpdateEndValue(force);
    EXPECT_EQ(held.Evaluate(), reference.Evaluate());
    EXPECT_EQ(held.Evaluate(), reference.Evaluate());
    reference.UpdateEndValue(Vector3::zero());
    EXPECT_EQ(held.Evaluate(), reference.Evaluate());
}

TEST_F(SpringTest, ChangingSettingsOrTargetNeverResets) {
    Spring spring;
    spring.UpdateEndValue({1.0f, 0.0f, 0.0f});
    for (int frame = 0; frame < 10; ++frame) spring.Evaluate();
    const float before = spring.Evaluate().x;
    spring.Adjust(SpringSettings::Default());
    spring.UpdateEndValue({1.0f, 0.0f, 0.0f});
    const float after = spring.Evaluate().x;
    EXPECT_GT(before, 0.3f);
    EXPECT_NEAR(after, before, 0.1f);

    // Reset goes back to rest at the origin; the next frame starts from there.
    spring.Reset();
    EXPECT_LT(spring.Evaluate().x, 0.001f);
}

} // namespace
