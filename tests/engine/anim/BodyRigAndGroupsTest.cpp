/*
 * Checks two parts of the animation system: bending three-part limbs onto goals, and callbacks
 * attached to groups of states. The limb tests first call the solver directly on bare transforms,
 * then go through a whole animator, where a behaviour sets goals in the IK pass and the rig moves
 * its chains to them. The group tests load controllers from YAML text and either step the world
 * and compare an ordered log of calls, or expect the load to fail with a given message.
 */
#include "engine/anim/AnimatorTestSupport.h"

#include "engine/anim/BodyRig.h"
#include "engine/anim/StateCallback.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

using namespace engine;
using anim_testing::AnimatorFixture;
using ::testing::ElementsAre;

namespace {

// The engine creates callbacks from the type name in the YAML, so a test cannot hand them a log
// and they reach it through this global. The recorder writes through it unchecked, so it must be
// set whenever a callback can fire.
std::vector<std::string>* gGroupCalls = nullptr;

// Records the group moments it hears, and the state moments (which a group callback never gets).
class GroupRecorder : public StateCallback {
public:
    std::string label = "?";
    // Makes the label settable from the controller text, so that a callback declared with the
    // label Sitting logs "Sitting.groupEnter".
    static void describe(TypeBuilder<GroupRecorder>& t) { t.field("label", &GroupRecorder::label); }
    void onGroupEnter(Animator&, const AnimatorStateInfo&, int) override { gGroupCalls->push_back(label + ".groupEnter"); }
    void onGroupExit(Animator&, const AnimatorStateInfo&, int) override { gGroupCalls->push_back(label + ".groupExit"); }
    // Recorded only so that a state moment reaching a group callback adds an entry and breaks the
    // exact comparison of the log.
    void onStateEnter(Animator&, const AnimatorStateInfo&, int) override { gGroupCalls->push_back(label + ".enter"); }
};

// Holds the right hand and left foot on goals in the IK pass.
class GoalSetter : public Behaviour {
public:
    Vector3 hand{0.5f, 1.2f, 0.6f};
    Vector3 foot{0.0f, 0.2f, 0.3f};
    // Shared by the position and rotation goals; at 1 the limb is expected to land on its goal
    // completely.
    float weight = 1.0f;
    void onAnimatorIK(int) override {
        // The result is used unchecked, so this behaviour must sit on the same object as the
        // animator.
        auto* a = getComponent<Animator>();
        a->setIKPositionWeight(AvatarIKGoal::RightHand, weight);
        a->setIKPosition(AvatarIKGoal::RightHand, hand);
        a->setIKPositionWeight(AvatarIKGoal::LeftFoot, weight);
        a->setIKPosition(AvatarIKGoal::LeftFoot, foot);
        a->setIKRotationWeight(AvatarIKGoal::LeftFoot, weight);
        // Only the foot gets a rotation goal; the hand is held by position alone.
        a->setIKRotation(AvatarIKGoal::LeftFoot, Quaternion::euler(0, 90, 0));
    }
};

class BodyRigAndGroupsTest : public AnimatorFixture {
protected:
    void SetUp() override {
        AnimatorFixture::SetUp();
        // The type must be known by name before a test loads a controller that mentions it.
        TypeRegistry::instance().add<GroupRecorder>();
        gGroupCalls = &calls;
    }
    void TearDown() override {
        // Cleared before the base class tears down, so the pointer does not outlive the log it
        // points to.
        gGroupCalls = nullptr;
        AnimatorFixture::TearDown();
    }
    // A chain of three rigid parts hanging down from `at`: bones of 0.5 and 0.5.
    LimbChain chain(Transform& body, const std::string& name, Vector3 at) {
        SceneObject& upper = world->createObject(name + "Upper");
        upper.transform().setParent(&body);
        upper.transform().setLocalPosition(at);
        SceneObject& middle = world->createObject(name + "Middle");
        middle.transform().setParent(&upper.transform());
        // The tiny z offset keeps the three parts from lying exactly in line, which gives the limb
        // a slight bend to start from.
        middle.transform().setLocalPosition({0, -0.5f, 0.0001f});
        SceneObject& end = world->createObject(name + "End");
        end.transform().setParent(&middle.transform());
        end.transform().setLocalPosition({0, -0.5f, 0});
        LimbChain c;
        c.upper = &upper.transform();
        c.middle = &middle.transform();
        c.end = &end.transform();
        return c;
    }
    std::vector<std::string> calls;
};

struct SolveCase {
    const char* name;
    Vector3 goal;
    // Zero means the end must land on the goal itself; any other value is the expected distance
    // from the upper part to the end.
    float reach; // where the end should be: at the goal, or as far toward it as the limb goes
};

TEST_F(BodyRigAndGroupsTest, ATwoBoneSolveReachesGoalsInReachAndPointsAtTheOthers) {
    // With the body at (0, 1, 0) and bones of 0.5 each, the limb spans about 1. The goal of "bent"
    // is 0.64 away, "straightDown" 0.9 and "aside" 0.73, all within reach. "outOfReach" is 3 away,
    // so its end should stop 1 along the way.
    const SolveCase cases[] = {{"bent", {0.3f, 0.6f, 0.4f}, 0.0f},
                               {"straightDown", {0, 0.1f, 0}, 0.0f},
                               {"aside", {0.7f, 1.0f, 0.2f}, 0.0f},
                               {"outOfReach", {3, 1, 0}, 1.0f}};
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& body = world->createObject(std::string("Body") + c.name);
        body.transform().setPosition({0, 1, 0});
        LimbChain limb = chain(body.transform(), c.name, {});
        // Both lengths are measured before the solve, as the chain's small offset makes the upper
        // bone very slightly longer than 0.5.
        const float upperLength = (limb.middle->position() - limb.upper->position()).magnitude();
        const float lowerLength = (limb.end->position() - limb.middle->position()).magnitude();
        solveTwoBone(*limb.upper, *limb.middle, *limb.end, c.goal);
        // Rigid parts: the bones keep their lengths.
        EXPECT_NEAR((limb.middle->position() - limb.upper->position()).magnitude(), upperLength, 1e-4f);
        EXPECT_NEAR((limb.end->position() - limb.middle->position()).magnitude(), lowerLength, 1e-4f);
        if (c.reach == 0.0f) {
            EXPECT_NEAR((limb.end->position() - c.goal).magnitude(), 0.0f, 2e-3f);
        } else {
            const Vector3 toGoal = (c.goal - limb.upper->position()).normalized();
            const Vector3 toEnd = (limb.end->position() - limb.upper->position()).normalized();
            // A dot product above 0.999 allows the limb to be off the goal's direction by about
            // 2.5 degrees.
            EXPECT_GT(Vector3::dot(toGoal, toEnd), 0.999f);
            EXPECT_NEAR((limb.end->position() - limb.upper->position()).magnitude(), c.reach, 1e-3f);
        }
    }
}

