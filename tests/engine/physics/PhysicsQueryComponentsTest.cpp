// Queries and ignored pairs through the component layer (Physics), from scenes written in YAML.

#include "YamlSceneFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace engine;
using physics_test::ContactLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Boxes along +z: one on "Ignore Raycast" (2), one on "Water" (4), one on Default under a
// kinematic rigid body, and a trigger in front of them all.
constexpr const char* kRow = R"(
objects:
  - name: Mist
    transform: { position: [0, 0, 2] }
    components: [{ type: BoxCollider, isTrigger: true }]
  - name: Hidden
    layer: Ignore Raycast
    transform: { position: [0, 0, 4] }
    components: [{ type: BoxCollider }]
  - name: Pool
    layer: Water
    transform: { position: [0, 0, 6] }
    components: [{ type: BoxCollider }]
  - name: Cart
    transform: { position: [0, 0, 8] }
    components: [{ type: Rigidbody, isKinematic: true }]
    children:
      - name: Panel
        components: [{ type: BoxCollider }]
)";

class PhysicsQueryComponents : public physics_test::YamlSceneFixture {};

struct MaskCase {
    const char* name;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* hit; // the object hit, or "" for none
    float distance;
};

class PhysicsRaycastMask : public physics_test::YamlSceneFixture, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PhysicsRaycastMask, HitsTheNearestColliderOnTheMask) {
    const MaskCase& c = GetParam();
    run(kRow);
    RaycastHit hit;
    const bool found = Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, LayerMask{c.mask}, c.triggers);
    if (*c.hit == '\0') {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->sceneObject().name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

constexpr std::uint32_t kWater = 1u << 4;
constexpr std::uint32_t kIgnoreRaycast = 1u << 2;

INSTANTIATE_TEST_SUITE_P(
    PhysicsMasks, PhysicsRaycastMask,
    ::testing::Values(MaskCase{"DefaultMaskSkipsIgnoreRaycast", Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore, "Pool", 5.5f},
                      MaskCase{"TriggersBlockWhenAskedTo", Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide, "Mist", 1.5f},
                      MaskCase{"GlobalSettingSeesTriggers", Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::UseGlobal, "Mist", 1.5f},
                      MaskCase{"EveryLayerSeesIgnoreRaycast", Physics::AllLayers, QueryTriggerInteraction::Ignore,
                               "Hidden", 3.5f},
                      MaskCase{"LayerOutsideTheMaskIsPassed", Physics::DefaultRaycastLayers & ~kWater,
                               QueryTriggerInteraction::Ignore, "Panel", 7.5f},
                      MaskCase{"OnlyTheOneLayer", kIgnoreRaycast, QueryTriggerInteraction::Collide, "Hidden", 3.5f},
                      MaskCase{"Nothing", 0u, QueryTriggerInteraction::Collide, "", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueryComponents, RaycastHitNamesTheRigidBodyAndItsTransform) {
    run(kRow);
    RaycastHit hit;
    const auto solid = QueryTriggerInteraction::Ignore;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerMask{1u}, solid));
    EXPECT_EQ(hit.collider.get(), at("/Cart/Panel").getComponent<Collider>());
    EXPECT_EQ(hit.rigidbody.get(), &component<Rigidbody>("/Cart"));
    EXPECT_EQ(hit.transform.get(), &at("/Cart").transform());
    // Too short, and a zero direction, find nothing.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 7.0f, LayerMask{1u}, solid));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(PhysicsQueryComponents, QueriesSeeAMovedObjectAfterTheStepOrASync) {
    run(kRow);
    call("/Pool", "Transform.setPosition", "[0, 0, 20]");
    RaycastHit hit;
    // Until bodies follow their objects, queries see the pool where it was.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, LayerMask{kWater}));
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, LayerMask{kWater}));
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 30.0f, LayerMask{kWater}));
}

// A collider skips the pose sync while nothing above it changed: each way of changing it must count.
TEST_F(PhysicsQueryComponents, BodiesFollowParentMovesReparentingAndLayerChanges) {
    run(kRow);
    RaycastHit hit;
    steps(2); // nothing moved: the colliders were skipped
    call("/Cart", "Transform.setPosition", "[0, 0, 30]"); // the panel's parent moves
    steps(1);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 40.0f, LayerMask{1u}, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Panel");
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);

    at("/Cart/Panel").transform().setParent(nullptr); // out from under the cart, staying put
    at("/Cart").transform().setPosition({0, 0, 50});
    steps(1);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 40.0f, LayerMask{1u}, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);

    at("/Pool").setLayer(0); // Water to Default, with no move
    steps(1);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, LayerMask{1u}, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Pool");
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, LayerMask{kWater}));
}

