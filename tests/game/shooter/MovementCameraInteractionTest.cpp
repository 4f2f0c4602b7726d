/*
 * Drives a player rig and then interactables and a portal through simulated frames in small built
 * scenes. The first fixture puts a scripted character, a body controller and the movement on one
 * object with a view below it; tests set the character's fields or the input axes, advance frames
 * and read the components back. The second fixture offers only a root object, and its tests place
 * boxes under it as targets or visitors. Frame counts stand for game time at about 60 a second, so
 * changing the step would upset the fade checks.
 */
#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/shooter/Bootstraper.h"
#include "game/shooter/CameraHeight.h"
#include "game/shooter/CameraLook.h"
#include "game/shooter/EventInteractable.h"
#include "game/shooter/Interactor.h"
#include "game/shooter/Movement.h"
#include "game/shooter/PortalTeleport.h"
#include "game/shooter/Register.h"
#include "tests/game/shooter/TestCharacter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// The test character with the inputs and states these components read, set by each test.
class Pilot : public shooter_test::TestCharacter {
public:
    // The overrides return these fields as they are, so a test steers the components by writing
    // here between frames.
    Vector2 move;
    // The cursor starts locked because the look ignores the axes while it is unlocked.
    bool running = false, aiming = false, locked = true;
    Vector2 GetInputMovement() const override { return move; }
    bool IsRunning() const override { return running; }
    bool IsAiming() const override { return aiming; }
    bool IsCursorLocked() const override { return locked; }
};

// A ground, and a player rig: the pilot with its body controller and movement, and a view camera
// on a pivot with the look and the camera height.
class RigTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        game::registerShooterTypes(TypeRegistry::instance());
        game::Bootstraper::Initialize();
        loadBuiltScene("S", [](Scene& s) {
            SceneObject& ground = s.createRoot("Ground");
            // The box is one unit high, so its top lies at y = 0, level with the rig's origin.
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>().setSize({100, 1, 100});
            SceneObject& rig = s.createRoot("Player");
            rig.setTag("Player");
            auto& body = rig.addComponent<CharacterController>();
            body.setHeight(1.8f);
            // Half of the 1.8 height, which puts the bottom of the body at the rig's origin, on
            // the ground.
            body.setCenter({0, 0.9f, 0});
            rig.addComponent<Pilot>();
            rig.addComponent<game::Movement>();
            SceneObject& view = rig.createChild("View");
            view.addComponent<game::CameraLook>();
        });
        frames(1);
        // These pointers are borrowed from the world and belong to this scene only. A repeated
        // SetUp fills them again.
        rig = world->find("Player");
        pilot = rig->getComponent<Pilot>();
        movement = rig->getComponent<game::Movement>();
        body = rig->getComponent<CharacterController>();
        view = world->find("Player/View");
    }

    SceneObject* rig = nullptr;
    SceneObject* view = nullptr;
    Pilot* pilot = nullptr;
    game::Movement* movement = nullptr;
    CharacterController* body = nullptr;
};

TEST_F(RigTest, TheStickSetsTheLocomotionVelocityOfTheGaitButNeverMovesTheBody) {
    struct Case {
        const char* gait;
        Vector2 input;
        bool running, aiming, crouching;
        float forwardMultiplier, backwardMultiplier;
        Vector3 velocity;
    };
    // The stick's y becomes the velocity's z. Walking forward gives 4, so a multiplier of 1.5
    // gives 6, and 0.5 backwards gives -2. The stick (3, 4) has length 5 and is cut to (0.6, 0.8),
    // which at 4 gives 2.4 and 3.2.
    const Case cases[] = {
        {"walking", {0, 1}, false, false, false, 1, 1, {0, 0, 4}},
        {"walking forward at 1.5", {0, 1}, false, false, false, 1.5f, 1, {0, 0, 6}},
        {"backwards at 0.5", {0, -1}, false, false, false, 1, 0.5f, {0, 0, -2}},
        {"running", {0, 1}, true, false, false, 1, 1, {0, 0, 6.8f}},
        {"aiming", {1, 0}, false, true, false, 1, 1, {3.2f, 0, 0}},
        {"crouched", {0, 1}, false, false, true, 1, 1, {0, 0, 3.5f}},
        {"a stick past full deflection", {3, 4}, false, false, false, 1, 1, {2.4f, 0, 3.2f}},
    };
    for (const Case& c : cases) {
        // Rebuilds the world for each case, so the gait, multipliers and speed of the last one do
        // not carry over. The member pointers change here, so nothing fetched earlier may be used
        // afterwards.
        TearDown();
        SetUp();
        pilot->move = c.input;
        pilot->running = c.running;
        pilot->aiming = c.aiming;
        movement->walkingMultiplierForward = c.forwardMultiplier;
        movement->walkingMultiplierBackwards = c.backwardMultiplier;
        if (c.crouching) movement->Crouch(true);
        const Vector3 at = rig->transform().position();
        // Two seconds of game time, enough for the velocity to come within 0.001 of its target.
        frames(120);
        EXPECT_NEAR(movement->velocity.x, c.velocity.x, 1e-3f) << c.gait;
        EXPECT_NEAR(movement->velocity.z, c.velocity.z, 1e-3f) << c.gait;
        EXPECT_EQ(rig->transform().position(), at) << c.gait << ": the movement never displaces the body";
        EXPECT_TRUE(movement->IsGrounded());
        EXPECT_EQ(movement->GetVelocity(), body->velocity()) << "the body's own velocity";
    }
}

