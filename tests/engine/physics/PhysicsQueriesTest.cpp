#include "PhysicsTestSupport.h"

#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace physics_test;

namespace {

constexpr int kEnemyLayer = 3;

bool contains(const std::vector<BodyId>& v, BodyId id) { return std::find(v.begin(), v.end(), id) != v.end(); }

class PhysicsRaycast : public ::testing::Test {
protected:
    PhysicsWorld world;
    // Along +z from the origin: a trigger at z 3, a box on the enemy layer at z 5, a box on the
    // default layer at z 10.
    BodyId trigger = addBox(world, {0, 0, 3}, {0.5f, 0.5f, 0.5f}, BodyType::Static, true);
    BodyId enemy = addBox(world, {0, 0, 5}, {1, 1, 1}, BodyType::Static, false, kEnemyLayer);
    BodyId back = addBox(world, {0, 0, 10}, {1, 1, 1});
};

TEST_F(PhysicsRaycast, NearestHitOnTheMaskedLayers) {
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 2}, hit, kInfinity, PhysicsLayers::kAllLayers,
                              TriggerPolicy::Ignore));
    EXPECT_EQ(hit.body, enemy);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    const std::uint32_t withoutEnemies = ~PhysicsLayers::maskOf(kEnemyLayer);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, withoutEnemies, TriggerPolicy::Ignore));
    EXPECT_EQ(hit.body, back);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, PhysicsLayers::maskOf(7)));
}

TEST_F(PhysicsRaycast, TriggerPolicyDecidesWhetherTriggersBlock) {
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, PhysicsLayers::kAllLayers, TriggerPolicy::Collide));
    EXPECT_EQ(hit.body, trigger);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, PhysicsLayers::kAllLayers, TriggerPolicy::Ignore));
    EXPECT_EQ(hit.body, enemy);
}

TEST_F(PhysicsRaycast, LengthLimitsAndUnlimitedRays) {
    const BodyId far = addBox(world, {0, 50, 5000}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 50, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, far);
    EXPECT_NEAR(hit.distance, 4999.0f, 0.05f);
    EXPECT_FALSE(world.raycast({0, 50, 0}, {0, 0, 1}, hit, 100.0f));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f, PhysicsLayers::kAllLayers, TriggerPolicy::Ignore));
}

TEST_F(PhysicsRaycast, RayStartingInsideAShapeSkipsIt) {
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, back);
}

TEST_F(PhysicsRaycast, DegenerateAndBadInput) {
    RaycastHit hit;
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
    EXPECT_THROW(world.raycast({0, NAN, 0}, {0, 0, 1}, hit), std::invalid_argument);
    EXPECT_THROW(world.sphereCast({0, 0, 0}, -1.0f, {0, 0, 1}, hit), std::invalid_argument);
}

TEST(PhysicsSphereCast, FindsColliderBeyondTheCentreLineWithinTheRadius) {
    PhysicsWorld world;
    // The box's nearest edge runs at x 0.7, z 4.5: a ray along the z axis misses it.
    const BodyId box = addBox(world, {1.2f, 0, 5}, {0.5f, 0.5f, 0.5f});
    RaycastHit hit;
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    ASSERT_TRUE(world.sphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, box);
    // The sphere meets the edge when its centre is sqrt(1 - 0.7^2) short of z 4.5.
    EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.51f), 0.05f);
    EXPECT_NEAR(hit.point.x, 0.7f, 0.05f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.05f);
    EXPECT_LT(hit.normal.x, 0.0f);
    EXPECT_LT(hit.normal.z, 0.0f);
}

TEST(PhysicsSphereCast, SurfaceReachCountsNotTheCentre) {
    PhysicsWorld world;
    // 5.5 units away, found by a sphere of radius 1 cast no farther than 5.
    const BodyId target = addBox(world, {0, 0, 6}, {0.5f, 0.5f, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(world.sphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit, 5.0f));
    EXPECT_EQ(hit.body, target);
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit, 4.4f));
}

TEST(PhysicsSphereCast, ShapesOverlappingTheStartAreSkipped) {
    PhysicsWorld world;
    addBox(world, {0, 0, 0.5f}, {0.5f, 0.5f, 0.5f}); // overlaps the starting sphere
    const BodyId ahead = addBox(world, {0, 0, 8}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(world.sphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, ahead);
}

TEST(PhysicsOverlapSphere, ExactShapesLayersAndTriggers) {
    PhysicsWorld world;
    const BodyId faceInside = addBox(world, {1.49f, 0, 0}, {0.5f, 0.5f, 0.5f});   // face at 0.99
    const BodyId faceOutside = addBox(world, {-1.51f, 0, 0}, {0.5f, 0.5f, 0.5f}); // face at 1.01
    // Its corner is 1.04 away although its bounds overlap the sphere's.
    const BodyId cornerOutside = addBox(world, {1.1f, 1.1f, 1.1f}, {0.5f, 0.5f, 0.5f});
    const BodyId capsule = world.createBody([] {
        BodyDesc d;
        d.shape = Shape::capsule(0.25f, 4.0f);
        d.pose.position = {0, 0, 1.2f}; // its side is 0.95 away
        return d;
    }());
    const BodyId enclosing = addBox(world, {0, 0, 0}, {5, 0.05f, 5}); // a slab through the centre
    const BodyId trigger = addBox(world, {0, -1.4f, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Static, true);
    const BodyId otherLayer = addSphere(world, {0, 0, -1.5f}, 0.6f, BodyType::Static, false, 9);
    const BodyId disabled = addSphere(world, {0, 0.5f, 0}, 0.2f, BodyType::Static);
    world.setEnabled(disabled, false);

    std::vector<BodyId> found;
    found.reserve(16);
    const BodyId* storage = found.data();
    const std::size_t n = world.overlapSphere({0, 0, 0}, 1.0f, found);
    EXPECT_EQ(n, found.size());
    EXPECT_EQ(found.data(), storage); // no reallocation
    EXPECT_EQ(found.capacity(), 16u);
    EXPECT_TRUE(contains(found, faceInside));
    EXPECT_FALSE(contains(found, faceOutside));
    EXPECT_FALSE(contains(found, cornerOutside));
    EXPECT_TRUE(contains(found, capsule));
    EXPECT_TRUE(contains(found, enclosing));
    EXPECT_TRUE(contains(found, trigger));
    EXPECT_TRUE(contains(found, otherLayer));
    EXPECT_FALSE(contains(found, disabled));
    EXPECT_EQ(n, 5u);

    world.overlapSphere({0, 0, 0}, 1.0f, found, ~PhysicsLayers::maskOf(9), TriggerPolicy::Ignore);
    EXPECT_FALSE(contains(found, trigger));
    EXPECT_FALSE(contains(found, otherLayer));
    EXPECT_EQ(found.size(), 3u);
}

TEST(PhysicsOverlapSphere, SeesACharacterAtItsNewHeightAtOnce) {
    PhysicsWorld world;
    CharacterDesc c;
    c.settings.height = 1.0f;
    c.settings.radius = 0.3f;
    c.settings.centre = {0, 0.5f, 0};
    const BodyId character = world.createCharacter(c);
    std::vector<BodyId> found;
    EXPECT_EQ(world.overlapSphere({0, 1.5f, 0}, 0.3f, found), 0u);

    CharacterSettings standing = world.characterSettings(character);
    standing.height = 2.0f;
    standing.centre = {0, 1.0f, 0};
    world.setCharacterSettings(character, standing);
    EXPECT_EQ(world.overlapSphere({0, 1.5f, 0}, 0.3f, found), 1u);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

} // namespace