// Only colliders at or below a moved transform are looked at in a step, so a move anywhere up a
// chain of objects without colliders must still reach the static collider at its end, and a
// collider put under a new parent must follow that parent's later moves.
constexpr const char* kChain = R"(
objects:
  - name: Rig
    transform: { position: [0, 0, 10] }
    children:
      - name: Arm
        children:
          - name: Hand
            components: [{ type: BoxCollider }]
  - name: Post
    transform: { position: [0, 0, 20] }
    components: [{ type: BoxCollider }]
  - name: Shelf
    transform: { position: [5, 0, 0] }
)";

TEST_F(PhysicsQueryComponents, StaticCollidersFollowAMoveAnywhereAboveThem) {
    run(kChain);
    const auto nearest = [](const char* name, float distance) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
        EXPECT_EQ(hit.collider->sceneObject().name(), name);
        EXPECT_NEAR(hit.distance, distance, 1e-3f);
    };
    steps(2);
    nearest("Hand", 9.5f);

    at("/Rig").transform().setPosition({0, 0, 30}); // the grandparent moves
    steps(1);
    nearest("Post", 19.5f);

    at("/Post").transform().setPosition({3, 0, 20}); // the post steps aside, off the ray
    at("/Rig/Arm").transform().setLocalPosition({0, 0, -15}); // the parent moves the hand back
    steps(1);
    nearest("Hand", 14.5f);

    at("/Post").transform().setParent(&at("/Shelf").transform()); // under a parent without colliders
    steps(1);
    nearest("Hand", 14.5f);
    at("/Shelf").transform().setPosition({2, 0, -10}); // ... which then moves it onto the ray, nearer
    steps(1);
    nearest("Post", 9.5f);

    at("/Shelf").transform().setLocalScale({1, 1, 0.75f}); // a parent's scale moves and sizes it
    steps(1);
    nearest("Post", 4.625f);
}

TEST_F(PhysicsQueryComponents, OverlapAndSphereCastFindCollidersAndHonourTriggers) {
    run(kRow);
    std::vector<Ref<Collider>> found;
    Physics::overlapSphereNonAlloc({0, 0, 3}, 1.2f, found);
    std::vector<std::string> names;
    for (const auto& c : found) names.push_back(c->sceneObject().name());
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("Hidden", "Mist"));
    EXPECT_EQ(Physics::overlapSphere({0, 0, 3}, 1.2f, LayerMask{Physics::AllLayers}, QueryTriggerInteraction::Ignore).size(),
              1u);
    EXPECT_FALSE(Physics::checkSphere({0, 5, 0}, 1.0f));

    // A sphere passing beside the pool still meets it within its radius.
    RaycastHit hit;
    ASSERT_TRUE(Physics::sphereCast({0.9f, 0, 0}, 0.5f, {0, 0, 1}, hit, 20.0f, LayerMask{kWater}));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Pool");
    EXPECT_LT(hit.distance, 5.5f);
}

TEST_F(PhysicsQueryComponents, IgnoredPairStaysSilentAcrossDisablingUntilLifted) {
    run(R"(
objects:
  - name: Gate
    components:
      - { type: BoxCollider, isTrigger: true, size: [2, 2, 2] }
      - { type: ContactLog }
  - name: Bullet
    transform: { position: [10, 0, 0] }
    components:
      - { type: SphereCollider, radius: 0.2 }
      - { type: Rigidbody, isKinematic: true }
)");
    Collider& gate = *at("/Gate").getComponent<Collider>();
    Collider& bullet = *at("/Bullet").getComponent<Collider>();
    Physics::ignoreCollision(gate, bullet);
    bullet.setEnabled(false);
    bullet.setEnabled(true);
    call("/Bullet", "Transform.setPosition", "[0, 0, 0]");
    steps(3);
    EXPECT_TRUE(Physics::getIgnoreCollision(gate, bullet));
    EXPECT_THAT(component<ContactLog>("/Gate").calls, IsEmpty());

    Physics::ignoreCollision(gate, bullet, false);
    steps(1);
    EXPECT_THAT(component<ContactLog>("/Gate").calls, ElementsAre("enter Bullet(Untagged)"));
}

TEST_F(PhysicsQueryComponents, BadSizesAreReportedAndTheColliderStaysOut) {
    run(R"(
objects:
  - name: Broken
    components: [{ type: BoxCollider, size: [1, -2, 1] }]
)");
    EXPECT_FALSE(at("/Broken").getComponent<Collider>()->isInPhysicsWorld());
    EXPECT_TRUE(logged("BoxCollider on '/Broken'"));
    EXPECT_TRUE(logged("must be a finite number >= 0"));
}

} // namespace
