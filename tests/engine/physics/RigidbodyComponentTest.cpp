// The rigid body component: switching kinematic, bodies without colliders, forces, constraints.

#include "YamlSceneFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class RigidbodyComponent : public physics_test::YamlSceneFixture {
protected:
    // Where the physics world has the collider's body.
    static Vector3 simulated(const Collider& c) {
        // Read from the simulation and not from the Transform, so comparing the two shows whether
        // poses were written back.
        const auto p = PhysicsSystem::get().world().pose(c.physicsBody()).position;
        return {p.x, p.y, p.z};
    }
    static void expectNear(Vector3 a, Vector3 b) {
        EXPECT_LT(Vector3::distance(a, b), 1e-4f) << a.x << ", " << a.y << ", " << a.z << " against " << b.x
                                                  << ", " << b.y << ", " << b.z;
    }
};

TEST_F(RigidbodyComponent, SwitchingToKinematicHoldsTheBodyAndBackLetsItFall) {
    run(R"(
objects:
  - name: Crate
    transform: { position: [0, 10, 0] }
    components: [{ type: BoxCollider }, { type: Rigidbody }]
)");
    Transform& crate = at("/Crate").transform();
    steps(10);
    // Ten steps of gravity from rest drop it 9.81 * 0.0004 * 55, about 0.22, so it is clearly
    // falling before the switch.
    ASSERT_LT(crate.position().y, 9.9f);
    call("/Crate", "Rigidbody.setIsKinematic", "true");
    const float held = crate.position().y;
    steps(10);
    EXPECT_FLOAT_EQ(crate.position().y, held);
    EXPECT_LT(component<Rigidbody>("/Crate").velocity().magnitude(), 1e-4f);
    call("/Crate", "Rigidbody.setIsKinematic", "false");
    steps(10);
    // From rest, ten steps again give about 0.22, so the 0.1 asked for here needs no speed left
    // over from before the switch.
    EXPECT_LT(crate.position().y, held - 0.1f);
}

TEST_F(RigidbodyComponent, WithoutCollidersItFallsTakesForcesAndTouchesNothing) {
    run(R"(
objects:
  - name: Floor
    components: [{ type: BoxCollider, size: [20, 1, 20] }]
  - name: Probe
    transform: { position: [0, 5, 0] }
    components: [{ type: Rigidbody, mass: 2 }]
)");
    auto& probe = component<Rigidbody>("/Probe");
    probe.addForce({2, 0, 0}, ForceMode::Impulse);
    // An impulse of 2 on a mass of 2 gives a speed of 1, and it can be read at once, before any
    // step.
    EXPECT_NEAR(probe.velocity().x, 1.0f, 1e-5f);
    steps(50);
    const Vector3 p = at("/Probe").transform().position();
    // The impulse came after the loading frame, so x has 50 steps of 0.02 at speed 1, while the
    // fall below counts 51.
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    // 51 fixed steps of gravity (the loading frame's one included), velocity first, as Bullet does.
    const float n = 51.0f;
    // With velocity updated first, step k moves the body by g * dt * dt * k, and the sum over n
    // steps is n(n + 1) / 2 of these. For 51 that is 1326 * 0.003924, about 5.2, so y ends near
    // -0.2.
    EXPECT_NEAR(p.y, 5.0f - 9.81f * kStep * kStep * n * (n + 1.0f) / 2.0f, 1e-3f);
    steps(50);
    EXPECT_LT(at("/Probe").transform().position().y, -5.0f); // straight through the floor
}

TEST_F(RigidbodyComponent, ExplosionPushesBodiesWithinItsRadiusAwayFromTheCentre) {
    run(R"(
objects:
  - name: Near
    transform: { position: [2, 0, 0] }
    components: [{ type: SphereCollider, radius: 0.5 }, { type: Rigidbody, useGravity: false }]
  - name: Far
    transform: { position: [0, 0, 8] }
    components: [{ type: SphereCollider, radius: 0.5 }, { type: Rigidbody, useGravity: false }]
)");
    for (const char* path : {"/Near", "/Far"})
        component<Rigidbody>(path).addExplosionForce(10.0f, Vector3::zero(), 5.0f, 0.0f, ForceMode::Impulse);
    steps(1);
    // Near is 2 from the centre and inside the radius of 5, while Far is 8 away and must get
    // nothing.
    const Vector3 near = component<Rigidbody>("/Near").velocity();
    EXPECT_GT(near.x, 0.5f);
    EXPECT_NEAR(near.y, 0.0f, 1e-3f);
    EXPECT_LT(component<Rigidbody>("/Far").velocity().magnitude(), 1e-5f);
}

