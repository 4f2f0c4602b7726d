/*
 * Drives a player avatar, a villager and a few small rigs through scenes written as text, then
 * checks animator parameters, layer weights, hand and foot goals and footprint colours after a set
 * number of frames. The sequence tests rest on one loop: a component writes the integer "AnimInt",
 * the controller enters the state that waits for that number, and the callback on leaving the
 * state makes the component write the next one. The fixture opens the avatar scene before each
 * test and keeps pointers into it. The tests on random variants, goals and footprints open a scene
 * of their own.
 */
#include "game/app/AppTestFixture.h"

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Material.h"
#include "game/avatar/AnimationSequenceDefiner.h"
#include "game/avatar/AvatarWeightHandler.h"
#include "game/avatar/FootstepsManager.h"
#include "game/avatar/IkHandler.h"
#include "game/avatar/MyAnimatorController.h"
#include "game/avatar/PlayerAnimationAndPositionHandler.h"

#include <set>

using engine::Animator;
using engine::AvatarIKGoal;
using game::Animation_Type;
using game::PlayerAnimationAndPositionHandler;

namespace {

// Idle leads to A, B or C by "AnimInt" 5, 6, 7; each plays half a second and goes back, its exit
// moving the sequence on. "Mood" picks a variant when the Sitting group is entered.
constexpr const char* avatarController = R"(
parameters:
  - { name: AnimInt, type: int }
  - { name: IsSitting, type: bool }
  - { name: CanExit, type: bool, default: true }
  - { name: canExit, type: bool }
  - { name: Mood, type: int }
  - { name: Wave, type: trigger }
layers:
  - name: Base
    ik: true
    states:
      - name: Idle
        loop: true
        transitions:
          - { to: A, conditions: [{ parameter: AnimInt, mode: Equals, threshold: 5 }], duration: 0 }
          - { to: B, conditions: [{ parameter: AnimInt, mode: Equals, threshold: 6 }], duration: 0 }
          - { to: C, conditions: [{ parameter: AnimInt, mode: Equals, threshold: 7 }], duration: 0 }
          - { to: Sit, conditions: [{ parameter: IsSitting, mode: If }], duration: 0 }
          - { to: Walk, conditions: [{ parameter: AnimInt, mode: Equals, threshold: 1 }], duration: 0 }
      - name: A
        length: 0.5
        callbacks: [{ type: OnStateExitOfAnimation }]
        transitions: [{ to: Idle, exitTime: 1, duration: 0 }]
      - name: B
        length: 0.5
        callbacks: [{ type: OnStateExitOfAnimation }]
        transitions: [{ to: Idle, exitTime: 1, duration: 0 }]
      - name: C
        length: 0.5
        callbacks: [{ type: OnStateExitOfAnimation }]
        transitions: [{ to: Idle, exitTime: 1, duration: 0 }]
      - name: Walk
        loop: true
        callbacks: [{ type: OnStateExitOfAnimation, animation_Type: Walking }]
        transitions: [{ to: Idle, conditions: [{ parameter: CanExit, mode: If }], duration: 0 }]
      - name: Sit
        loop: true
        transitions: [{ to: Idle, conditions: [{ parameter: IsSitting, mode: IfNot }], duration: 0 }]
  - name: Upper
    weight: 0
    states: [{ name: Hold, loop: true }]
  - name: Arms
    weight: 0
    states: [{ name: Carry, loop: true }]
  - name: Head
    weight: 0
    states: [{ name: Look, loop: true }]
)";