TEST_F(RigTest, AfterTheFirstJumpTheBodyStaysJumpingAndTheVelocityNoLongerFollowsTheStick) {
    pilot->move = {0, 1};
    frames(60);
    movement->Jump();
    EXPECT_TRUE(movement->IsJumping());
    EXPECT_NEAR(movement->velocity.y, std::sqrt(2.0f * 100.0f), 1e-3f);
    EXPECT_FLOAT_EQ(movement->GetLastJumpTime(), Time::time());
    // Taken with the upward speed of about 14.14 still in it. The exact comparison after 300
    // frames shows that neither the turned stick nor a fall alters any component.
    const Vector3 frozen = movement->velocity;
    pilot->move = {1, 0};
    frames(300);
    EXPECT_TRUE(movement->IsJumping()) << "no landing ever follows";
    EXPECT_TRUE(movement->WasGrounded());
    EXPECT_EQ(movement->velocity, frozen);
}

TEST_F(RigTest, CrouchingIsRefusedWhenNotAllowedAndStandingUpWaitsForRoomAboveTheHead) {
    movement->canCrouch = false;
    EXPECT_FALSE(movement->CanCrouch(true));
    movement->canCrouch = true;
    // The mask decides what counts as an obstacle overhead; it has to include the ceiling's layer
    // for the refusal below to happen.
    movement->crouchOverlapsMask = LayerMask::everything();
    movement->TryCrouch(true);
    EXPECT_TRUE(movement->IsCrouching());
    EXPECT_FLOAT_EQ(body->height(), 1.0f);
    // The centre drops to half of the new height, so the feet stay on the ground while the head
    // comes down.
    EXPECT_FLOAT_EQ(body->center().y, 0.5f);
    // A ceiling at standing height.
    SceneObject& ceiling = world->find("Ground")->createChild("Ceiling");
    ceiling.transform().setPosition({0, 1.9f, 0}); // the ground's child, placed in the world
    ceiling.addComponent<BoxCollider>().setSize({4, 0.2f, 4});
    // Lets the new collider take part in the world before standing up is tried.
    frames(2);
    movement->TryCrouch(false);
    frames(30);
    EXPECT_TRUE(movement->IsCrouching()) << "no room to stand";
    // TryCrouch is not called again after this: the earlier request is still waiting, and the body
    // stands up by itself once the room is free.
    world->destroy(ceiling);
    frames(3);
    EXPECT_FALSE(movement->IsCrouching());
    EXPECT_FLOAT_EQ(body->height(), movement->standingHeight);
    EXPECT_FLOAT_EQ(body->center().y, movement->standingHeight / 2);
}

TEST_F(RigTest, LookTurnsTheBodyByTheAxisAndKeepsThePitchWithinItsLimits) {
    Input::setAxis("Mouse X", 2.0f);
    frames(1);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 2.0f, 1e-3f) << "a value of 2 turns the body 2 degrees";
    // Zeroed so that the body keeps its 2 degrees through the pitch steps; the last check relies
    // on that value.
    Input::setAxis("Mouse X", 0.0f);
    Input::setAxis("Mouse Y", 25.0f); // up
    frames(1);
    // Looking up is a negative pitch, and angles read back from 0 to 360, so 25 degrees up reads
    // as 335.
    EXPECT_NEAR(view->transform().localEulerAngles().x, 360.0f - 25.0f, 1e-2f);
    // Six frames at 25 would add up to 150 degrees, far past the limit, so the pitch has to stop
    // at 60 up, read as 300.
    frames(5);
    EXPECT_NEAR(view->transform().localEulerAngles().x, 360.0f - 60.0f, 1e-2f) << "held at the highest pitch";
    Input::setAxis("Mouse Y", -30.0f);
    // From 60 up to 60 down is 120 degrees, covered in four frames of 30; the other frames push
    // against the limit.
    frames(10);
    EXPECT_NEAR(view->transform().localEulerAngles().x, 60.0f, 1e-2f) << "and at the lowest";
    // With the character's cursor unlocked the axes turn nothing.
    pilot->locked = false;
    Input::setAxis("Mouse X", 5.0f);
    frames(3);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 2.0f, 1e-3f);
}

TEST_F(RigTest, CameraHeightEasesToNineTenthsOfTheBodyOrSaysItsReferenceIsMissing) {
    auto& height = view->addComponent<game::CameraHeight>();
    frames(1);
    EXPECT_TRUE(logged("You have been warned that: Component View on SceneObject View has missing references, and "
                       "willnot correctly function. Please fix this so the component can work properly!"));
    // Set only after the first frame, which had to run without it for the message to be logged.
    height.characterController = body;
    movement->Crouch(true);
    frames(120);
    // The crouched body is 1.0 high, and nine tenths of that is 0.9.
    EXPECT_NEAR(height.height, 0.9f, 1e-3f);
    EXPECT_NEAR(view->transform().localPosition().y, 0.9f, 1e-3f);
}

class InteractionTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        game::registerShooterTypes(TypeRegistry::instance());
        loadBuiltScene("S", [](Scene& s) { s.createRoot("Root"); });
        root = world->find("Root");
    }
    // The box keeps its default size of one unit, so its faces lie half a unit from the given
    // position.
    SceneObject& boxAt(const char* name, Vector3 at) {
        SceneObject& o = root->createChild(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        return o;
    }
    SceneObject* root = nullptr;
};

TEST_F(InteractionTest, TheSphereFindsAnInteractableJustPastItsReachAndTheInputUsesIt) {
    SceneObject& eye = root->createChild("Eye");
    auto& interactor = eye.addComponent<game::Interactor>();
    // The search starts from this transform, here at the origin and facing along z, where the
    // boxes are placed.
    interactor.interactor = &eye.transform();
    interactor.mask = LayerMask::everything();
    // Its near face 5.5 away: the sphere's surface (radius 1) reaches it at 4.5 of travel.
    SceneObject& lever = boxAt("Lever", {0, 0, 6});
    auto& usable = lever.addComponent<game::EventInteractable>();
    usable.interactionText = "Pull the lever";
    frames(2);
    ASSERT_TRUE(interactor.GetInteractable());
    EXPECT_EQ(interactor.GetInteractable()->GetInteractionText(), "Pull the lever");
    // The distance is how far the sphere's centre travelled, not the 5.5 to the lever's face.
    EXPECT_NEAR(interactor.GetHitResult().distance, 4.5f, 0.05f);
    CallbackContext press;
    press.phase = InputActionPhase::Started;
    interactor.TryInteract(press);
    EXPECT_EQ(usable.timesUsed, 0) << "only the performed phase uses it";
    press.phase = InputActionPhase::Performed;
    interactor.TryInteract(press);
    EXPECT_EQ(usable.timesUsed, 1);
    // Looking at something without an interactable clears the target; the input then does nothing.
    lever.transform().setPosition({20, 0, 0});
    // The lever is moved out of the way first, so the wall is what gets hit: there is a collider
    // but nothing to use.
    boxAt("Wall", {0, 0, 3});
    frames(2);
    EXPECT_FALSE(interactor.GetInteractable());
    EXPECT_TRUE(interactor.GetHitResult().collider);
    // The press is still in the performed phase, so the count can only stay at 1 because the
    // target was cleared.
    interactor.TryInteract(press);
    EXPECT_EQ(usable.timesUsed, 1);
}

TEST_F(InteractionTest, APortalFadesInForOneSecondOnlyForThePlayerThenOpensItsScene) {
    // The name must be registered before the portal asks for it, and it matches sceneToLoad below.
    world->registerScene("Elsewhere", [](Scene& s) { s.createRoot("Arrived"); });
    SceneObject& overlay = root->createChild("Overlay");
    overlay.setActive(false);
    auto& group = overlay.addComponent<CanvasGroup>();
    // A starting value other than zero, so that the zero read after the first frame must come from
    // the portal.
    group.setAlpha(0.7f);
    auto& label = overlay.addComponent<Text>();
    SceneObject& volume = boxAt("Portal", {0, 0, 0});
    auto& portal = volume.addComponent<game::PortalTeleport>();
    portal.displayName = "Elsewhere";
    portal.sceneToLoad = "Elsewhere";
    portal.loadingScreen = &overlay;
    portal.canvasGroup = &group;
    portal.sceneText = &label;
    frames(1);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f) << "hidden before the first frame";

    // The handler is called directly with the crate's collider, so the outcome does not depend on
    // the physics reporting a contact.
    portal.onTriggerEnter(*boxAt("Crate", {0, 0, 0}).getComponent<BoxCollider>());
    // One and a half seconds, longer than the whole fade, so one started by the crate would be
    // noticed.
    frames(90);
    EXPECT_FALSE(overlay.activeSelf()) << "not tagged Player";

    SceneObject& player = boxAt("Player", {0, 0, 0});
    player.setTag("Player");
    portal.onTriggerEnter(*player.getComponent<BoxCollider>());
    EXPECT_TRUE(overlay.activeSelf());
    EXPECT_EQ(label.text(), "Elsewhere");
    frames(30);
    // Thirty frames are half of the one-second fade. The tolerance of 0.05 allows for about three
    // frames of difference.
    EXPECT_NEAR(group.alpha(), 0.5f, 0.05f);
    // Makes 61 frames in all, one more than a second needs, so rounding in the summed frame times
    // cannot leave the fade just short.
    frames(31);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f) << "opaque one second of game time in";
    frames(10);
    // The overlay, its group and its label belonged to the replaced scene, so from here on only
    // the world is asked.
    EXPECT_TRUE(world->find("Arrived")) << "the portal's scene replaced the loaded ones";
}

} // namespace