TEST_F(RigidbodyComponent, ConstraintsFromYamlFreezeTheirAxes) {
    run(R"(
objects:
  - name: Slider
    transform: { position: [0, 3, 0] }
    components:
      - { type: BoxCollider }
      - { type: Rigidbody, constraints: [FreezePositionY, FreezeRotation] }
)");
    auto& slider = component<Rigidbody>("/Slider");
    EXPECT_EQ(slider.constraints(), RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The push is off the body's centre, so without FreezeRotation it would also spin the crate.
    slider.addForceAtPosition({0, 0, 5}, {1, 0.5f, 0}, ForceMode::Impulse);
    steps(25);
    const Transform& t = at("/Slider").transform();
    // Gravity was left on, so only the frozen axis keeps the height at 3.
    EXPECT_NEAR(t.position().y, 3.0f, 1e-4f);
    EXPECT_GT(t.position().z, 1.0f);
    EXPECT_NEAR(Quaternion::angle(t.rotation(), Quaternion::identity()), 0.0f, 1e-2f);
}

TEST_F(RigidbodyComponent, MovesTakeEffectAtTheNextStepAndWaitWhileTheBodyIsOutOfTheWorld) {
    run(R"(
objects:
  - name: Crate
    transform: { position: [0, 10, 0] }
    components: [{ type: BoxCollider }, { type: Rigidbody, useGravity: false }]
)");
    auto& crate = component<Rigidbody>("/Crate");
    const Transform& t = at("/Crate").transform();
    crate.movePosition({3, 10, 0});
    crate.moveRotation(Quaternion::euler({0, 90, 0}));
    // Both moves are only requests so far, and the transform must not change until a step runs.
    EXPECT_NEAR(t.position().x, 0.0f, 1e-5f);
    steps(1);
    EXPECT_NEAR(t.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::angle(t.rotation(), Quaternion::euler({0, 90, 0})), 0.0f, 0.1f);

    crate.setEnabled(false);
    // Asked for while the body is out of the world: the two steps below must leave the crate at x
    // = 3, and the request must survive until the component is enabled again.
    crate.movePosition({6, 10, 0});
    steps(2);
    EXPECT_NEAR(t.position().x, 3.0f, 1e-4f);
    crate.setEnabled(true);
    steps(1);
    EXPECT_NEAR(t.position().x, 6.0f, 1e-4f);
    expectNear(t.position(), simulated(component<BoxCollider>("/Crate")));
}

// The write-back keeps what it needs of each body between steps; a change to the body's shapes
// or to where its object hangs must not leave it writing as before.
TEST_F(RigidbodyComponent, PosesComeBackThroughChangesToTheBodysShapesAndParents) {
    run(R"(
objects:
  - name: Holder
    transform: { position: [5, 0, 0] }
  - name: Crate
    transform: { position: [0, 50, 0] }
    components: [{ type: BoxCollider }, { type: Rigidbody }]
)");
    SceneObject& crate = at("/Crate");
    // The collider that was there from the start. Its body is the reference for the crate's pose
    // through all the changes below, so it is the one collider that is never removed.
    const auto& driver = component<BoxCollider>("/Crate");
    steps(5);
    ASSERT_LT(crate.transform().position().y, 49.95f);
    expectNear(crate.transform().position(), simulated(driver));

    // More shapes, on its object and below it, ride along: each travels to where the body's move
    // put it over the next step, or at once when a query asks for the transforms to be synced.
    auto& second = crate.addComponent<BoxCollider>();
    steps(5);
    expectNear(crate.transform().position(), simulated(driver));
    // The added collider may trail the crate by a step, and at this falling speed one step is far
    // more than the 1e-4 that expectNear allows. Syncing first makes the comparison fair.
    PhysicsSystem::get().syncTransforms();
    expectNear(crate.transform().position(), simulated(second));
    SceneObject& part = crate.createChild("Part");
    // The offset of 2 along z gives the part a pose different from the crate's, so mixing up the
    // two would show.
    part.transform().setLocalPosition({0, 0, 2});
    auto& partCollider = part.addComponent<BoxCollider>();
    steps(5);
    expectNear(crate.transform().position(), simulated(driver));
    PhysicsSystem::get().syncTransforms();
    expectNear(part.transform().position(), simulated(partCollider));

    // Under a parent that then moves: the body keeps falling from where the move put it.
    crate.transform().setParent(&at("/Holder").transform());
    steps(5);
    expectNear(crate.transform().position(), simulated(driver));
    at("/Holder").transform().setPosition({15, 0, 0});
    // Read after the holder has moved, so it already includes the shift. A write-back that still
    // used the holder's old position would pull x away from this value.
    const float x = crate.transform().position().x;
    steps(5);
    EXPECT_NEAR(crate.transform().position().x, x, 1e-3f);
    expectNear(crate.transform().position(), simulated(driver));
    PhysicsSystem::get().syncTransforms();
    expectNear(part.transform().position(), simulated(partCollider));

    // Its only shape again, back at the root.
    World::current().destroyImmediate(part);
    // From here on the references second, part and partCollider are dead, and only crate and
    // driver may be used.
    World::current().destroyImmediate(second);
    crate.transform().setParent(nullptr);
    const float y = crate.transform().position().y;
    steps(5);
    // Five steps from rest would drop it only 15 * 0.003924, about 0.06. Passing 0.1 therefore
    // also shows that the crate kept its falling speed through the removals and the change of
    // parent.
    EXPECT_LT(crate.transform().position().y, y - 0.1f);
    expectNear(crate.transform().position(), simulated(driver));
}

} // namespace
