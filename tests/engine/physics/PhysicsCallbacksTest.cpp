// Trigger and collision callbacks through the component layer, from scenes written in YAML.

#include "YamlSceneFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace engine;
using physics_test::ContactLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A trigger volume at the origin and a kinematic ball waiting to the side.
constexpr const char* kGateAndBall = R"(
objects:
  - name: Gate
    tag: Finish
    components:
      - type: BoxCollider
        isTrigger: true
        size: [2, 2, 2]
      - type: ContactLog
  - name: Ball
    tag: Player
    transform: { position: [10, 0, 0] }
    components:
      - type: SphereCollider
        radius: 0.5
      - type: Rigidbody
        isKinematic: true
      - type: ContactLog
)";

class PhysicsCallbacks : public physics_test::YamlSceneFixture {};

TEST_F(PhysicsCallbacks, KinematicBodyMovedIntoATriggerEntersStaysOncePerStepAndExits) {
    run(kGateAndBall);
    auto& gate = component<ContactLog>("/Gate");
    auto& ball = component<ContactLog>("/Ball");
    // The ball starts at x 10 and the gate ends at x 1, so nothing may be reported yet.
    steps(2);
    EXPECT_THAT(gate.calls, IsEmpty());

    call("/Ball", "Transform.setPosition", "[0, 0, 0]");
    // The first step finds the new overlap and gives the enter, and the other two give one stay
    // each.
    steps(3);
    call("/Ball", "Transform.setPosition", "[10, 0, 0]");
    // The first step after leaving gives the exit; the second must add nothing.
    steps(2);
    EXPECT_THAT(gate.calls, ElementsAre("enter Ball(Player)", "stay Ball(Player)", "stay Ball(Player)",
                                        "exit Ball(Player)"));
    // Both sides hear the same sequence, each naming the other object and its tag.
    EXPECT_THAT(ball.calls, ElementsAre("enter Gate(Finish)", "stay Gate(Finish)", "stay Gate(Finish)",
                                        "exit Gate(Finish)"));
}

TEST_F(PhysicsCallbacks, DeactivatingAnObjectEndsItsContactsWithoutExit) {
    run(kGateAndBall);
    auto& gate = component<ContactLog>("/Gate");
    call("/Ball", "Transform.setPosition", "[0, 0, 0]");
    steps(1);
    // The ball is switched off while still inside the gate. The three steps that follow may bring
    // neither a stay nor an exit to either side.
    call("/Ball", "SceneObject.setActive", "false");
    steps(3);
    EXPECT_THAT(gate.calls, ElementsAre("enter Ball(Player)"));
    EXPECT_THAT(component<ContactLog>("/Ball").calls, ElementsAre("enter Gate(Finish)"));

    // Back inside: a fresh enter.
    call("/Ball", "SceneObject.setActive", "true");
    // The ball never left its place, yet this counts as a new contact. Had the old pair been
    // remembered, a stay would come here instead.
    steps(1);
    EXPECT_THAT(gate.calls, ElementsAre("enter Ball(Player)", "enter Ball(Player)"));
}

TEST_F(PhysicsCallbacks, AThrowingScriptIsReportedAndTheOthersStillHearTheMoment) {
    run(R"(
objects:
  - name: Gate
    components:
      - { type: BoxCollider, isTrigger: true, size: [2, 2, 2] }
      - { type: ContactLog, throwOnEnter: true }
      - { type: ContactLog }
  - name: Ball
    transform: { position: [10, 0, 0] }
    components:
      - { type: SphereCollider, radius: 0.5 }
      - { type: Rigidbody, isKinematic: true }
      - { type: ContactLog }
)");
    call("/Ball", "Transform.setPosition", "[0, 0, 0]");
    steps(1);
    // The logs are indexed in the order the YAML lists them: the first throws on enter, the second
    // only listens.
    const auto logs = at("/Gate").getComponents<ContactLog>();
    // The throwing log has recorded nothing, while the log after it and the one on the ball have
    // their enter. The exception must therefore be caught around each callback and not around the
    // whole round of them.
    EXPECT_THAT(logs[0]->calls, IsEmpty());
    EXPECT_THAT(logs[1]->calls, ElementsAre("enter Ball(Untagged)"));
    EXPECT_THAT(component<ContactLog>("/Ball").calls, ElementsAre("enter Gate(Untagged)"));
    EXPECT_TRUE(logged("faulty trigger script"));
}

