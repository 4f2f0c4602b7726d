/*
 * Drives a first-person rig through its input callbacks and checks how it walks, jumps, climbs,
 * slides, pushes, crouches, looks and locks the cursor. Each test starts with the rig settled on
 * flat ground, adds its own obstacles as boxes, sends stick or button events and steps frames at
 * 60 per second. Input is sent once and stays in force until changed, so a test has to send a zero
 * stick to stop walking. Results are read from the rig's position, from the controller's state and
 * from the character body it moves.
 */
#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "packages/Register.h"
#include "packages/fps_controller/FirstPersonController.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using packages::FirstPersonController;

namespace {

// Builds the event an input action would send for a stick. A zero vector becomes a Cancelled
// event, so stick({}) means letting go.
CallbackContext stick(Vector2 v) {
    CallbackContext c;
    c.valueKind = InputValueKind::Vector2;
    c.vectorValue = v;
    c.phase = v == Vector2{} ? InputActionPhase::Cancelled : InputActionPhase::Performed;
    return c;
}

// Only Cancelled carries the value 0; Started and Performed both count as pressed with 1.
CallbackContext button(InputActionPhase phase) {
    CallbackContext c;
    c.phase = phase;
    c.floatValue = phase == InputActionPhase::Cancelled ? 0.0f : 1.0f;
    return c;
}

// A flat ground and one rig standing on it at the origin, looking along +z.
class FirstPersonControllerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        packages::registerPackageTypes(TypeRegistry::instance());
        loadBuiltScene("S", [](Scene& s) { s.createRoot("Level"); });
        level = world->find("Level");
        // One unit thick and centred at -0.5, so its top face lies at y = 0 and obstacle heights
        // can be read as heights above the ground.
        box("Ground", {0, -0.5f, 0}, {100, 1, 100});
        SceneObject& rig = level->createChild("Rig");
        body = &rig.addComponent<CharacterController>();
        body->setHeight(1.8f);
        body->setRadius(0.4f);
        // Half of the height, which puts the bottom of the body at the rig's origin; position().y
        // is therefore the height of the feet.
        body->setCenter({0, 0.9f, 0});
        body->setStepOffset(0.4f);
        SceneObject& pivot = rig.createChild("Pivot");
        pivot.transform().setLocalPosition({0, 1.65f, 0});
        fps = &rig.addComponent<FirstPersonController>();
        fps->cameraPivot = &pivot.transform();
        rig.transform().setPosition({0, 0.3f, 0});
        frames(40); // drops onto the ground and settles there
    }

    // A new world for the next case of a table.
    void fresh() {
        TearDown();
        SetUp();
    }

    // Gives the object a collider and no rigid body, so it stays fixed unless the test adds one,
    // as the crate test does.
    SceneObject& box(const char* name, Vector3 at, Vector3 size, Vector3 euler = {}) {
        SceneObject& o = level->createChild(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }

    Vector3 position() const { return fps->transform().position(); }
    // Adding a half rounds to the nearest whole frame, so an inexact product such as 59.9999 still
    // gives 60 frames.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // These point into the current world and are set again by each SetUp.
    SceneObject* level = nullptr;
    CharacterController* body = nullptr;
    FirstPersonController* fps = nullptr;
};

TEST_F(FirstPersonControllerTest, TheStickWalksAtTheSpeedOfTheGait) {
    struct Case {
        const char* gait;
        Vector2 input;
        bool run, crouch;
        Vector3 velocity;
    };
    // The velocities show the rules: running applies forwards but not sideways, walking backwards
    // is slower (3.2 against 4), and a diagonal is limited to the walking speed, since 4 / sqrt(2)
    // = 2.828 on each axis.
    const Case cases[] = {
        {"walk", {0, 1}, false, false, {0, 0, 4}},
        {"run", {0, 1}, true, false, {0, 0, 6.8f}},
        {"run sideways walks", {1, 0}, true, false, {4, 0, 0}},
        {"backwards", {0, -1}, false, false, {0, 0, -3.2f}},
        {"diagonal at full deflection", {1, 1}, false, false, {2.828f, 0, 2.828f}},
        {"crouched", {0, 1}, false, true, {0, 0, 2.2f}},
    };
    for (const Case& c : cases) {
        fresh();
        // Crouching is toggled by a single Performed press, while running lasts from Started to
        // Cancelled.
        if (c.crouch) fps->OnCrouch(button(InputActionPhase::Performed));
        fps->OnRun(button(c.run ? InputActionPhase::Started : InputActionPhase::Cancelled));
        fps->OnMove(stick(c.input));
        seconds(1);
        EXPECT_NEAR(fps->velocity().x, c.velocity.x, 0.01f) << c.gait;
        EXPECT_NEAR(fps->velocity().z, c.velocity.z, 0.01f) << c.gait;
        EXPECT_TRUE(fps->isGrounded()) << c.gait;
        // Letting go stops the body within a few frames.
        fps->OnMove(stick({}));
        frames(10);
        EXPECT_NEAR(Vector3(fps->velocity().x, 0, fps->velocity().z).magnitude(), 0.0f, 1e-4f) << c.gait;
    }
}

