/*
 * Drives the animator through controllers given as inline YAML and checks what scripts can
 * observe: parameters, transitions, triggers, fades, events, state callbacks, hand goals and
 * controller replacement. The tests request changes through the animator and step whole frames,
 * because a transition, play or cross-fade takes effect in a step and not in the call. State
 * callbacks report through a shared global list, which the fixture points at its own vector before
 * each test. A table of faulty controllers at the end checks that reading them fails with a
 * message and a place.
 */
#include "AnimatorTestSupport.h"

#include "engine/anim/StateCallback.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;
using anim_testing::AnimatorFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The callbacks are created from the YAML by type name, so a test has no way to hand them a list.
// They write through this pointer instead, which is valid only while an AnimatorTest is running.
std::vector<std::string>* gCalls = nullptr;

// Receives animation events.
class StepReceiver : public Behaviour {
public:
    std::vector<std::string> calls;
    void OnStep(int foot) { calls.push_back("step " + std::to_string(foot)); }
    void OnEnd() { calls.push_back("end"); }
    // The YAML events name their function by these strings. A name not registered on any receiver
    // ends in a "no receiver" message.
    static void describe(TypeBuilder<StepReceiver>& t) {
        t.method("OnStep", &StepReceiver::OnStep).method("OnEnd", &StepReceiver::OnEnd);
    }
};

// Writes its callbacks to gCalls as "<label>.enter" and so on.
class RecordingCallback : public StateCallback {
public:
    std::string label = "?";
    int instance = 0;
    // Counts constructions over the whole test program, so a test that relies on it first sets it
    // back to 0 or compares two readings.
    static inline int made = 0;
    RecordingCallback() : instance(++made) {}
    // Makes the label settable from a callback entry in YAML, which is how two callbacks of the
    // same type are told apart in the list.
    static void describe(TypeBuilder<RecordingCallback>& t) { t.field("label", &RecordingCallback::label); }
    void onStateEnter(Animator&, const AnimatorStateInfo&, int) override { gCalls->push_back(label + ".enter"); }
    void onStateUpdate(Animator&, const AnimatorStateInfo&, int) override { gCalls->push_back(label + ".update"); }
    void onStateExit(Animator&, const AnimatorStateInfo&, int) override { gCalls->push_back(label + ".exit"); }
};

// Replaces its animator's controller as soon as its state starts.
class SwapOnEnter : public StateCallback {
public:
    // Static because the callback is made by the engine. The test sets it before the first step
    // and empties it afterwards.
    static inline std::shared_ptr<const AnimatorController> next;
    static void describe(TypeBuilder<SwapOnEnter>&) {}
    // Runs in the middle of the animator's own step, while the controller being replaced is still
    // in use.
    void onStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.setRuntimeAnimatorController(next); }
};

// Pins the right hand in every pass of the layers that ask for one.
class HandPinner : public Behaviour {
public:
    std::vector<int> layers;
    void onAnimatorIK(int layer) override {
        layers.push_back(layer);
        // The behaviour has to be on the same object as the animator, since the result is used
        // without a null check.
        auto* a = getComponent<Animator>();
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        // Different from the position weight of 1, so that a mix-up of the two weights would show
        // when they are read back.
        a->setIKRotationWeight(AvatarIKGoal::RightHand, 0.5f);
        a->setIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
        a->setIKRotation(AvatarIKGoal::RightHand, Quaternion::euler(0, 90, 0));
    }
};

// Consecutive repeats folded: "A.update" x 30 reads as one entry.
std::vector<std::string> folded(const std::vector<std::string>& calls) {
    // Only neighbours are folded: A, A, B, A becomes A, B, A, so a return to an earlier call stays
    // visible.
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (out.empty() || out.back() != c) out.push_back(c);
    return out;
}

class AnimatorTest : public AnimatorFixture {
protected:
    void SetUp() override {
        AnimatorFixture::SetUp();
        // These three are named in YAML and so need registering. HandPinner is only added from
        // code and is left out.
        TypeRegistry::instance().add<StepReceiver>();
        TypeRegistry::instance().add<RecordingCallback>();
        TypeRegistry::instance().add<SwapOnEnter>();
        // Each test gets a new fixture object, so the list starts empty.
        gCalls = &calls;
    }
    std::vector<std::string> calls;
};

