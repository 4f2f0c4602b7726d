/*
 * Checks rays, sphere casts and sphere overlaps against hand-placed shapes whose hit distances,
 * points and normals can be worked out on paper. No test here steps the world, so a query must see
 * a body as soon as it is created, switched off or given new settings. The tests also pin down how
 * layer masks, trigger policy and length limits narrow a result, and which bad input counts as a
 * miss and which throws.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace physics_test;

namespace {

constexpr int kEnemyLayer = 3;

bool contains(const std::vector<BodyId>& v, BodyId id) { return std::find(v.begin(), v.end(), id) != v.end(); }

class PhysicsRaycast : public ::testing::Test {
protected:
    // Must stay declared ahead of the bodies: members are initialised in declaration order and the
    // bodies are added to this world. GoogleTest builds a new fixture for each test, so bodies
    // added in one are not seen by another.
    PhysicsWorld world;
    // Along +z from the origin: a trigger at z 3, a box on the enemy layer at z 5, a box on the
    // default layer at z 10.
    BodyId trigger = addBox(world, {0, 0, 3}, {0.5f, 0.5f, 0.5f}, BodyType::Static, true);
    BodyId enemy = addBox(world, {0, 0, 5}, {1, 1, 1}, BodyType::Static, false, kEnemyLayer);
    BodyId back = addBox(world, {0, 0, 10}, {1, 1, 1});
};

TEST_F(PhysicsRaycast, NearestHitOnTheMaskedLayers) {
    RaycastHit hit;
    // The direction has length 2 on purpose. The enemy's front face is at z 4, and the distance
    // must come back as 4 units, not as 2 multiples of the direction.
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 2}, hit, kInfinity, PhysicsLayers::kAllLayers,
                              TriggerPolicy::Ignore));
    EXPECT_EQ(hit.body, enemy);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // Clears bit 3 and keeps the other layers, so the ray goes through the enemy box to the front
    // face of the next one at z 9.
    const std::uint32_t withoutEnemies = ~PhysicsLayers::maskOf(kEnemyLayer);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, withoutEnemies, TriggerPolicy::Ignore));
    EXPECT_EQ(hit.body, back);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

    // No body is on layer 7.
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
    // Placed at y 50 so that the ray towards it runs clear of the fixture's row. Its front face is
    // at z 4999.
    const BodyId far = addBox(world, {0, 50, 5000}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 50, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, far);
    EXPECT_NEAR(hit.distance, 4999.0f, 0.05f);
    EXPECT_FALSE(world.raycast({0, 50, 0}, {0, 0, 1}, hit, 100.0f));
    // The enemy's face is 4 away, just past the 3.9 limit, and the nearer trigger is ignored.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f, PhysicsLayers::kAllLayers, TriggerPolicy::Ignore));
}

TEST_F(PhysicsRaycast, RayStartingInsideAShapeSkipsIt) {
    RaycastHit hit;
    // The origin is the centre of the enemy box, which must not be reported as a hit at distance
    // 0.
    ASSERT_TRUE(world.raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, back);
}

TEST_F(PhysicsRaycast, DegenerateAndBadInput) {
    RaycastHit hit;
    // A direction of zero length and a negative ray length are plain misses, while a NaN
    // coordinate and a negative radius throw std::invalid_argument.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
    EXPECT_THROW(world.raycast({0, NAN, 0}, {0, 0, 1}, hit), std::invalid_argument);
    EXPECT_THROW(world.sphereCast({0, 0, 0}, -1.0f, {0, 0, 1}, hit), std::invalid_argument);
}

// One ray against one shape. The distance and normal are read only when hits is true, so the rows
// for misses leave them at zero.
struct RayCase {
    const char* name;
    Shape shape;
    Quat rotation;
    Vec3 origin;
    Vec3 direction;
    bool hits;
    float distance;
    Vec3 normal;
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class PhysicsRayShapes : public ::testing::TestWithParam<RayCase> {};

// Each shape stands at (0, 0, 5); the ray's entry point and normal are exact.
TEST_P(PhysicsRayShapes, EntersTheShapeWhereItsSurfaceIs) {
    const RayCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc d;
    d.shape = c.shape;
    d.pose = Pose{{0, 0, 5}, c.rotation};
    const BodyId body = world.createBody(d);
    RaycastHit hit;
    ASSERT_EQ(world.raycast(c.origin, c.direction, hit), c.hits);
    if (!c.hits) return;
    EXPECT_EQ(hit.body, body);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
}

// A quaternion holds the half angle: y is sin 22.5 and w is cos 22.5 degrees.
const Quat kTurned45{0.0f, 0.38268343f, 0.0f, 0.92387953f}; // 45 degrees about y

// A capsule's height includes its caps: radius 0.5 and height 3 put the cap centres at y 1 and -1.
// The ray at y 1.2 passes 0.2 above the upper one, so it enters sqrt(0.25 - 0.04) = sqrt(0.21)
// before z 5, with a normal of 0.2 / 0.5 = 0.4 in y. The turned box points an edge at the ray, at
// z 5 - sqrt(2); 0.3 to the side its 45 degree face lies 0.3 farther back, hence 5.3 - sqrt(2).
INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, PhysicsRayShapes,
    ::testing::Values(
        RayCase{"Sphere", Shape::sphere(1), {}, {0, 0, 0}, {0, 0, 1}, true, 4.0f, {0, 0, -1}},
        RayCase{"CapsuleSide", Shape::capsule(0.5f, 3), {}, {0, 0, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        RayCase{"CapsuleTop", Shape::capsule(0.5f, 3), {}, {0, 5, 5}, {0, -1, 0}, true, 3.5f, {0, 1, 0}},
        RayCase{"CapsuleCapFromTheSide", Shape::capsule(0.5f, 3), {}, {0, 1.2f, 0}, {0, 0, 1}, true,
                5.0f - std::sqrt(0.21f), {0, 0.4f, -std::sqrt(0.21f) / 0.5f}},
        RayCase{"CapsuleFromInside", Shape::capsule(0.5f, 3), {}, {0, 1.2f, 5}, {0, 0, 1}, false, 0, {}},
        RayCase{"TurnedBoxFace", Shape::box({1, 1, 1}), kTurned45, {0.3f, 0, 0}, {0, 0, 1}, true,
                5.3f - std::sqrt(2.0f), {0.70710678f, 0, -0.70710678f}},
        RayCase{"BoxJustInsideTheEdge", Shape::box({1, 1, 1}), {}, {0.999f, 0, 0}, {0, 0, 1}, true, 4.0f, {0, 0, -1}},
        RayCase{"BoxJustPastTheEdge", Shape::box({1, 1, 1}), {}, {1.001f, 0, 0}, {0, 0, 1}, false, 0, {}},
        RayCase{"BoxBehindTheRay", Shape::box({1, 1, 1}), {}, {0, 0, 10}, {0, 0, 1}, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSphereCast, FindsColliderBeyondTheCentreLineWithinTheRadius) {
    PhysicsWorld world;
    // The box's nearest edge runs at x 0.7, z 4.5: a ray along the z axis misses it.
    const BodyId box = addBox(world, {1.2f, 0, 5}, {0.5f, 0.5f, 0.5f});
    RaycastHit hit;
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Radius 0.5 falls short of the edge 0.7 to the side; radius 1 reaches it.
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    ASSERT_TRUE(world.sphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, box);
    // The sphere meets the edge when its centre is sqrt(1 - 0.7^2) short of z 4.5.
    EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.51f), 0.05f);
    EXPECT_NEAR(hit.point.x, 0.7f, 0.05f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.05f);
    // The normal leans from the edge back towards the sphere's centre, which is at smaller x and
    // z.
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
    // The distance is how far the centre travels: 5.5 to the face less the radius of 1. This is
    // also what the length limit applies to, so 5 finds the box and 4.4 does not.
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    EXPECT_FALSE(world.sphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit, 4.4f));
}

TEST(PhysicsSphereCast, ShapesOverlappingTheStartAreSkipped) {
    PhysicsWorld world;
    addBox(world, {0, 0, 0.5f}, {0.5f, 0.5f, 0.5f}); // overlaps the starting sphere
    // Its front face is at z 7, beyond the box that is skipped.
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
    // The top face is at y -0.9, inside the sphere.
    const BodyId trigger = addBox(world, {0, -1.4f, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Static, true);
    // The nearest point is 1.5 - 0.6 = 0.9 away.
    const BodyId otherLayer = addSphere(world, {0, 0, -1.5f}, 0.6f, BodyType::Static, false, 9);
    // Lies wholly inside the query sphere, so only being switched off can keep it out of the
    // result.
    const BodyId disabled = addSphere(world, {0, 0.5f, 0}, 0.2f, BodyType::Static);
    world.setEnabled(disabled, false);

    std::vector<BodyId> found;
    // Room for more than the five expected hits, so that a changed data pointer would mean the
    // query replaced the caller's buffer.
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
    // The near box, the capsule, the slab, the trigger and the sphere on layer 9.
    EXPECT_EQ(n, 5u);

    // The same vector is passed again with its old contents. A size of 3 afterwards shows that the
    // results replace them and are not appended.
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
    // The character spans y 0 to 1, while the probe sphere reaches down only to 1.2.
    c.settings.centre = {0, 0.5f, 0};
    const BodyId character = world.createCharacter(c);
    std::vector<BodyId> found;
    EXPECT_EQ(world.overlapSphere({0, 1.5f, 0}, 0.3f, found), 0u);

    // Starts from the current settings so that the radius is kept. The centre has to rise along
    // with the height: 2 tall about y 1 keeps the feet at 0 and puts the top at 2, past the probe.
    CharacterSettings standing = world.characterSettings(character);
    standing.height = 2.0f;
    standing.centre = {0, 1.0f, 0};
    world.setCharacterSettings(character, standing);
    EXPECT_EQ(world.overlapSphere({0, 1.5f, 0}, 0.3f, found), 1u);
    RaycastHit hit;
    // A ray from above confirms the new top by its hit point, not just that something overlaps.
    ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

} // namespace