TEST_F(FirstPersonControllerTest, AJumpRisesToItsHeightAndLandsAndAPressJustBeforeLandingStillJumps) {
    const float start = position().y;
    fps->OnJump(button(InputActionPhase::Performed));
    float top = start;
    for (int f = 0; f < 90; ++f) {
        frames(1);
        top = std::max(top, position().y);
    }
    // The top is sampled once per frame, so the true peak can fall between two samples; the
    // tolerance allows for that.
    EXPECT_NEAR(top - start, fps->jumpHeight, 0.06f);
    EXPECT_TRUE(fps->isGrounded());
    EXPECT_NEAR(position().y, start, 0.02f);

    // Pressed in the air, 0.1 s before touching down: the next jump starts on landing.
    fps->OnJump(button(InputActionPhase::Performed));
    int airborne = 0;
    while (!fps->isGrounded() || airborne == 0) {
        frames(1);
        if (!fps->isGrounded()) ++airborne;
        ASSERT_LT(airborne, 200);
    }
    // Close to the ground on the way down, press again.
    while (fps->velocity().y >= 0.0f || position().y - start > 0.15f) frames(1);
    fps->OnJump(button(InputActionPhase::Performed));
    float second = start;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        second = std::max(second, position().y);
    }
    EXPECT_GT(second - start, 0.5f) << "the buffered press jumped again on landing";
}

TEST_F(FirstPersonControllerTest, SmallLedgesAreClimbedAndWallsStopTheBody) {
    // Its top is at 0.3, below the step offset of 0.4 set in SetUp, and it reaches from z = 2.5 to
    // 3.5.
    box("Step", {0, 0.15f, 3}, {4, 0.3f, 1});
    box("Wall", {0, 1.5f, 8}, {4, 3, 1});
    fps->OnMove(stick({0, 1}));
    // At 4 units a second this covers about 3 units, which ends in the middle of the step.
    seconds(0.75f);
    // The body rests its skin width above a surface, so that gap is part of the expected height.
    EXPECT_NEAR(position().y, 0.3f + body->skinWidth(), 0.05f) << "up on the step";
    seconds(3);
    // The wall's centre at 8, less half its thickness, the body's radius and the skin. Unhindered,
    // the 3.75 s walked so far would have led to about z = 15.
    EXPECT_NEAR(position().z, 8 - 0.5f - 0.4f - body->skinWidth(), 0.05f) << "stopped against the wall";
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-3f) << "the body does not move into it";
}

TEST_F(FirstPersonControllerTest, GroundSteeperThanTheSlopeLimitSlidesTheBodyDown) {
    // A 60 degree ramp rising towards +z, the rig put on it.
    box("Ramp", {0, 2, 3}, {4, 0.2f, 8}, {-60, 0, 0});
    fps->transform().setPosition({0, 3.2f, 3.1f});
    frames(10);
    const Vector3 on = position();
    seconds(1);
    EXPECT_LT(position().y, on.y - 0.5f);
    EXPECT_LT(position().z, on.z - 0.2f) << "down the slope, away from its top";
    fps->OnMove(stick({0, 1}));
    seconds(1);
    EXPECT_LT(position().y, on.y) << "walking up it gains nothing";
}

TEST_F(FirstPersonControllerTest, WalkingIntoARigidBodyPushesIt) {
    // Its near face is at z = 1.5, so the rig reaches it well within the two seconds of walking.
    SceneObject& crate = box("Crate", {0, 0.5f, 2}, {1, 1, 1});
    auto& rb = crate.addComponent<Rigidbody>();
    rb.setMass(10);
    frames(5);
    fps->OnMove(stick({0, 1}));
    seconds(2);
    EXPECT_GT(crate.transform().position().z, 3.0f);
    fps->pushForce = 0.0f;
    // The stick is released first, so that movement left over from the first push is not counted
    // in the second measurement.
    fps->OnMove(stick({}));
    seconds(2); // the crate comes to rest
    const float before = crate.transform().position().z;
    fps->OnMove(stick({0, 1}));
    seconds(1);
    EXPECT_LT(crate.transform().position().z - before, 0.5f) << "no push force, the crate stays (near) put";
}