// Avatar and Villager run the same controller, and both start inactive, so each test decides when
// they wake. Indices into playerPositionHandler choose a place: 0 is Bench, 1 is Door and 2 is
// Marked, the only one that carries an AnimationDefiner. Of the three authored steps only the
// first has an event, which shows Reached.
constexpr const char* avatarScene = R"(
objects:
  - name: Managers
    components:
      - { type: Timer, TimerText: /Canvas/TimerText }
      - { type: UIToggleHandler, joyStick: /Canvas/Joystick, miniMap: /Canvas/MiniMap, touchCanvas: /Canvas/Touch }
      - { type: GameManager, CurrentPlayer: /Rig, levelInfo: [{ playerPosition: /Rig, levelTimeInMinutes: 10, parentLevelObject: /Level, Players: Shooter }] }
      - type: PlayerAnimationAndPositionHandler
        animPlayer: /Avatar
        playerPositionHandler: [{ transform: /Bench }, { transform: /Door }, { transform: /Marked }]
        playerAnimations:
          - positionIndex: 0
            animationTypes:
              - { animation_Type: None, onReachIndexEvent: [{ target: /Reached, call: SceneObject.setActive, arg: true }] }
              - { animation_Type: None }
              - { animation_Type: None }
  - name: Rig
  - name: Level
  - name: Reached
    active: false
  - name: Avatar
    tag: Player
    active: false
    components:
      - { type: Animator, runtimeAnimatorController: controllers/Avatar.yaml }
      - { type: AvatarWeightHandler, anim: /Avatar }
      - { type: MyAnimatorController, booleanParameters: [IsSitting, CanExit], triggerParameters: [Wave] }
  - name: Villager
    active: false
    components:
      - { type: Animator, runtimeAnimatorController: controllers/Avatar.yaml }
      - type: AnimationSequenceDefiner
        timeToStartAnim: 1
        animationTypes: [{ canExit: false, animation_Type: Walking }, { canExit: true, animation_Type: None }]
  - { name: Bench, transform: { position: [4, 0, 2], rotation: [0, 90, 0] } }
  - { name: Door, transform: { position: [0, 0, 9] } }
  - name: Marked
    transform: { position: [1, 0, 1] }
    components: [{ type: AnimationDefiner, canExit: false, isSitting: true, animation_Type: Walking }]
  - name: Canvas
    children:
      - { name: TimerText, components: [{ type: Text }] }
      - name: Joystick
      - name: MiniMap
      - name: Touch
)";

// The two pointers are borrowed from the Avatars scene and own nothing. A test that opens another
// scene has to look up its own objects there instead of going through them.
class AvatarSequencingTest : public testing_support::AppTestFixture {
protected:
    // The controller is written before the scene is opened because the scene refers to it by path.
    // If the handler is missing, the fatal assertion ends the set-up and the test body is not run,
    // so no test meets a null handler.
    void SetUp() override {
        AppTestFixture::SetUp();
        write("controllers/Avatar.yaml", avatarController);
        openScene("Avatars", avatarScene);
        handler = PlayerAnimationAndPositionHandler::Instance.get();
        ASSERT_NE(handler, nullptr);
        avatar = at("/Avatar").getComponent<Animator>();
    }
    // Replaces the types of the sequence at index 0. Resizing keeps the elements already there, so
    // the first step still carries its authored event, which a freshly built list would lose.
    void steps(std::initializer_list<int> types) {
        auto& s = handler->playerAnimations[0].animationTypes;
        s.resize(types.size());
        std::size_t i = 0;
        for (int t : types) s[i++].animation_Type = static_cast<Animation_Type>(t);
    }
    // Turns seconds into frames of 0.05 s. The added 0.5 rounds to the nearest frame, since the
    // cast alone would cut 11.999 down to 11: run(0.6) gives 12 frames and run(0.9) gives 18.
    void run(double s) { frames(static_cast<int>(s / 0.05 + 0.5), 0.05f); }
    PlayerAnimationAndPositionHandler* handler = nullptr;
    Animator* avatar = nullptr;
};

// Three steps of types 5, 6, 7: one more at each exit of a state carrying the callback, then 0.
TEST_F(AvatarSequencingTest, APlayerSequenceAdvancesAtEachStateExitAndEndsWithZero) {
    steps({5, 6, 7});
    // Starting sequence 0 swaps the Rig for the Avatar, hides the interface, raises the first
    // step's event and writes the first number, all before a single frame has passed.
    handler->startAnimation(0);
    EXPECT_TRUE(at("/Avatar").activeSelf());
    EXPECT_FALSE(at("/Rig").activeSelf());
    EXPECT_FALSE(at("/Canvas/MiniMap").activeSelf()) << "the interface is hidden";
    EXPECT_TRUE(at("/Reached").activeSelf()) << "the first step's event";
    // Sequence 0 has positionIndex 0, which is Bench: x = 4, turned 90 degrees about y.
    EXPECT_NEAR(at("/Avatar").transform().position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(at("/Avatar").transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(avatar->getInteger("AnimInt"), 5);
    EXPECT_TRUE(handler->isAnimStarted);
    std::vector<int> seen{5};
    // Only changes of the number are recorded, so the frame in which a step happens does not
    // matter. Three states of half a second need about 1.5 s, and the bound of 80 frames (4 s)
    // ends the loop if the sequence gets stuck.
    for (int i = 0; i < 80 && seen.size() < 4; ++i) {
        frames(1, 0.05f);
        if (avatar->getInteger("AnimInt") != seen.back()) seen.push_back(avatar->getInteger("AnimInt"));
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 7, 0}));
    EXPECT_FALSE(handler->isAnimStarted);
    // Control goes back through authored events.
    handler->setOriginalPlayerPos(1);
    EXPECT_TRUE(at("/Rig").activeSelf());
    EXPECT_FALSE(at("/Avatar").activeSelf());
    // Index 1 is Door, so the Rig comes back at z = 9 and not at the bench where the avatar was.
    EXPECT_NEAR(at("/Rig").transform().position().z, 9.0f, 1e-5f);
}