TEST_F(BodyRigAndGroupsTest, AHintTurnsTheBendTowardItselfWithTheEndKeptOnTheGoal) {
    SceneObject& body = world->createObject("Body");
    LimbChain limb = chain(body.transform(), "Leg", {0, 1, 0});
    const Vector3 goal{0, 0.3f, 0.1f};
    const Vector3 knee{0, 0.6f, 2.0f}; // the knee points forward
    solveTwoBone(*limb.upper, *limb.middle, *limb.end, goal, &knee);
    EXPECT_NEAR((limb.end->position() - goal).magnitude(), 0.0f, 2e-3f);
    // The goal is 0.71 from the hip, so the knee sits 0.35 to one side of the line between them.
    // Bent toward the hint its z is about 0.4, bent away about -0.3, so 0.2 tells the two apart.
    EXPECT_GT(limb.middle->position().z, 0.2f);
}

// The goals set in onAnimatorIK move the mapped limbs after the IK pass; an unweighted goal
// leaves its limb as animated, and the foot turns to its goal's rotation.
TEST_F(BodyRigAndGroupsTest, TheRigMovesTheLimbsOfItsGoalsAfterTheIkPass) {
    Animator& a = animated(R"(
layers:
  - name: Base
    ik: true
    states: [{ name: Idle, loop: true }]
)");
    Transform& body = a.transform();
    auto& rig = a.sceneObject().addComponent<BodyRig>();
    rig.rightHand = chain(body, "Arm", {0.3f, 1.5f, 0});
    rig.leftFoot = chain(body, "Leg", {-0.1f, 1.0f, 0});
    rig.leftHand = chain(body, "Idle", {-0.3f, 1.5f, 0});
    rig.awake(); // the chains were given after creation: check them again
    auto& setter = a.sceneObject().addComponent<GoalSetter>();
    // Taken before any frame runs. This limb gets no goal, so the later comparison is exact rather
    // than within a tolerance.
    const Vector3 idleHandAt = rig.leftHand.end->position();
    frames(2);
    EXPECT_NEAR((rig.rightHand.end->position() - setter.hand).magnitude(), 0.0f, 2e-3f);
    EXPECT_NEAR((rig.leftFoot.end->position() - setter.foot).magnitude(), 0.0f, 2e-3f);
    EXPECT_NEAR(rig.leftFoot.end->eulerAngles().y, 90.0f, 0.5f);
    EXPECT_EQ(rig.leftHand.end->position(), idleHandAt);
}

