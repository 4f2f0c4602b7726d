// The rigid body component: switching kinematic, bodies without colliders, forces, constraints.

#include "YamlSceneFixture.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class RigidbodyComponent : public physics_test::YamlSceneFixture {};

TEST_F(RigidbodyComponent, SwitchingToKinematicHoldsTheBodyAndBackLetsItFall) {
    run(R"(
objects:
  - name: Crate
    transform: { position: [0, 10, 0] }
    components: [{ type: BoxCollider }, { type: Rigidbody }]
)");
    Transform& crate = at("/Crate").transform();
    steps(10);
    ASSERT_LT(crate.position().y, 9.9f);
    call("/Crate", "Rigidbody.setIsKinematic", "true");
    const float held = crate.position().y;
    steps(10);
    EXPECT_FLOAT_EQ(crate.position().y, held);
    EXPECT_LT(component<Rigidbody>("/Crate").velocity().magnitude(), 1e-4f);
    call("/Crate", "Rigidbody.setIsKinematic", "false");
    steps(10);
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
    EXPECT_NEAR(probe.velocity().x, 1.0f, 1e-5f);
    steps(50);
    const Vector3 p = at("/Probe").transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    // 51 fixed steps of gravity (the loading frame's one included), velocity first, as Bullet does.
    const float n = 51.0f;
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
    slider.addForceAtPosition({0, 0, 5}, {1, 0.5f, 0}, ForceMode::Impulse);
    steps(25);
    const Transform& t = at("/Slider").transform();
    EXPECT_NEAR(t.position().y, 3.0f, 1e-4f);
    EXPECT_GT(t.position().z, 1.0f);
    EXPECT_NEAR(Quaternion::angle(t.rotation(), Quaternion::identity()), 0.0f, 1e-2f);
}

} // namespace