TEST_F(AvatarSequencingTest, AStateExitWhileNoSequenceRunsSetsZero) {
    handler->setPlayerPosition(0);
    // The number is set directly, without startAnimation, so B plays while no sequence is running.
    // The 2 + 12 frames that follow last 0.7 s, enough for its half second to end and its exit
    // callback to answer with 0. Were the 6 left in place, Idle would lead straight back to B.
    handler->setPlayerInteger(6);
    frames(2, 0.05f);
    run(0.6);
    EXPECT_EQ(avatar->getInteger("AnimInt"), 0);
}

TEST_F(AvatarSequencingTest, APointWithAnAnimationDefinerSetsTheAvatarsParameters) {
    // Marked's AnimationDefiner supplies all three values: canExit false, isSitting true and the
    // type Walking, which arrives in "AnimInt" as 1.
    handler->setPlayerPosition(2);
    EXPECT_FALSE(avatar->getBool("CanExit"));
    EXPECT_TRUE(avatar->getBool("IsSitting"));
    EXPECT_EQ(avatar->getInteger("AnimInt"), 1);
    // The reset goes back to the resting values, with "CanExit" true. That matters for Walk, whose
    // only way back to Idle is that parameter.
    handler->resetAnimator();
    EXPECT_TRUE(avatar->getBool("CanExit"));
    EXPECT_FALSE(avatar->getBool("IsSitting"));
    EXPECT_EQ(avatar->getInteger("AnimInt"), 0);
}

// A non-player avatar: its first step a second after it is enabled; its state with the callback
// may be left once "AnimInt" has moved on.
TEST_F(AvatarSequencingTest, ANonPlayerAvatarStartsLateAndItsStateMayBeLeftOnceTheIntegerMovesOn) {
    at("/Villager").setActive(true);
    auto& villager = *at("/Villager").getComponent<game::AnimationSequenceDefiner>();
    Animator& a = *at("/Villager").getComponent<Animator>();
    // "CanExit" and "canExit" are two separate parameters that differ in case alone. Walk's
    // transition reads the first, which is true by default and would let the state go at once. The
    // second follows the canExit value of the villager's current step.
    a.setBool("CanExit", false); // this villager's controller starts held
    // Eighteen frames reach 0.9 s, just short of the authored start time of 1 s. The four frames
    // after the check reach 1.1 s, so the first step falls between the two.
    run(0.9);
    EXPECT_FALSE(villager.isAnimStarted);
    run(0.2);
    EXPECT_TRUE(villager.isAnimStarted);
    EXPECT_EQ(a.getInteger("AnimInt"), 1);
    EXPECT_FALSE(a.getBool("canExit"));
    // Walking: the state keeps "CanExit" false while "AnimInt" is its own animation ...
    frames(3, 0.05f);
    // Three frames are enough for Idle to see the 1 and enter Walk, whose callback then holds the
    // parameter down.
    EXPECT_FALSE(a.getBool("CanExit"));
    // ... and lets go once an authored event has moved it on.
    villager.setInteger(0);
    frames(1, 0.05f);
    EXPECT_TRUE(a.getBool("CanExit"));
    // The sequence has two steps. This call takes the second, None, which returns 0 and brings
    // canExit true, and the sequence still counts as started. Only the next call, which finds no
    // step left, ends it; that call also returns 0, so the return value alone can't tell the two
    // apart.
    EXPECT_EQ(villager.getNextAnim(), 0); // the second step, type None
    EXPECT_TRUE(a.getBool("canExit"));
    EXPECT_TRUE(villager.isAnimStarted);
    EXPECT_EQ(villager.getNextAnim(), 0); // past the end
    EXPECT_FALSE(villager.isAnimStarted);
}