TEST_F(PhysicsCallbacks, AScriptDestroyingWhatEntersEndsTheMomentForIt) {
    run(R"(
objects:
  - name: Gate
    components:
      - { type: BoxCollider, isTrigger: true, size: [2, 2, 2] }
      - { type: ContactLog, destroyOtherOnEnter: true }
  - name: Ball
    transform: { position: [10, 0, 0] }
    components:
      - { type: SphereCollider, radius: 0.5 }
      - { type: Rigidbody, isKinematic: true }
      - { type: ContactLog }
)");
    call("/Ball", "Transform.setPosition", "[0, 0, 0]");
    steps(3);
    // The ball is gone from the scene although the script destroyed it from inside a callback
    // about that very ball.
    EXPECT_EQ(world->activeScene()->find("/Ball"), nullptr);
    // Two more steps have run since the enter, and the destroyed ball causes neither a stay nor an
    // exit.
    EXPECT_THAT(component<ContactLog>("/Gate").calls, ElementsAre("enter Ball(Untagged)"));
}

// Who reports when a mover is pushed into a target: a pair reports only with a rigid body on one
// side, and a solid pair only when one side is dynamic.
struct MoverCase {
    const char* name;
    const char* moverBody; // the mover's rigid body line, or "" for a static collider
    bool targetIsTrigger;
    const char* expected;  // the target's first callback, or "" for none
};

