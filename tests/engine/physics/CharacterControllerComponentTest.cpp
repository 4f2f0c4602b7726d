// The character controller component from YAML: walls, sliding, hits, settings at once.

#include "YamlSceneFixture.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace engine;
using physics_test::ContactLog;

namespace {

// A floor with its top at y 0, a wall whose face is at x 3, and a player standing at the origin.
constexpr const char* kRoom = R"(
objects:
  - name: Floor
    transform: { position: [0, -0.5, 0] }
    components: [{ type: BoxCollider, size: [40, 1, 40] }]
  - name: Wall
    transform: { position: [3.5, 2, 0] }
    components: [{ type: BoxCollider, size: [1, 4, 20] }]
  - name: Player
    tag: Player
    components:
      - { type: CharacterController, height: 2, radius: 0.5, center: [0, 1, 0], skinWidth: 0.08 }
      - { type: ContactLog }
)";

class CharacterControllerComponent : public physics_test::YamlSceneFixture {
protected:
    // Asks for a move of perStep and then runs one step, n times over. perStep is a displacement
    // and not a speed, so 50 moves of 0.1 ask for 5 units in all.
    void walk(Vector3 perStep, int n) {
        auto& controller = component<CharacterController>("/Player");
        for (int i = 0; i < n; ++i) {
            controller.move(perStep);
            steps(1);
        }
    }
};

TEST_F(CharacterControllerComponent, StopsAtAWallSlidesAlongItAndHearsTheHits) {
    run(kRoom);
    auto& controller = component<CharacterController>("/Player");
    Transform& player = at("/Player").transform();
    // Sixty moves ask for 6 units along x, twice the distance to the wall, so only the wall can
    // end the walk. The small downward part presses the capsule onto the floor, which is what
    // keeps it grounded and produces floor hits.
    walk({0.1f, -0.05f, 0.0f}, 60);
    // The capsule's axis stops a radius and a skin width short of the face, at 3 - 0.5 - 0.08 =
    // 2.42.
    EXPECT_NEAR(player.position().x, 3.0f - 0.5f - 0.08f, 0.05f);
    EXPECT_NEAR(player.position().y, 0.0f, 0.1f);
    EXPECT_TRUE(controller.isGrounded());

    const auto& log = component<ContactLog>("/Player");
    EXPECT_GT(log.count("hit Wall(Untagged)"), 0);
    EXPECT_GT(log.count("hit Floor(Untagged)"), 0);
    // Floor and wall hits share one list, so the wall's first hit is picked out by its collider.
    const auto wallHit = std::find_if(log.hits.begin(), log.hits.end(), [&](const ControllerColliderHit& h) {
        return h.collider.get() == at("/Wall").getComponent<Collider>();
    });
    ASSERT_NE(wallHit, log.hits.end());
    EXPECT_EQ(wallHit->controller.get(), &controller);
    EXPECT_NEAR(wallHit->normal.x, -1.0f, 1e-3f);
    // The point lies on the wall's face, not on the capsule, whose side stays near x 2.92.
    EXPECT_NEAR(wallHit->point.x, 3.0f, 1e-3f);
    EXPECT_GT(wallHit->moveDirection.x, 0.0f);

    // Pushing into the wall at an angle slides along it.
    walk({0.1f, -0.05f, 0.1f}, 20);
    EXPECT_NEAR(player.position().x, 3.0f - 0.5f - 0.08f, 0.05f);
    // The blocked x part costs nothing along z: 20 moves of 0.1 still cover 2 units.
    EXPECT_NEAR(player.position().z, 2.0f, 0.1f);
}

TEST_F(CharacterControllerComponent, MovesFromWhereAScriptPutItAndReportsItsVelocity) {
    run(kRoom);
    auto& controller = component<CharacterController>("/Player");
    // The script writes to the transform, not to the controller. The next move has to start from
    // there and end at -3 + 0.1 = -2.9; a position remembered from before would end it near x 0.1.
    call("/Player", "Transform.setPosition", "[-3, 0, 1]");
    const std::uint8_t flags = controller.move({0.1f, 0.0f, 0.0f});
    // Only the Sides bit is tested, since the floor may add a bit of its own.
    EXPECT_EQ(flags & CollisionFlags::Sides, 0);
    const Vector3 p = at("/Player").transform().position();
    EXPECT_NEAR(p.x, -2.9f, 1e-3f);
    EXPECT_NEAR(p.z, 1.0f, 1e-3f);
    EXPECT_NEAR(controller.velocity().x, 0.1f / kStep, 1e-2f);
}

TEST_F(CharacterControllerComponent, HeightAndCentreTakeEffectAtOnce) {
    run(kRoom);
    auto& controller = component<CharacterController>("/Player");
    RaycastHit hit;
    // The ray comes straight down on the capsule's top, at centre 1 plus half the height of 2.
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    controller.setHeight(1.0f);
    controller.setCenter({0, 0.5f, 0});
    // No step runs between the setters and this ray, so the query itself must see the new shape,
    // with its top at 0.5 + 0.5 = 1.
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), &controller);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(CharacterControllerComponent, RigidBodyBesideAControllerLeavesTheMovingToIt) {
    run(R"(
objects:
  - name: Floor
    transform: { position: [0, -0.5, 0] }
    components: [{ type: BoxCollider, size: [40, 1, 40] }]
  - name: Zone
    transform: { position: [5, 1, 0] }
    components:
      - { type: BoxCollider, isTrigger: true, size: [2, 2, 2] }
      - { type: ContactLog }
  - name: Player
    components:
      - { type: CharacterController, center: [0, 1, 0] }
      - { type: Rigidbody }
    children:
      - name: Reach
        transform: { position: [0, 1, 1] }
        components: [{ type: SphereCollider, isTrigger: true, radius: 0.3 }]
)");
    // The player's Rigidbody is neither kinematic nor free of gravity in the YAML, and no move is
    // asked for here, so the position must stay exactly the same.
    steps(50);
    EXPECT_EQ(at("/Player").transform().position(), Vector3(0, 0, 0)); // no falling through the floor
    // Fifty moves of 0.1 bring the player to x 5. Reach is then centred at (5, 1, 1) with radius
    // 0.3 and overlaps the zone, which ends at z 1.
    walk({0.1f, 0.0f, 0.0f}, 50);
    EXPECT_NEAR(at("/Player").transform().position().x, 5.0f, 1e-3f);
    // The child shape came along and set off the zone, with no collision with the floor.
    EXPECT_GE(component<ContactLog>("/Zone").count("enter Reach(Untagged)"), 1);
    EXPECT_EQ(component<ContactLog>("/Zone").count("collisionEnter Reach(Untagged)"), 0);
}

TEST_F(CharacterControllerComponent, DisabledControllerDoesNotMoveAndSaysSo) {
    run(kRoom);
    auto& controller = component<CharacterController>("/Player");
    controller.setEnabled(false);
    // The refused move is dropped and reported by both the return value and the log.
    EXPECT_EQ(controller.move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(at("/Player").transform().position(), Vector3(0, 0, 0));
    EXPECT_TRUE(logged("CharacterController.move called on inactive controller '/Player'"));
}

} // namespace