TEST_F(AvatarSequencingTest, LayerWeightsSwitchOneAtATimeAndParametersGoByIndex) {
    handler->setPlayerPosition(0);
    auto& weights = *at("/Avatar").getComponent<game::AvatarWeightHandler>();
    // Layers count from 0 in the order of the controller: Base, Upper, Arms, Head. Index 2 is
    // therefore Arms and 3 is Head, and choosing Head has to bring Arms back to 0.
    weights.setWeight(2);
    weights.setWeight(3);
    EXPECT_EQ(avatar->getLayerWeight(2), 0.0f);
    EXPECT_EQ(avatar->getLayerWeight(3), 1.0f);
    // Takes no index: it lowers the layer chosen last, here 3.
    weights.ReverseWeight();
    EXPECT_EQ(avatar->getLayerWeight(3), 0.0f);
    frames(1);
    auto& params = *at("/Avatar").getComponent<game::MyAnimatorController>();
    // The index points into the component's own authored lists and not into the controller's
    // parameters. In booleanParameters 0 is IsSitting and 1 is CanExit, while triggerParameters
    // holds Wave alone, so trigger 1 is out of range.
    params.turnOnBoolean(0);
    EXPECT_TRUE(avatar->getBool("IsSitting"));
    params.toggleBoolean(0);
    EXPECT_FALSE(avatar->getBool("IsSitting"));
    params.turnOffBoolean(1);
    EXPECT_FALSE(avatar->getBool("CanExit"));
    EXPECT_THROW(params.setTrigger(1), std::out_of_range);
}

