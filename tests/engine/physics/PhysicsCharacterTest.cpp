/*
 * Moves a capsule character through PhysicsWorld against a floor, walls, steps, ramps, ceilings,
 * triggers and a falling body. The fixture builds the floor, one wall and a character hovering
 * above the floor, and the tests call settle to bring it to rest before the motion they examine.
 * moveCharacter takes a displacement, carries it out at once and returns the collision flags; the
 * pose and characterHits then show the outcome. The step and slope fixtures add one obstacle each
 * to the same setup. World steps are run only where a dynamic body has to fall.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

using namespace physics_test;

namespace {

constexpr float kDt = 0.02f;
constexpr float kSkin = 0.08f;

class PhysicsCharacter : public ::testing::Test {
protected:
    // The world must be declared before the bodies, because members are initialised in the order
    // of declaration and the initialisers below already use it.
    PhysicsWorld world;
    // A floor with its top at y 0 and a wall whose face is at x 1.5.
    BodyId floor = addBox(world, {0, -0.5f, 0}, {20, 0.5f, 20});
    BodyId wall = addBox(world, {2, 2, 0}, {0.5f, 2, 10});
    BodyId character = makeCharacter({0, 0.5f, -5});

    BodyId makeCharacter(Vec3 at) {
        CharacterDesc c;
        c.settings.height = 2.0f;
        c.settings.radius = 0.5f;
        // Half the height above the origin, so the pose marks the capsule's lowest point and
        // position().y can be read as the height of its feet.
        c.settings.centre = {0, 1, 0};
        c.settings.skinWidth = kSkin;
        c.pose.position = at;
        return world.createCharacter(c);
    }

    // Offers 2 units of descent for a gap of 0.5, so the later moves press against the floor and
    // leave the character grounded.
    void settle() {
        for (int i = 0; i < 20; ++i) world.moveCharacter(character, {0, -0.1f, 0}, kDt);
    }

    Vec3 position() const { return world.pose(character).position; }
};

TEST_F(PhysicsCharacter, LandsOnTheFloorAndReportsGrounded) {
    // Nothing is known about the ground before the first move.
    EXPECT_FALSE(world.isGrounded(character));
    settle();
    EXPECT_TRUE(world.isGrounded(character));
    EXPECT_NEAR(position().y, kSkin, 0.02f);
    const auto hits = world.characterHits(character);
    // Twenty moves have been made, yet one hit is listed: the list describes the last move only.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].body, floor);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-3f);
    // The direction has unit length, whatever the length of the move: -0.1 is reported as -1.
    EXPECT_NEAR(hits[0].moveDirection.y, -1.0f, 1e-5f);
    EXPECT_NEAR(hits[0].point.y, 0.0f, 0.02f);
    EXPECT_EQ(world.collisionFlags(character), CollisionFlags::Below);
}

TEST_F(PhysicsCharacter, StopsAgainstAWallAndSlidesAlongIt) {
    settle();
    std::uint8_t flags = 0;
    for (int i = 0; i < 30; ++i) flags = world.moveCharacter(character, {0.1f, -0.05f, 0}, kDt);
    EXPECT_TRUE(flags & CollisionFlags::Sides);
    EXPECT_TRUE(flags & CollisionFlags::Below);
    // Adding the radius gives the capsule's side, which may come to rest between the wall's face
    // and a skin width before it.
    EXPECT_LE(position().x + 0.5f, 1.5f);          // the capsule never enters the wall
    EXPECT_GE(position().x + 0.5f, 1.5f - kSkin - 0.02f);
    bool hitWall = false;
    for (const auto& h : world.characterHits(character)) {
        if (h.body == wall) {
            hitWall = true;
            EXPECT_NEAR(h.normal.x, -1.0f, 1e-3f);
            EXPECT_NEAR(h.point.x, 1.5f, 0.02f);
        }
    }
    EXPECT_TRUE(hitWall);

    // Pushing diagonally into the wall keeps the whole forward part of the motion.
    const Vec3 before = position();
    for (int i = 0; i < 20; ++i) world.moveCharacter(character, {0.1f, -0.05f, 0.1f}, kDt);
    EXPECT_NEAR(position().z - before.z, 2.0f, 0.05f);
    EXPECT_LE(position().x + 0.5f, 1.5f);
    EXPECT_NEAR(position().y, before.y, 0.02f);
    // The velocity is the distance really covered divided by the time: 0.1 / 0.02 = 5.
    EXPECT_NEAR(world.velocity(character).z, 0.1f / kDt, 0.2f);
}

struct StepCase {
    const char* name;
    float height;
    bool climbs;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class PhysicsCharacterStep : public PhysicsCharacter, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsCharacterStep, ClimbsOnlyStepsWithinTheStepOffset) {
    const float h = GetParam().height;
    // The box takes half extents, so a centre at h / 2 puts its underside on the floor and its top
    // at h.
    addBox(world, {0, h / 2, 0}, {5, h / 2, 2}); // spans z -2 .. 2
    settle();
    // Sixty moves of 0.1 lead from z -5 to z 1, well onto the box if it can be climbed. Otherwise
    // the capsule stops before the box's front at z -2.
    for (int i = 0; i < 60; ++i) world.moveCharacter(character, {0, -0.05f, 0.1f}, kDt);
    if (GetParam().climbs) {
        EXPECT_GT(position().z, 0.0f);
        EXPECT_NEAR(position().y, h + kSkin, 0.03f);
    } else {
        EXPECT_LT(position().z, -2.0f);
        EXPECT_NEAR(position().y, kSkin, 0.03f);
    }
    EXPECT_TRUE(world.isGrounded(character));
}

// The two heights lie on either side of the default step offset, which makeCharacter leaves as it
// is.
INSTANTIATE_TEST_SUITE_P(PhysicsSteps, PhysicsCharacterStep,
                         ::testing::Values(StepCase{"Low", 0.25f, true}, StepCase{"Tall", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class PhysicsCharacterSlope : public PhysicsCharacter, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(PhysicsCharacterSlope, ClimbsOnlySlopesWithinTheLimit) {
    // A ramp rising towards +x from the floor, starting near x -3.
    const float angle = GetParam().degrees;
    BodyDesc ramp;
    ramp.shape = Shape::box({4, 0.1f, 3});
    const float rad = angle * 3.14159265f / 180.0f;
    // The centre lies half the ramp's length, 4 units, up the slope from the start at x -3. For 20
    // degrees that is about x 0.76 and y 1.27.
    ramp.pose.position = {-3.0f + 4.0f * std::cos(rad), 4.0f * std::sin(rad) - 0.1f, -5};
    ramp.pose.rotation = aroundZ(angle);
    world.createBody(ramp);
    world.setPosition(character, {-5, 0.5f, -5});
    settle();
    for (int i = 0; i < 100; ++i) world.moveCharacter(character, {0.05f, -0.05f, 0}, kDt);
    // Five units along x: three of them up the ramp when it may be climbed.
    if (GetParam().climbs) {
        EXPECT_GT(position().x, -0.2f);
        // At x 0 the gentle ramp has risen by 3 * tan(20°), about 1.09, so 0.8 leaves some room
        // for the capsule's round foot.
        EXPECT_GT(position().y, 0.8f);
    } else {
        EXPECT_LT(position().x, -2.4f);
        EXPECT_LT(position().y, 0.4f);
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsSlopes, PhysicsCharacterSlope,
                         ::testing::Values(SlopeCase{"Gentle", 20.0f, true}, SlopeCase{"Steep", 60.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsCharacter, HeadBumpReportsAboveAndStopsTheRise) {
    addBox(world, {0, 3.0f, -5}, {2, 0.5f, 2}); // ceiling underside at y 2.5
    settle();
    // The head is at about 2.08 after settling, so only some 0.42 of this rise of 1 fits under the
    // ceiling.
    const std::uint8_t flags = world.moveCharacter(character, {0, 1.0f, 0}, kDt);
    EXPECT_TRUE(flags & CollisionFlags::Above);
    EXPECT_LE(position().y + 2.0f, 2.5f);
    ASSERT_FALSE(world.characterHits(character).empty());
    EXPECT_GT(world.characterHits(character)[0].moveDirection.y, 0.0f);
}

TEST_F(PhysicsCharacter, PassesThroughTriggersAndIgnoredBodies) {
    const BodyId trigger = addBox(world, {0, 1, 0}, {2, 1, 0.5f}, BodyType::Static, true);
    const BodyId gate = addBox(world, {0, 1, 3}, {2, 1, 0.5f});
    world.ignoreCollision(character, gate);
    settle();
    for (int i = 0; i < 100; ++i) world.moveCharacter(character, {0, -0.05f, 0.1f}, kDt);
    // The gate ends at z 3.5, so a centre beyond 4 means that the whole capsule, with its radius
    // of 0.5, has come through both boxes.
    EXPECT_GT(position().z, 4.0f);
    for (const auto& h : world.characterHits(character)) {
        EXPECT_NE(h.body, trigger);
        EXPECT_NE(h.body, gate);
    }
}

TEST_F(PhysicsCharacter, GrowingIntoACeilingPushesOutInsteadOfSticking) {
    addBox(world, {0, 2.6f, -5}, {2, 0.5f, 2}); // underside at 2.1: room for a height of 2
    settle();
    // Starting from the current settings keeps the radius and the skin width. The centre rises to
    // half the new height, so the feet stay put and the head grows to about 2.38, well into the
    // ceiling.
    CharacterSettings tall = world.characterSettings(character);
    tall.height = 2.3f;
    tall.centre = {0, 1.15f, 0};
    world.setCharacterSettings(character, tall);
    // The next move pushes the capsule clear (down onto the floor is blocked, so it resolves
    // out of the ceiling) and walking on still works.
    world.moveCharacter(character, {0, 0, 0.1f}, kDt);
    for (int i = 0; i < 10; ++i) world.moveCharacter(character, {0, -0.05f, 0.1f}, kDt);
    // Eleven moves ask for 1.1 units; getting 0.9 shows that at most a small part was lost while
    // coming free.
    EXPECT_GT(position().z, -5.0f + 0.9f);
}

TEST_F(PhysicsCharacter, DynamicBodyLandsOnTheCapsuleAndReportsTheCollision) {
    settle();
    const BodyId crate = addSphere(world, {0, 4, -5}, 0.3f, BodyType::Dynamic, true);
    int enters = 0;
    for (int i = 0; i < 100; ++i) {
        world.step(kDt);
        enters += countEvents(world.events(), ContactEventType::CollisionEnter, crate, character);
    }
    // A bounce may bring a second enter, so the count has no upper bound.
    EXPECT_GE(enters, 1);
    // It rests on (or has rolled off) the capsule, never inside it, and the capsule stays put.
    const Vec3 c = world.pose(crate).position;
    // The horizontal distance from the capsule's axis at x 0, z -5. A body beside the capsule
    // can't be nearer than about the two radii, 0.5 + 0.3; the limit of 0.7 allows for a slight
    // overlap.
    const float fromAxis = std::hypot(c.x, c.z + 5.0f);
    EXPECT_TRUE(c.y > 2.0f || fromAxis > 0.7f) << c.x << " " << c.y << " " << c.z;
    EXPECT_NEAR(position().y, kSkin, 0.02f);
}

TEST_F(PhysicsCharacter, DisabledOrTinyMovesDoNothing) {
    settle();
    const Vec3 at = position();
    // A move this short is dropped before any collision test, so even the floor underfoot sets no
    // flag.
    EXPECT_EQ(world.moveCharacter(character, {0.0005f, 0, 0}, kDt), CollisionFlags::None);
    world.setEnabled(character, false);
    EXPECT_EQ(world.moveCharacter(character, {1, 0, 0}, kDt), CollisionFlags::None);
    EXPECT_NEAR(position().x, at.x, 1e-6f);
    // The floor is a live body but no character, and that is an error by the caller, not a move
    // that does nothing.
    EXPECT_THROW(world.moveCharacter(floor, {1, 0, 0}, kDt), std::invalid_argument);
}

} // namespace