TEST_F(FirstPersonControllerTest, StandingUpWaitsForHeadroom) {
    // Its underside is at 1.5, too low for the standing height of 1.8, and it covers z = -2 to 2.
    // The rig begins at z = 5, in the open, and walks in backwards.
    box("Ceiling", {0, 1.6f, 0}, {4, 0.2f, 4});
    fps->transform().setPosition({0, 0, 5});
    frames(2);
    fps->OnCrouch(button(InputActionPhase::Performed));
    frames(1);
    ASSERT_TRUE(fps->isCrouching());
    fps->OnMove(stick({0, -1}));
    seconds(2); // under the ceiling
    fps->OnMove(stick({}));
    // A second press asks to stand up. The request is kept while there is no room: no further
    // press is sent, yet the rig stands once it has walked out.
    fps->OnCrouch(button(InputActionPhase::Performed));
    frames(5);
    EXPECT_TRUE(fps->isCrouching()) << "no room to stand";
    EXPECT_FLOAT_EQ(body->height(), fps->crouchHeight);
    fps->OnMove(stick({0, 1}));
    seconds(2);
    EXPECT_FALSE(fps->isCrouching()) << "out in the open it stands up";
    EXPECT_FLOAT_EQ(body->height(), 1.8f);
    // Height and centre have to return together; with the full height and a lower centre the body
    // would reach into the ground.
    EXPECT_FLOAT_EQ(body->center().y, 0.9f);
}

TEST_F(FirstPersonControllerTest, MouseLookTurnsTheBodyAndPitchesThePivotWithinItsLimits) {
    // An axis keeps its value from frame to frame, so these amounts are applied again in each
    // frame until they are set to zero.
    Input::setAxis("Mouse X", 10.0f);
    Input::setAxis("Mouse Y", 30.0f);
    frames(1);
    EXPECT_NEAR(fps->transform().eulerAngles().y, 10.0f, 1e-3f);
    EXPECT_NEAR(fps->pitch(), -30.0f, 1e-3f);
    frames(3);
    // Four frames of 30 would give -120 degrees, but the pitch is held at -80. Looking up is
    // negative.
    EXPECT_NEAR(fps->pitch(), -80.0f, 1e-3f) << "held at the upper limit";
    Input::setAxis("Mouse X", 0.0f);
    Input::setAxis("Mouse Y", 0.0f);
    // Walking follows the turned body.
    fps->OnMove(stick({0, 1}));
    seconds(1);
    // Four frames of 10 degrees turned the body to 40, so the x part of the walking speed is 4 *
    // sin(40°), about 2.57. The pitch has no part in it.
    EXPECT_NEAR(fps->velocity().x, 4.0f * std::sin(40.0f * 3.14159265f / 180.0f), 0.02f);
    // With the cursor toggled off, the mouse turns nothing.
    fps->OnLockCursor(button(InputActionPhase::Performed));
    Input::setAxis("Mouse X", 10.0f);
    frames(1);
    EXPECT_NEAR(fps->transform().eulerAngles().y, 40.0f, 1e-3f);
}

TEST_F(FirstPersonControllerTest, TheCursorIsLockedWhilePlayingAndFreeWhenPausedFreedOrGone) {
    frames(1);
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::Locked);
    // A pause is a very small time scale here, not zero, so the controller must not wait for
    // exactly 0 before it frees the cursor.
    Time::setTimeScale(0.01f);
    frames(1);
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::None) << "paused";
    Time::setTimeScale(1.0f);
    frames(1);
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::Locked);
    // Freeing lasts only while the button is held, from Started to Cancelled, unlike the toggle of
    // OnLockCursor.
    fps->OnFreeCursor(button(InputActionPhase::Started));
    frames(1);
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::None) << "freed while held";
    fps->OnFreeCursor(button(InputActionPhase::Cancelled));
    frames(1);
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::Locked);
    fps->sceneObject().setActive(false);
    // No frame is stepped in between: switching the rig off must release the cursor by itself, as
    // an inactive rig gets no later update to do it.
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::None) << "no rig, no lock";
}

} // namespace