// Entering the Sitting group picks a variant 1..3; moving inside the group picks none.
TEST_F(AvatarSequencingTest, RandomBehaviourPicksOneToRangeWhenItsGroupIsEntered) {
    // Stand lies outside the group, and SitA and SitB lie inside it. Setting "Sit" to 1, 2 and 0
    // therefore enters the group, moves within it and leaves it again.
    write("controllers/Moods.yaml", R"(
parameters: [{ name: Sit, type: int }, { name: Mood, type: int }]
layers:
  - name: Base
    states:
      - { name: Stand, loop: true, transitions: [{ to: SitA, conditions: [{ parameter: Sit, mode: Equals, threshold: 1 }], duration: 0 }] }
      - { name: SitA, loop: true, transitions: [{ to: SitB, conditions: [{ parameter: Sit, mode: Equals, threshold: 2 }], duration: 0 }] }
      - { name: SitB, loop: true, transitions: [{ to: Stand, conditions: [{ parameter: Sit, mode: Equals, threshold: 0 }], duration: 0 }] }
    groups: [{ name: Sitting, states: [SitA, SitB], callbacks: [{ type: RandomBehaviour, parameter: Mood, range: 3 }] }]
)");
    openScene("Moods", "objects:\n  - name: Sitter\n    components: [{ type: Animator, runtimeAnimatorController: controllers/Moods.yaml }]\n");
    Animator& a = *at("/Sitter").getComponent<Animator>();
    std::set<int> seen;
    // The picks are random, so many rounds are needed to see every variant. If the three are
    // equally likely, the chance that 60 rounds miss a given one is (2/3)^60, about 3 in 10^11.
    for (int round = 0; round < 60; ++round) {
        // Starting from 0 shows up a missing pick: the 0 would land in the set and break the
        // comparison at the end.
        a.setInteger("Mood", 0);
        a.setInteger("Sit", 1);
        frames(2);
        const int mood = a.getInteger("Mood");
        seen.insert(mood);
        // -1 is a value no pick can give, so any pick made by the move from SitA to SitB would
        // overwrite it and be noticed.
        a.setInteger("Mood", -1);
        a.setInteger("Sit", 2);
        frames(2);
        EXPECT_EQ(a.getInteger("Mood"), -1) << "a move inside the group picks nothing";
        // Going back to Stand leaves the group, which makes the next round a fresh entry.
        a.setInteger("Sit", 0);
        frames(2);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

// --- hand and foot goals, footprints ---

TEST_F(AvatarSequencingTest, TheIkHandlerPinsTheChosenSetsAndLetsGo) {
    // The hands have one set and the feet have two: index 0 is the pedals and index 1 the floor.
    // Wheel, Pedals and Floor have no transform of their own, so the children's positions are also
    // their world positions and can be compared directly.
    openScene("Pins", R"(
objects:
  - name: Driver
    components:
      - { type: Animator, runtimeAnimatorController: controllers/Avatar.yaml }
      - type: IkHandler
        isApplyIkOnStart: true
        handsTransforms: [{ rightHand: /Wheel/R, leftHand: /Wheel/L }]
        footTransforms: [{ rightFoot: /Pedals/Gas, leftFoot: /Pedals/Brake }, { rightFoot: /Floor/R, leftFoot: /Floor/L }]
  - name: Wheel
    children: [{ name: R, transform: { position: [0.3, 1.2, 0.5] } }, { name: L, transform: { position: [-0.3, 1.2, 0.5] } }]
  - name: Pedals
    children: [{ name: Gas, transform: { position: [0.2, 0.1, 0.8] } }, { name: Brake, transform: { position: [-0.2, 0.1, 0.8] } }]
  - name: Floor
    children: [{ name: R, transform: { position: [0.2, 0, 0.4] } }, { name: L, transform: { position: [-0.2, 0, 0.4] } }]
)");
    Animator& a = *at("/Driver").getComponent<Animator>();
    auto& ik = *at("/Driver").getComponent<game::IkHandler>();
    frames(2);
    EXPECT_EQ(a.getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(a.getIKPosition(AvatarIKGoal::LeftHand), engine::Vector3(-0.3f, 1.2f, 0.5f));
    // Applying the goals at the start covers the hands only; the feet stay free until a set is
    // chosen for them.
    EXPECT_EQ(a.getIKPositionWeight(AvatarIKGoal::RightFoot), 0.0f);
    // Index 1 chooses the floor set, so the left foot goes to (-0.2, 0, 0.4) and not to the brake
    // at (-0.2, 0.1, 0.8).
    ik.setFeetTransform(1);
    frames(1);
    EXPECT_EQ(a.getIKPosition(AvatarIKGoal::LeftFoot), engine::Vector3(-0.2f, 0, 0.4f));
    EXPECT_EQ(a.getIKRotationWeight(AvatarIKGoal::LeftFoot), 1.0f);
    EXPECT_EQ(a.getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f) << "the hands stay";
    at("/Wheel/R").transform().setPosition({0.4f, 1.3f, 0.5f}); // a moving target carries the hand along
    // Position and rotation have separate weights, and both must drop to 0 on both hands; a
    // rotation weight left at 1 would keep the wrist turned toward its target.
    ik.setHandsIK(false);
    frames(1);
    for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand}) {
        EXPECT_EQ(a.getIKPositionWeight(g), 0.0f);
        EXPECT_EQ(a.getIKRotationWeight(g), 0.0f);
    }
}

TEST_F(AvatarSequencingTest, FiveFootprintsBlinkInPairsWithTheOddOneGoingWithTheFirsts) {
    openScene("Trail", R"(
objects:
  - name: Trail
    components: [{ type: FootstepsManager }]
    children:
      - { name: F1, components: [{ type: SpriteRenderer }] }
      - { name: F2, components: [{ type: SpriteRenderer }] }
      - { name: F3, components: [{ type: SpriteRenderer }] }
      - { name: F4, components: [{ type: SpriteRenderer }] }
      - { name: F5, components: [{ type: SpriteRenderer }] }
)");
    // Gives one letter for each print in order: "R" when the green part of its colour is 0, "y"
    // otherwise. Five prints make a string in which the pairs and the odd fifth can be read at
    // once.
    auto reds = [&] {
        std::string out;
        for (const char* f : {"F1", "F2", "F3", "F4", "F5"})
            out += at(std::string("/Trail/") + f).getComponent<engine::SpriteRenderer>()->material().color().g == 0.0f ? "R" : "y";
        return out;
    };
    EXPECT_EQ(reds(), "RyRyR");
    // Twenty frames make one second, the time between two swaps. F5 has no partner and changes
    // together with F1 and F3.
    run(1.0);
    EXPECT_EQ(reds(), "yRyRy");
    run(1.0);
    EXPECT_EQ(reds(), "RyRyR");
    // While the trail is inactive the colours stay as they were, although a second passes in which
    // an active trail would have swapped.
    at("/Trail").setActive(false);
    run(1.0);
    EXPECT_EQ(reds(), "RyRyR");
    run(0.5);
    at("/Trail").setActive(true);
    EXPECT_EQ(reds(), "RyRyR") << "starts again with the firsts";
}

} // namespace
