/*
 * Steps small physics worlds at a fixed rate and checks which contact events come out: enter, stay
 * and exit, for solid contacts and for triggers. A test places bodies, changes them between steps
 * and reads world.events(), which holds the latest step's events only, so it must be read before
 * the next step. The parameterised tests run one scenario over a table of cases, where the entry
 * picks the bodies or the change made and the checks are shared. Boxes are given by half extents,
 * so {1, 1, 1} is 2 units across.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

using namespace physics_test;

namespace {

// 50 steps make one second. The distances and step counts worked out below depend on this value.
constexpr float kDt = 0.02f;

// What happened to one pair on each step.
std::vector<ContactEventType> pairEventsPerStep(PhysicsWorld& world, BodyId a, BodyId b, int steps,
                                                const std::function<void(int)>& beforeStep,
                                                std::vector<int>* perStepCounts = nullptr) {
    // Collects the pair's events in order over the whole run, while perStepCounts gets one number
    // per step, zeros included. The flat list shows the sequence; only the counts can show that a
    // single step reported the pair twice.
    std::vector<ContactEventType> seen;
    for (int i = 0; i < steps; ++i) {
        // Runs ahead of the step, so a position or velocity set for step i already counts in the
        // events of step i.
        beforeStep(i);
        world.step(kDt);
        int n = 0;
        for (const auto& e : world.events()) {
            if (samePair(e, a, b)) {
                seen.push_back(e.type);
                ++n;
            }
        }
        if (perStepCounts) perStepCounts->push_back(n);
    }
    return seen;
}

enum class Mover { Kinematic, Dynamic, Character };

// The name does double duty: it is printed on failure and becomes part of the test's name, so it
// must be unique in its table and hold only letters, digits or underscores.
struct MoverCase {
    const char* name;
    Mover mover;
};

// GoogleTest finds this by argument lookup and prints the case name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.name; }

class PhysicsTriggerByMovingBody : public ::testing::TestWithParam<MoverCase> {};

// A body crossing a trigger: one enter, a stay on every later step inside, one exit.
TEST_P(PhysicsTriggerByMovingBody, EntersStaysOncePerStepAndExits) {
    PhysicsWorld world;
    const BodyId trigger = addBox(world, {0, 0, 0}, {1, 1, 1}, BodyType::Static, true);
    const Vec3 start{-3, 0, 0};
    const float stepLength = 0.1f; // 5 units per second
    BodyId mover;
    std::function<void(int)> drive;
    switch (GetParam().mover) {
    case Mover::Kinematic:
        mover = addSphere(world, start, 0.25f, BodyType::Kinematic);
        // i + 1 makes the first step move the sphere too: it stands at x -2.9 after step 0 and at
        // x 3 after step 59, well clear of the box on the far side.
        drive = [&](int i) { world.setPosition(mover, start + Vec3{stepLength * static_cast<float>(i + 1), 0, 0}); };
        break;
    case Mover::Dynamic:
        mover = addSphere(world, start, 0.25f, BodyType::Dynamic);
        // 0.1 units per 0.02 s step is a speed of 5, so the dynamic body covers the same path as
        // the other two without being driven.
        world.setVelocity(mover, {stepLength / kDt, 0, 0});
        drive = [](int) {};
        break;
    case Mover::Character: {
        CharacterDesc c;
        c.settings.radius = 0.25f;
        c.settings.height = 0.5f;
        c.pose.position = start;
        mover = world.createCharacter(c);
        // The character is moved by a relative displacement, not to an absolute position, so the
        // step index is not needed.
        drive = [&](int) { world.moveCharacter(mover, {stepLength, 0, 0}, kDt); };
        break;
    }
    }

    std::vector<int> perStep;
    const auto seen = pairEventsPerStep(world, trigger, mover, 60, drive, &perStep);

    // Enter, at least one stay and exit make three. The assertion has to be fatal because front()
    // and back() are undefined on an empty vector.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), ContactEventType::TriggerEnter);
    EXPECT_EQ(seen.back(), ContactEventType::TriggerExit);
    // Written as i + 1 < size() to leave out the last event without subtracting from an unsigned
    // size.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i], ContactEventType::TriggerStay) << "event " << i;
    }
    for (std::size_t i = 0; i < perStep.size(); ++i) EXPECT_LE(perStep[i], 1) << "step " << i;
    // The sphere (0.5 across) overlaps the 2-unit box over about 2.5 units of travel: 25 steps.
    EXPECT_NEAR(static_cast<double>(seen.size()), 25.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(PhysicsMovers, PhysicsTriggerByMovingBody,
                         ::testing::Values(MoverCase{"Kinematic", Mover::Kinematic},
                                           MoverCase{"Dynamic", Mover::Dynamic},
                                           MoverCase{"Character", Mover::Character}),
                         [](const auto& info) { return std::string(info.param.name); });

// One row of the rule table: the types of both bodies, whether the first one is a trigger (the
// second is always solid), and whether any event is expected.
struct PairRule {
    const char* name;
    BodyType first;
    BodyType second;
    bool trigger;
    bool reports;
};

void PrintTo(const PairRule& c, std::ostream* os) { *os << c.name; }

class PhysicsPairRule : public ::testing::TestWithParam<PairRule> {};

// A pair reports only when at least one of the two is a kinematic or dynamic body.
TEST_P(PhysicsPairRule, OverlappingPairReportsOnlyWithAMovingBody) {
    const PairRule& rule = GetParam();
    PhysicsWorld world;
    // Without gravity a dynamic box does not fall, so the overlap the boxes start with is what
    // decides the result. They begin 0.5 apart with half extents of 1, which is 1.5 units deep.
    world.setGravity({0, 0, 0});
    const BodyId a = addBox(world, {0, 0, 0}, {1, 1, 1}, rule.first, rule.trigger);
    const BodyId b = addBox(world, {0.5f, 0, 0}, {1, 1, 1}, rule.second, false);
    int reported = 0;
    for (int i = 0; i < 5; ++i) {
        world.step(kDt);
        reported += countAll(world.events(), a, b);
    }
    // The rule is about whether a pair reports, not how often, so any count above zero will do.
    if (rule.reports) {
        EXPECT_GT(reported, 0);
    } else {
        EXPECT_EQ(reported, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PhysicsPairRule,
    ::testing::Values(PairRule{"StaticTriggerStatic", BodyType::Static, BodyType::Static, true, false},
                      PairRule{"StaticSolidStatic", BodyType::Static, BodyType::Static, false, false},
                      PairRule{"StaticTriggerKinematic", BodyType::Static, BodyType::Kinematic, true, true},
                      PairRule{"StaticSolidKinematic", BodyType::Static, BodyType::Kinematic, false, true},
                      PairRule{"KinematicSolidKinematic", BodyType::Kinematic, BodyType::Kinematic, false, true},
                      PairRule{"StaticSolidDynamic", BodyType::Static, BodyType::Dynamic, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsEvents, StaticCollidersNeverReportEvenWhenMovedIntoEachOther) {
    PhysicsWorld world;
    const BodyId trigger = addBox(world, {0, 0, 0}, {1, 1, 1}, BodyType::Static, true);
    const BodyId wall = addBox(world, {10, 0, 0}, {1, 1, 1}, BodyType::Static, false);
    for (int i = 0; i < 20; ++i) {
        // The wall closes in by 0.5 a step. It touches the trigger at x 2 (i 16) and overlaps it
        // at x 1.5, 1 and 0.5, so the last three steps would report if static pairs did.
        world.setPosition(wall, {10.0f - 0.5f * static_cast<float>(i), 0, 0});
        world.step(kDt);
        EXPECT_EQ(countAll(world.events(), trigger, wall), 0) << "step " << i;
    }
}

enum class Ending { DisableMover, DisableTrigger, DestroyMover };

struct EndingCase {
    const char* name;
    Ending ending;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class PhysicsContactEnding : public ::testing::TestWithParam<EndingCase> {};

// Switching a body off (or removing it) inside a trigger ends the contact silently; switching it
// back on there starts a new one.
TEST_P(PhysicsContactEnding, EndsWithoutExitAndReentersWhenBack) {
    PhysicsWorld world;
    const BodyId trigger = addBox(world, {0, 0, 0}, {2, 2, 2}, BodyType::Static, true);
    const BodyId mover = addSphere(world, {0, 0, 0}, 0.5f, BodyType::Dynamic);
    world.step(kDt);
    // The contact must be known to have begun, and then to be ongoing, or the silence checked
    // below would prove nothing.
    ASSERT_EQ(countEvents(world.events(), ContactEventType::TriggerEnter, trigger, mover), 1);
    world.step(kDt);
    ASSERT_EQ(countEvents(world.events(), ContactEventType::TriggerStay, trigger, mover), 1);

    const Ending ending = GetParam().ending;
    if (ending == Ending::DisableMover) world.setEnabled(mover, false);
    if (ending == Ending::DisableTrigger) world.setEnabled(trigger, false);
    if (ending == Ending::DestroyMover) world.destroyBody(mover);
    for (int i = 0; i < 5; ++i) {
        world.step(kDt);
        // Checks the whole list, not just this pair, so neither an exit nor any other event may
        // appear.
        EXPECT_TRUE(world.events().empty()) << "step " << i;
    }
    // A destroyed body cannot be switched back on, so this case ends here.
    if (ending == Ending::DestroyMover) return;

    // Switches on whichever body was switched off. The mover is still inside, yet the next step
    // must report an enter and not a stay.
    world.setEnabled(ending == Ending::DisableMover ? mover : trigger, true);
    world.step(kDt);
    EXPECT_EQ(countEvents(world.events(), ContactEventType::TriggerEnter, trigger, mover), 1);
}

INSTANTIATE_TEST_SUITE_P(PhysicsEndings, PhysicsContactEnding,
                         ::testing::Values(EndingCase{"DisableMover", Ending::DisableMover},
                                           EndingCase{"DisableTrigger", Ending::DisableTrigger},
                                           EndingCase{"DestroyMover", Ending::DestroyMover}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsEvents, FallingBodyEntersOnceWithContactsAndExitsWhenLifted) {
    PhysicsWorld world;
    // The floor's top face lies at y 0: centre -0.5 plus half height 0.5. The ball starts with its
    // lowest point at y 1.5.
    const BodyId floor = addBox(world, {0, -0.5f, 0}, {10, 0.5f, 10});
    const BodyId ball = addSphere(world, {0, 2, 0}, 0.5f, BodyType::Dynamic, true);

    int enters = 0;
    int exits = 0;
    ContactEvent enter;
    // 150 steps are 3 seconds, enough to fall 1.5 units and then lie still for a good while.
    for (int i = 0; i < 150; ++i) {
        world.step(kDt);
        for (const auto& e : world.events()) {
            ASSERT_TRUE(samePair(e, floor, ball));
            if (e.type == ContactEventType::CollisionEnter) {
                ++enters;
                // Copied because world.events() will describe a later step by the time the contact
                // is examined.
                enter = e;
            }
            if (e.type == ContactEventType::CollisionExit) ++exits;
        }
    }
    // Resting on the floor is one contact, not a flicker of enters and exits.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    // Fatal, since contacts[0] is read next.
    ASSERT_GT(enter.contactCount, 0);
    const ContactPoint& cp = enter.contacts[0];
    EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
    EXPECT_NEAR(cp.point.x, 0.0f, 0.05f);
    // The normal points from b towards a.
    const float up = enter.a == ball ? 1.0f : -1.0f;
    // The order of a and b in an event is not fixed here, so the expected sign follows it: with
    // the ball as a the normal points up, with the floor as a it points down.
    EXPECT_NEAR(cp.normal.y, up, 1e-3f);
    // At rest the centre sits one radius above the floor.
    EXPECT_NEAR(world.pose(ball).position.y, 0.5f, 0.02f);

    // At y 5 the ball's lowest point is 4.5 above the floor, so a single step is enough to end the
    // contact.
    world.setPosition(ball, {0, 5, 0});
    world.setVelocity(ball, {0, 0, 0});
    world.step(kDt);
    EXPECT_EQ(countEvents(world.events(), ContactEventType::CollisionExit, floor, ball), 1);
    // An exit carries no contact points, as the bodies no longer touch.
    EXPECT_EQ(world.events()[0].contactCount, 0);
}

TEST(PhysicsEvents, IgnoredPairPassesThroughSilentlyUntilRestored) {
    PhysicsWorld world;
    const BodyId floor = addBox(world, {0, -0.5f, 0}, {10, 0.5f, 10});
    // The ball already reaches 0.1 below the floor's top at the start, so an event would be due on
    // the first step if the pair were not ignored.
    const BodyId ball = addSphere(world, {0, 0.4f, 0}, 0.5f, BodyType::Dynamic, false);
    world.ignoreCollision(floor, ball);
    // Asked with the bodies swapped: an ignored pair has no order.
    EXPECT_TRUE(world.isCollisionIgnored(ball, floor));
    world.setVelocity(ball, {0, -1, 0});
    for (int i = 0; i < 10; ++i) {
        world.step(kDt);
        EXPECT_EQ(countAll(world.events(), floor, ball), 0);
    }
    // 10 steps of 0.02 s at speed 1 lower the ball from 0.4 to 0.2.
    EXPECT_NEAR(world.pose(ball).position.y, 0.2f, 1e-3f); // not stopped by the floor

    // Stopped while still sunk into the floor, so the overlap is there when the pair is restored
    // and the next step has to report it as new.
    world.setVelocity(ball, {0, 0, 0});
    world.ignoreCollision(floor, ball, false);
    world.step(kDt);
    EXPECT_EQ(countEvents(world.events(), ContactEventType::CollisionEnter, floor, ball), 1);
}

TEST(PhysicsEvents, SwitchingTriggerFlagTurnsCollisionIntoTrigger) {
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    const BodyId block = addBox(world, {0, 0, 0}, {1, 1, 1}, BodyType::Static);
    // The mover's bottom face is at y 0.99 against the block's top at 1, a 0.01 overlap that
    // neither a static nor a kinematic body resolves by moving.
    const BodyId mover = addBox(world, {0, 1.49f, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
    world.step(kDt);
    ASSERT_EQ(countEvents(world.events(), ContactEventType::CollisionEnter, block, mover), 1);
    world.setTrigger(block, true);
    world.step(kDt);
    // Both events belong to the same step: the solid contact ends and the trigger contact begins,
    // although nothing moved.
    EXPECT_EQ(countEvents(world.events(), ContactEventType::CollisionExit, block, mover), 1);
    EXPECT_EQ(countEvents(world.events(), ContactEventType::TriggerEnter, block, mover), 1);
}

} // namespace