class PhysicsWhoReports : public physics_test::YamlSceneFixture, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(PhysicsWhoReports, OnlyPairsWithARigidBodyReportAndSolidOnesNeedADynamicOne) {
    const MoverCase& c = GetParam();
    // The scene text is joined from pieces. The mover's rigid body line comes last because it
    // continues the component list of the last object; an empty string leaves the mover a static
    // collider.
    run(std::string(R"(
objects:
  - name: Target
    components:
      - { type: BoxCollider, size: [2, 2, 2], isTrigger: )") +
        (c.targetIsTrigger ? "true" : "false") + R"( }
      - { type: ContactLog }
  - name: Mover
    transform: { position: [0, 5, 0] }
    components:
      - { type: BoxCollider, size: [1, 1, 1] }
      - { type: ContactLog }
)" + c.moverBody);
    // The mover's box now spans y 0 to 1 and the target's -1 to 1, so they overlap whatever the
    // kind of pair. Silence then means that the pair doesn't report, not that it missed.
    call("/Mover", "Transform.setPosition", "[0, 0.5, 0]");
    steps(3);
    const auto& calls = component<ContactLog>("/Target").calls;
    // The text is tested for being empty by its first character; comparing the pointers would not
    // compare the contents. With nothing expected, the mover has to stay silent as well.
    if (*c.expected == '\0') {
        EXPECT_THAT(calls, IsEmpty());
        EXPECT_THAT(component<ContactLog>("/Mover").calls, IsEmpty());
    } else {
        ASSERT_FALSE(calls.empty());
        // Only the first callback is compared, since what follows depends on how long the two stay
        // in touch.
        EXPECT_EQ(calls.front(), c.expected);
    }
}

// The six leading spaces must match the mover's other components, or the line would not belong to
// the same YAML list.
const char* const kKinematic = "      - { type: Rigidbody, isKinematic: true }\n";
// Without gravity the mover is driven only by the contact itself.
const char* const kDynamic = "      - { type: Rigidbody, useGravity: false }\n";

INSTANTIATE_TEST_SUITE_P(PhysicsPairs, PhysicsWhoReports,
                         ::testing::Values(MoverCase{"StaticIntoTrigger", "", true, ""},
                                           MoverCase{"StaticIntoSolid", "", false, ""},
                                           MoverCase{"KinematicIntoTrigger", kKinematic, true, "enter Mover(Untagged)"},
                                           MoverCase{"KinematicIntoSolid", kKinematic, false, ""},
                                           MoverCase{"DynamicIntoTrigger", kDynamic, true, "enter Mover(Untagged)"},
                                           MoverCase{"DynamicIntoSolid", kDynamic, false,
                                                     "collisionEnter Mover(Untagged)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsCallbacks, BodyFallsOntoAFloorRestsAndBothSidesHearTheLanding) {
    run(R"(
objects:
  - name: Floor
    transform: { position: [0, -0.5, 0] }
    components:
      - { type: BoxCollider, size: [20, 1, 20] }
      - { type: ContactLog }
  - name: Crate
    transform: { position: [0, 3, 0], scale: [2, 1, 2] }
    components:
      - { type: BoxCollider, size: [0.5, 1, 0.5] }
      - { type: Rigidbody, mass: 5 }
      - { type: ContactLog }
)");
    // The crate's scale and size multiply to a cube of side 1, so its underside starts at y 2.5.
    // The steps must be enough for that fall and for coming to rest.
    steps(150);
    Transform& crate = at("/Crate").transform();
    // At rest the centre is half the cube's height above the floor's top at y 0.
    EXPECT_NEAR(crate.position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate.position().x, 0.0f, 0.01f);
    EXPECT_LT(component<Rigidbody>("/Crate").velocity().magnitude(), 0.05f);

    // One landing each, no exit while it rests.
    const auto& mine = component<ContactLog>("/Crate");
    EXPECT_THAT(mine.calls, ElementsAre("collisionEnter Floor(Untagged)"));
    EXPECT_THAT(component<ContactLog>("/Floor").calls, ElementsAre("collisionEnter Crate(Untagged)"));
    // The crate's contacts point from the floor towards it; it was falling onto a still floor.
    const Collision& landing = mine.lastCollision;
    ASSERT_GT(landing.contactCount, 0);
    EXPECT_NEAR(landing.getContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(landing.getContact(0).point.y, 0.0f, 0.1f);
    // A fall of 2.5 units ends at about 7 units per second under earth gravity. The sign is
    // positive because the velocity is the floor's as seen from the crate.
    EXPECT_GT(landing.relativeVelocity.y, 5.0f);
    EXPECT_EQ(landing.collider.get(), at("/Floor").getComponent<Collider>());
    // The floor has only a collider, so the crate's record names no rigid body.
    EXPECT_FALSE(landing.rigidbody);
    // The floor gets its own view of the same contact: the normal is turned round, and the other
    // side now has a rigid body.
    const Collision& floorSide = component<ContactLog>("/Floor").lastCollision;
    EXPECT_NEAR(floorSide.getContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(floorSide.rigidbody.get(), &component<Rigidbody>("/Crate"));
}

TEST_F(PhysicsCallbacks, ChildCollidersMoveWithTheirRigidBodyAndReportToItsObjectToo) {
    run(R"(
objects:
  - name: Floor
    transform: { position: [0, -0.5, 0] }
    components:
      - { type: BoxCollider, size: [20, 1, 20] }
  - name: Zone
    transform: { position: [0, 0.5, 0] }
    components:
      - { type: BoxCollider, isTrigger: true, size: [4, 1, 4] }
  - name: Cart
    transform: { position: [0, 4, 0] }
    components:
      - { type: Rigidbody }
      - { type: ContactLog }
    children:
      - name: Hull
        transform: { position: [0, 0.5, 0] }
        components:
          - { type: BoxCollider, size: [1, 1, 1] }
          - { type: ContactLog }
      - name: Sensor
        transform: { position: [0, 0.5, 0] }
        components:
          - { type: SphereCollider, isTrigger: true, radius: 0.6 }
)");
    // The cart has no collider of its own, so it would fall through the floor if its children's
    // shapes were not attached to its body. The hull's underside is level with the cart's origin,
    // hence a resting height of 0. The sensor reaches down to -0.1 and must not hold the cart up,
    // being a trigger.
    steps(150);
    // The hull drives the cart: it lands with the hull's bottom on the floor.
    EXPECT_NEAR(at("/Cart").transform().position().y, 0.0f, 0.03f);
    // The sensor has no Rigidbody itself and finds the one on its parent.
    EXPECT_EQ(at("/Cart/Sensor").getComponent<Collider>()->attachedRigidbody(), &component<Rigidbody>("/Cart"));
    // The shapes of one body never touch each other; the sensor sets off the zone.
    const auto& cart = component<ContactLog>("/Cart").calls;
    EXPECT_EQ(component<ContactLog>("/Cart/Hull").count("collisionEnter Floor(Untagged)"), 1);
    // The cart hears the hull's landing once as well, on top of the callback that the hull gets.
    EXPECT_EQ(std::count(cart.begin(), cart.end(), "collisionEnter Floor(Untagged)"), 1);
    // Hull and sensor both overlap the zone, which spans y 0 to 1, so the cart may hear more than
    // one enter.
    EXPECT_GE(std::count(cart.begin(), cart.end(), "enter Zone(Untagged)"), 1);
    EXPECT_EQ(std::count(cart.begin(), cart.end(), "enter Sensor(Untagged)"), 0);
    EXPECT_EQ(std::count(cart.begin(), cart.end(), "enter Hull(Untagged)"), 0);
}

} // namespace