// AnimInt moves between the first two states: 1 leads from Idle to Walk and anything below 1 leads
// back, while 2 moves neither. Jump leaves at exit time 1, the end of its 0.5 s. Hit can be
// entered from any state and has no transition out, so a test that goes there stays there.
const char* const kLocomotion = R"(
parameters:
  - { name: Speed, type: float }
  - { name: AnimInt, type: int, default: 0 }
  - { name: Jump, type: trigger }
  - { name: Hit, type: trigger }
layers:
  - name: Base Layer
    states:
      - name: Idle
        loop: true
        transitions:
          - { to: Walk, conditions: [{ parameter: AnimInt, mode: Equals, threshold: 1 }] }
          - { to: Jump, conditions: [{ parameter: Jump, mode: If }] }
      - name: Walk
        clip: Walk_Forward
        loop: true
        transitions:
          - { to: Idle, conditions: [{ parameter: AnimInt, mode: Less, threshold: 1 }] }
      - name: Jump
        length: 0.5
        transitions:
          - { to: Idle, exitTime: 1 }
      - name: Hit
        length: 0.5
    anyState:
      - { to: Hit, conditions: [{ parameter: Hit, mode: If }] }
)";

TEST_F(AnimatorTest, DampedFloatSettlesOnItsTargetWithoutOvershoot) {
    Animator& a = animated(kLocomotion);
    float previous = 0.0f;
    for (int i = 0; i < 120; ++i) {
        // The time step is passed in, so the damping runs on these calls alone and no frame has to
        // be played. The 120 calls amount to 2 s, ten times the damping time of 0.2 s.
        a.setFloat("Speed", 1.0f, 0.2f, 1.0f / 60.0f);
        const float v = a.getFloat("Speed");
        ASSERT_GE(v, previous) << "frame " << i;
        ASSERT_LE(v, 1.0f) << "frame " << i;
        if (i == 0) {
            EXPECT_GT(v, 0.0f);
        }
        // Six calls have passed by now, 0.1 s or half the damping time. A write that ignored the
        // damping would already be at 1.
        if (i == 5) {
            EXPECT_LT(v, 0.9f) << "a damped write must lag behind";
        }
        previous = v;
    }
    EXPECT_NEAR(a.getFloat("Speed"), 1.0f, 1e-3f);
    // No time passing moves nothing; a zero damping time sets the value at once.
    a.setFloat("Speed", 5.0f, 0.2f, 0.0f);
    EXPECT_NEAR(a.getFloat("Speed"), 1.0f, 1e-3f);
    // The hash stands for the same parameter as the name, as the read by name on the next line
    // shows.
    a.setFloat(Animator::stringToHash("Speed"), -2.0f, 0.0f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), -2.0f);
}

struct EventCase {
    const char* name;
    bool loop;
    // The length of one frame. The cases vary it because an event may fall between two frames or
    // exactly on one.
    float dt;
    int expectedInThreeSeconds;
};

class AnimationEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimationEventTest, EventAtHalfTimeFiresOncePerPass) {
    const EventCase& c = GetParam();
    Animator& a = animated(std::string(R"(
layers:
  - name: Base
    states:
      - name: Run
        length: 1
        loop: )") + (c.loop ? "true" : "false") + R"(
        events: [{ time: 0.5, function: OnStep, int: 3 }]
)");
    auto& receiver = a.sceneObject().addComponent<StepReceiver>();
    // Aims one frame short of 0.45 s. Even if the run is rounded up to a whole frame, the state
    // has not reached the event at 0.5 s.
    run(0.45f - c.dt, c.dt);
    EXPECT_TRUE(receiver.calls.empty());
    // The rest of the 3 s. A looping state passes 0.5, 1.5 and 2.5 s, which makes three events.
    // With frames of 0.25 s the event lies exactly on a frame boundary and must be neither missed
    // nor sent twice, and with 0.3 s it is stepped over between 0.3 and 0.6.
    run(3.0f - (0.45f - c.dt), c.dt);
    EXPECT_EQ(static_cast<int>(receiver.calls.size()), c.expectedInThreeSeconds);
    for (const auto& call : receiver.calls) EXPECT_EQ(call, "step 3");
    EXPECT_FALSE(logged("no receiver"));
}

// The case name becomes part of the test's name, where GoogleTest accepts no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Passes, AnimationEventTest,
                         ::testing::Values(EventCase{"LoopingAt60", true, 1.0f / 60.0f, 3},
                                           EventCase{"LoopingAtFrameBoundaries", true, 0.25f, 3},
                                           EventCase{"LoopingAtLongFrames", true, 0.3f, 3},
                                           EventCase{"OnceWithoutLoop", false, 1.0f / 60.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EventAtTheEndOfALoopFiresEveryPassAndAMissingReceiverIsReportedOnce) {
    Animator& a = animated(R"(
layers:
  - name: Base
    states:
      - name: Reload
        length: 0.5
        loop: true
        events: [{ time: 0.5, function: OnEnd }, { time: 0.25, function: OnNothing }]
)");
    auto& receiver = a.sceneObject().addComponent<StepReceiver>();
    // Long enough for the loop to end at 0.5, 1.0 and 1.5 s. The end of one pass is also the start
    // of the next, so an event there is easily lost or doubled.
    run(1.6f);
    EXPECT_EQ(receiver.calls.size(), 3u);
    // This event comes up at 0.25, 0.75 and 1.25 s, but the missing receiver is logged the first
    // time only. It is also listed after the later event, so the order in the YAML need not follow
    // time.
    EXPECT_EQ(capture->count("'OnNothing' of state 'Reload' has no receiver"), 1);
}

TEST_F(AnimatorTest, IntConditionSelectsTheState) {
    Animator& a = animated(kLocomotion);
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
    a.setInteger("AnimInt", 2); // Equals 1 does not hold
    frames(2);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
    a.setInteger("AnimInt", 1);
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Walk"));
    // A state answers to its bare name and to the name with its layer in front.
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Base Layer.Walk"));
    // The clip name comes from the state's clip key and differs from the state's name.
    EXPECT_EQ(a.getCurrentClipName(0), "Walk_Forward");
    a.setInteger("AnimInt", 0); // Less 1
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    Animator& a = animated(kLocomotion);
    frames(1);
    a.setTrigger("Jump");
    // A trigger reads as true from the moment it is set until a transition uses it or it is reset.
    EXPECT_TRUE(a.getBool("Jump"));
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Jump"));
    EXPECT_FALSE(a.getBool("Jump"));
    // Jump leaves on its exit time only; a trigger nothing tests there stays set until reset.
    a.setTrigger(Animator::stringToHash("Jump"));
    // 0.3 s of the 0.5 s state, so the exit time is not reached. The trigger set again just before
    // has to survive this.
    run(0.3f);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Jump"));
    EXPECT_TRUE(a.getBool("Jump"));
    // Needed before the exit: Idle has a transition on this trigger and would go straight back to
    // Jump. The extra frame at the end confirms that it does not.
    a.resetTrigger("Jump");
    run(0.3f);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsTarget) {
    Animator& a = animated(kLocomotion);
    a.setInteger("AnimInt", 1);
    frames(2);
    ASSERT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Walk"));
    a.setTrigger("Hit");
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Hit"));
    run(0.1f);
    // Hit is already playing, so a second trigger must not set this time back. A restart would
    // show as a value smaller than t.
    const float t = a.getCurrentAnimatorStateInfo(0).normalizedTime;
    a.setTrigger("Hit");
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Hit"));
    EXPECT_GT(a.getCurrentAnimatorStateInfo(0).normalizedTime, t);
    EXPECT_TRUE(a.getBool("Hit")) << "a transition not taken uses no trigger";
}

// Empty and Fire share the Overlay layer, and the layer below has a callback of its own, so its
// calls are filtered out before the order is examined.
TEST_F(AnimatorTest, CrossFadeReportsTheNewStateFromTheNextStepAndEndsTheOldOneAfterTheFade) {
    Animator& a = animated(R"(
layers:
  - name: Base
    states:
      - { name: Idle, length: 1, loop: true, callbacks: [{ type: RecordingCallback, label: Idle }] }
  - name: Overlay
    weight: 1
    states:
      - { name: Empty, length: 1, loop: true, callbacks: [{ type: RecordingCallback, label: Empty }] }
      - { name: Fire, length: 2, callbacks: [{ type: RecordingCallback, label: Fire }] }
)");
    const int overlay = a.getLayerIndex("Overlay");
    ASSERT_EQ(overlay, 1);
    frames(1);
    a.crossFade("Fire", 0.21f, overlay, 0.0f); // 0.42 s: 21% of Fire's 2 s
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(overlay).isName("Empty")) << "a request takes effect in the next step";
    frames(1);
    AnimatorStateInfo info = a.getCurrentAnimatorStateInfo(overlay);
    EXPECT_TRUE(info.isName("Fire"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    // Fire starts at 0 and already moves by one frame in the step that begins the fade: 1/60 s of
    // its 2 s.
    EXPECT_NEAR(info.normalizedTime, (1.0f / 60.0f) / 2.0f, 1e-5f);
    EXPECT_TRUE(a.isInTransition(overlay));
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
    // About 0.367 s into the fade. Measured on Empty's length of 1 s it would have ended at 0.21
    // s, so still being in transition proves that Fire's length counts. The next run goes past
    // 0.42 s.
    run(0.35f);
    EXPECT_TRUE(a.isInTransition(overlay)) << "the fade is measured on the length of the state faded into";
    run(0.1f);
    EXPECT_FALSE(a.isInTransition(overlay));

    std::vector<std::string> overlay_calls;
    for (const auto& c : calls)
        if (c.rfind("Idle", 0) != 0) overlay_calls.push_back(c);
    ASSERT_GE(overlay_calls.size(), 3u);
    // The first frame only enters Empty, without an update. The second one enters Fire before it
    // updates Empty, so during a fade the new state begins while the old one is still active.
    EXPECT_THAT(std::vector<std::string>(overlay_calls.begin(), overlay_calls.begin() + 3),
                ElementsAre("Empty.enter", "Fire.enter", "Empty.update"));
    const auto exitAt = std::find(overlay_calls.begin(), overlay_calls.end(), "Empty.exit");
    ASSERT_NE(exitAt, overlay_calls.end());
    EXPECT_EQ(std::count(overlay_calls.begin(), overlay_calls.end(), "Empty.exit"), 1);
    // The fade of 0.42 s covers 25.2 frames. After 25 of them 0.4167 s have passed and Empty is
    // still updated; the 26th crosses the end and brings the exit instead of an update.
    EXPECT_EQ(std::count(overlay_calls.begin(), exitAt, "Empty.update"), 25) << "the state left updates through its fade";
    // The range starts at the exit itself, so a count of 1 means that no call for Empty comes
    // after it.
    EXPECT_EQ(std::count_if(exitAt, overlay_calls.end(), [](const std::string& c) { return c.rfind("Empty", 0) == 0; }), 1);
    EXPECT_EQ(*(exitAt + 1), "Fire.update");
}

TEST_F(AnimatorTest, PlayStartsAtTheGivenTimeAndTheDefaultTimeKeepsAPlayingState) {
    Animator& a = animated(kLocomotion);
    frames(1);
    a.play("Jump", 0, 0.5f);
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Jump"));
    // The start time is a fraction of the state's length. Jump lasts 0.5 s, so one frame adds
    // (1/60) / 0.5 = 0.0333 to the requested 0.5.
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + (1.0f / 60.0f) / 0.5f, 1e-5f);
    const float t = a.getCurrentAnimatorStateInfo(0).normalizedTime;
    // Without a time the request leaves the state running where it is. Restarting would drop the
    // time to about 0.033, well below t.
    a.play("Jump");
    frames(1);
    EXPECT_GT(a.getCurrentAnimatorStateInfo(0).normalizedTime, t);
    // Unknown names and layers are logged and nothing is thrown. The same missing state is
    // requested twice but reported once.
    a.play("Nowhere");
    a.play("Nowhere");
    a.play("Jump", 7);
    frames(1);
    EXPECT_EQ(capture->count("no state 'Nowhere'"), 1);
    EXPECT_TRUE(logged("layer 7 does not exist"));
}

TEST_F(AnimatorTest, StateCallbacksRunEnterUpdateExitInOrderOnInstancesOfTheirOwn) {
    const char* yaml = R"(
parameters: [{ name: Go, type: bool }]
layers:
  - name: Base
    states:
      - name: A
        loop: true
        callbacks: [{ type: RecordingCallback, label: A }]
        transitions: [{ to: B, conditions: [{ parameter: Go, mode: If }] }]
      - name: B
        loop: true
        callbacks: [{ type: RecordingCallback, label: B }]
)";
    // The counter is static and may still hold the constructions of an earlier test.
    RecordingCallback::made = 0;
    auto c = controller(yaml);
    ASSERT_TRUE(c);
    // Reading the controller may itself create callbacks, so what it made is subtracted. Two
    // animators with one callback for A and one for B then make 4, whereas instances shared
    // through the controller would add none.
    const int madeByAsset = RecordingCallback::made;
    auto& first = world->createObject("One").addComponent<Animator>();
    first.setRuntimeAnimatorController(c);
    auto& second = world->createObject("Two").addComponent<Animator>();
    second.setRuntimeAnimatorController(c);
    EXPECT_EQ(RecordingCallback::made - madeByAsset, 4) << "each animator makes its own callbacks";
    // Both animators write to the same list. With the second one disabled, the order below belongs
    // to the first alone.
    second.setEnabled(false);

    frames(3);
    first.setBool("Go", true);
    frames(2);
    // Without a fade the old state exits before the new one enters, the reverse of the order in a
    // cross-fade.
    EXPECT_THAT(folded(calls), ElementsAre("A.enter", "A.update", "A.exit", "B.enter", "B.update"));
    // The first of the three frames enters A and the other two update it. The frame that leaves A
    // calls its exit without another update, so the count stays at 2.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.update"), 2);
}

TEST_F(AnimatorTest, IkLayerAsksTheObjectsBehavioursAndTheGoalsReadBack) {
    Animator& a = animated(R"(
layers:
  - name: Base
    states: [{ name: Idle, loop: true }]
  - name: Hands
    ik: true
    states: [{ name: Hold, loop: true }]
)");
    auto& pinner = a.sceneObject().addComponent<HandPinner>();
    frames(2);
    // One call in each of the two frames, for layer 1. The base layer does not set ik and is not
    // asked about.
    EXPECT_THAT(pinner.layers, ElementsAre(1, 1));
    EXPECT_EQ(a.getIKPosition(AvatarIKGoal::RightHand), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(a.getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_FLOAT_EQ(a.getIKRotationWeight(AvatarIKGoal::RightHand), 0.5f);
    EXPECT_NEAR(Quaternion::angle(a.getIKRotation(AvatarIKGoal::RightHand), Quaternion::euler(0, 90, 0)), 0.0f, 1e-3f);
    // The pinner never touched this goal, so it still has its weight of 0.
    EXPECT_FLOAT_EQ(a.getIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    pinner.setEnabled(false);
    frames(1);
    EXPECT_EQ(pinner.layers.size(), 2u) << "a disabled behaviour is not asked";
}

TEST_F(AnimatorTest, LayersByNameWeightsAndAReplacedControllerStartsFromItsDefaults) {
    Animator& a = animated(kLocomotion);
    EXPECT_EQ(a.getLayerIndex("Base Layer"), 0);
    EXPECT_EQ(a.getLayerIndex("Missing"), -1);
    // Leaves the old controller with a value of 1 in Walk. The new controller has a parameter of
    // the same name, and its default of 4 must replace that value, not inherit it.
    a.setInteger("AnimInt", 1);
    frames(2);
    a.setRuntimeAnimatorController(controller(R"(
parameters: [{ name: AnimInt, type: int, default: 4 }]
layers:
  - { name: Base, states: [{ name: Sit }] }
  - { name: Arms, weight: 0, states: [{ name: Wave }] }
)"));
    EXPECT_EQ(a.getInteger("AnimInt"), 4);
    EXPECT_FLOAT_EQ(a.getLayerWeight(1), 0.0f);
    // Weights are kept within 0 to 1, so 3 is stored as 1.
    a.setLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(a.getLayerWeight(1), 1.0f);
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Sit"));
    EXPECT_FALSE(a.hasParameter("Speed"));
    // A wrong name or type is logged and the call returns normally. Each of the two mistakes has a
    // message of its own.
    a.setFloat("Speed", 1.0f);
    a.setBool("AnimInt", true);
    EXPECT_TRUE(logged("no parameter 'Speed'"));
    EXPECT_TRUE(logged("parameter 'AnimInt' on '/Avatar' is of type int, not bool"));
}

// The parameter's default and both ends of the curve are 1, so the dip towards 0 in the middle is
// what shows that the curve is writing it.
TEST_F(AnimatorTest, StateCurvesDriveFloatParameters) {
    Animator& a = animated(R"(
parameters: [{ name: Alpha IK Hand Left, type: float, default: 1 }]
layers:
  - name: Base
    states:
      - name: Reload
        length: 1
        curves: { Alpha IK Hand Left: [[0, 1], [0.5, 0], [1, 1]] }
)");
    run(0.25f);
    EXPECT_GT(a.getFloat("Alpha IK Hand Left"), 0.0f);
    EXPECT_LT(a.getFloat("Alpha IK Hand Left"), 1.0f);
    run(0.25f);
    EXPECT_NEAR(a.getFloat("Alpha IK Hand Left"), 0.0f, 1e-4f);
    run(1.0f);
    EXPECT_NEAR(a.getFloat("Alpha IK Hand Left"), 1.0f, 1e-4f) << "past its end a state holds its last value";
}

TEST_F(AnimatorTest, ACallbackReplacingTheControllerTakesEffectAfterTheStep) {
    // Has to be filled before the first frame, because entering First reads it.
    SwapOnEnter::next = controller("layers: [{ name: Base, states: [{ name: Second, loop: true }] }]");
    Animator& a = animated(
        "layers: [{ name: Base, states: [{ name: First, loop: true, callbacks: [{ type: SwapOnEnter }] }] }]");
    frames(1);
    // The new controller is in place once the step that asked for it has ended, and the next step
    // enters its state.
    EXPECT_EQ(a.runtimeAnimatorController(), SwapOnEnter::next);
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Second"));
    // As a static it would otherwise keep the controller alive after the test.
    SwapOnEnter::next.reset();
}

struct BadController {
    const char* name;
    const char* yaml;
    const char* message;
};

// Builds on AnimatorTest for its registrations. StepReceiver has to be a known type for the reader
// to say that it is no callback, and RecordingCallback must be known before a field can be found
// missing on it.
class BadControllerTest : public AnimatorTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllerTest, IsRefusedWithAMessageSayingWhere) {
    std::vector<LoadError> errors;
    auto c = AnimatorControllerReader::fromText(GetParam().yaml, "controllers/Bad.yaml", &errors);
    EXPECT_EQ(c, nullptr);
    ASSERT_FALSE(errors.empty());
    std::string all;
    for (const auto& e : errors) all += e.text() + "\n";
    // The expected message may be in any of the errors, since one mistake can lead to more than
    // one.
    EXPECT_THAT(all, HasSubstr(GetParam().message));
    EXPECT_THAT(all, HasSubstr("controllers/Bad.yaml:"));
}

// Each controller breaks one rule and is otherwise kept as small as it can be. The event at time
// 2, for instance, is refused because its state is only 1 s long, and a transition with neither a
// condition nor an exit time is refused because nothing could ever set it off.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerTest,
    ::testing::Values(
        BadController{"NoLayers", "parameters: []\n", "needs 'layers'"},
        BadController{"UnknownConditionParameter",
                      "layers: [{ name: B, states: [{ name: S, transitions: [{ to: S, conditions: [{ parameter: Nope, "
                      "mode: If }] }] }] }]\n",
                      "no parameter named 'Nope'"},
        BadController{"ModeDoesNotFitType",
                      "parameters: [{ name: F, type: float }]\nlayers: [{ name: B, states: [{ name: S, transitions: [{ "
                      "to: S, conditions: [{ parameter: F, mode: Equals, threshold: 1 }] }] }] }]\n",
                      "parameter 'F' is of type float; its conditions use Greater or Less"},
        BadController{"UnknownDestination",
                      "parameters: [{ name: T, type: trigger }]\nlayers: [{ name: B, states: [{ name: S, transitions: "
                      "[{ to: Elsewhere, conditions: [{ parameter: T, mode: If }] }] }] }]\n",
                      "has no such state"},
        BadController{"TransitionThatCanNeverFire",
                      "layers: [{ name: B, states: [{ name: S }, { name: R, transitions: [{ to: S }] }] }]\n",
                      "neither conditions nor an exit time"},
        BadController{"EventOutsideTheClip",
                      "layers: [{ name: B, states: [{ name: S, length: 1, events: [{ time: 2, function: F }] }] }]\n",
                      "lies outside the clip"},
        BadController{"UnknownCallbackType",
                      "layers: [{ name: B, states: [{ name: S, callbacks: [{ type: NoSuchCallback }] }] }]\n",
                      "unknown state callback type 'NoSuchCallback'"},
        BadController{"ComponentIsNoCallback",
                      "layers: [{ name: B, states: [{ name: S, callbacks: [{ type: StepReceiver }] }] }]\n",
                      "'StepReceiver' is not a state callback"},
        BadController{"UnknownCallbackField",
                      "layers: [{ name: B, states: [{ name: S, callbacks: [{ type: RecordingCallback, lable: x }] }] "
                      "}]\n",
                      "RecordingCallback has no field 'lable'"},
        BadController{"TypoInAStateKey", "layers: [{ name: B, states: [{ name: S, lenght: 2 }] }]\n",
                      "unknown key 'lenght' in a state"},
        BadController{"ZeroLength", "layers: [{ name: B, states: [{ name: S, length: 0 }] }]\n",
                      "needs a length above 0"},
        BadController{"DuplicateState", "layers: [{ name: B, states: [{ name: S }, { name: S }] }]\n",
                      "state 'S' appears twice"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