TEST_F(BodyRigAndGroupsTest, AChainThatIsNotThreeTransformsInARowIsReportedAndLeftAlone) {
    Animator& a = animated("layers: [{ name: Base, ik: true, states: [{ name: Idle, loop: true }] }]\n");
    auto& rig = a.sceneObject().addComponent<BodyRig>();
    LimbChain arm = chain(a.transform(), "Arm", {0.3f, 1.5f, 0});
    // After the swap, `arm.middle` is the lowest transform of the hierarchy and `arm.end` is its
    // parent.
    std::swap(arm.middle, arm.end); // the end above the middle
    rig.rightHand = arm;
    rig.leftFoot.upper = arm.upper; // only one part
    rig.awake();
    EXPECT_TRUE(logged("limb rightHand has its end transform outside its middle one"));
    EXPECT_TRUE(logged("limb leftFoot needs all three of upper, middle and end"));
    // Gives both rejected limbs goals at full weight, so a rig that still used them would move
    // them.
    a.sceneObject().addComponent<GoalSetter>();
    // As this is the lowest transform, a turn of either part above it would show up here.
    const Vector3 before = arm.middle->position();
    frames(2);
    EXPECT_EQ(arm.middle->position(), before);
}

// Entering the group from outside says so once; moves between its states say nothing; leaving
// for a state outside says so; the group's callbacks get no state moments.
TEST_F(BodyRigAndGroupsTest, AGroupsCallbacksHearOnlyTheLayerMovingIntoAndOutOfIt) {
    Animator& a = animated(R"(
parameters: [{ name: Pose, type: int }]
layers:
  - name: Base
    states:
      - name: Stand
        loop: true
        transitions: [{ to: SitA, conditions: [{ parameter: Pose, mode: Equals, threshold: 1 }] }]
      - name: SitA
        loop: true
        transitions: [{ to: SitB, conditions: [{ parameter: Pose, mode: Equals, threshold: 2 }] }]
      - name: SitB
        loop: true
        transitions: [{ to: Stand, conditions: [{ parameter: Pose, mode: Equals, threshold: 0 }] }]
    groups:
      - name: Sitting
        states: [SitA, SitB]
        callbacks: [{ type: GroupRecorder, label: Sitting }]
)");
    frames(2);
    // The layer starts in Stand, which is outside the group, so nothing may be logged yet.
    EXPECT_TRUE(calls.empty());
    // Each value satisfies the one transition out of the current state, so the layer goes Stand,
    // SitA, SitB, Stand and SitA again. Only the first, third and fourth of these moves cross the
    // group's border.
    a.setInteger("Pose", 1);
    frames(2);
    a.setInteger("Pose", 2);
    frames(2);
    a.setInteger("Pose", 0);
    frames(2);
    a.setInteger("Pose", 1);
    frames(2);
    EXPECT_THAT(calls, ElementsAre("Sitting.groupEnter", "Sitting.groupExit", "Sitting.groupEnter"));
}

struct BadGroup {
    const char* name;
    // A YAML fragment placed after the "groups:" key of a layer that has the states A and B.
    const char* groups;
    const char* message;
};

TEST_F(BodyRigAndGroupsTest, BadGroupsAreRefusedAtLoadWithWhatWasExpected) {
    const BadGroup cases[] = {
        {"unknownState", "[{ name: G, states: [Nowhere] }]", "'Nowhere' is not a state of layer 'Base'"},
        {"twoGroups", "[{ name: G, states: [A] }, { name: H, states: [A] }]", "state 'A' is already in group 'G'"},
        {"sameName", "[{ name: G, states: [A] }, { name: G, states: [B] }]", "group 'G' is declared twice"},
        {"noStates", "[{ name: G, states: [] }]", "needs 'states'"},
        {"notACallback", "[{ name: G, states: [A], callbacks: [{ type: Animator }] }]", "is not a state callback"},
    };
    for (const BadGroup& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string yaml = std::string("layers:\n  - name: Base\n    states: [{ name: A }, { name: B }]\n    groups: ") +
                                 c.groups + "\n";
        std::vector<LoadError> errors;
        // Calls the reader directly, because the fixture's own helper turns each load error into a
        // test failure.
        auto controller = AnimatorControllerReader::fromText(yaml, "groups.yaml", &errors);
        EXPECT_FALSE(controller);
        // Must stop the test here when the list is empty, since front() on an empty vector is
        // undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_THAT(errors.front().text(), ::testing::HasSubstr(c.message));
        EXPECT_THAT(errors.front().text(), ::testing::HasSubstr("groups.yaml:"));
    }
}

} // namespace
