/*
 * Runs props of the game world for a measured time and compares where they end up with figures
 * worked out by hand: a train, spinners, a spring, a wandering prop, a pressable button, a jeep
 * wash and a follower. Each test writes its scene as text, opens it, advances it with run and then
 * reads transforms and component fields. The jeep wash has a fixture of its own, since its tests
 * share one scene and three materials. Frame lengths vary from test to test, as the results depend
 * on how seconds divide into frames.
 */
#include "game/app/AppTestFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "game/avatar/JeepWash.h"
#include "game/avatar/ObjectMovement.h"
#include "game/avatar/OnClickCanvasButton.h"
#include "game/avatar/RandomPoints.h"
#include "game/avatar/SpringHandler.h"
#include "game/avatar/ThirdPersonNavMeshFollow.h"

using engine::Vector3;

namespace {

class WorldPropsTest : public testing_support::AppTestFixture {
protected:
    // Looks a component up by path and throws when it is absent, so a mistake in a scene text is
    // reported with the path instead of ending in a null dereference.
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no component of the asked type at " + path);
        return *c;
    }
    // Rounds to the nearest whole frame, so the time that really passes can differ from s by up to
    // half a frame. For example, run(2.0, 0.25f) is 8 frames.
    void run(double s, float dt = 1.0f / 60.0f) { frames(static_cast<int>(s / dt + 0.5), dt); }
};

// The tolerance holds for each axis on its own and not for the distance between the points, so a
// failure names the axis that is off.
void expectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(WorldPropsTest, ATrainOfSpeedFiveRollsFiveUnitsASecondTowardItsBack) {
    openScene("Train", R"(
objects:
  - name: Train
    transform: { rotation: [0, 90, 0] }
    components: [{ type: TrainMove, speed: 5 }]
)");
    const Vector3 start = at("/Train").transform().position();
    // Turned 90 degrees about y, the train faces +x and its back faces -x. Eight frames of 0.25 s
    // at 5 units a second give 10 units, hence x = -10.
    run(2.0, 0.25f);
    expectNear(at("/Train").transform().position() - start, {-10, 0, 0}, 1e-3f); // its back faces -x
}

TEST_F(WorldPropsTest, SpinnersTurnAboutTheirOwnAxes) {
    openScene("Spin", R"(
objects:
  - name: Tyre
    components: [{ type: TyreSpin, speed: 50, x: 1 }]
  - name: Fan
    components: [{ type: RotationHandler, speed: 8 }]
  - name: Stopped
    components: [{ type: RotationHandler, isToRotate: false }]
)");
    // Fifty frames of 0.02 s make one second. The tolerances leave room for one step more or less:
    // 50 * 0.02 = 1 degree for the tyre against 1.5, and 8 * 0.02 = 0.16 degrees for the fan
    // against 0.3.
    run(1.0, 0.02f);
    // 50 degrees a second about x, in physics steps; 8 about y, in frames.
    EXPECT_NEAR(Vector3::angle(at("/Tyre").transform().forward(), Vector3::forward()), 50.0f, 1.5f);
    EXPECT_NEAR(at("/Fan").transform().eulerAngles().y, 8.0f, 0.3f);
    EXPECT_EQ(at("/Stopped").transform().eulerAngles(), Vector3{});
}

TEST_F(WorldPropsTest, ASpringFlipsItsDepthScaleEveryThreeSecondsFromOneSecond) {
    openScene("Spring", "objects:\n  - name: Spring\n    components: [{ type: SpringHandler }]\n");
    engine::Transform& spring = at("/Spring").transform();
    // The flips fall at 1, 4 and 7 seconds, and each is looked at 0.1 s before and after. The
    // depth scale therefore reads 1 | 0, then 0 | 1, then 1 | 0.
    const struct {
        double at;
        float z;
    } moments[] = {{0.9, 1.0f}, {1.1, 0.0f}, {3.9, 0.0f}, {4.1, 1.0f}, {6.9, 1.0f}, {7.1, 0.0f}};
    double now = 0;
    for (const auto& m : moments) {
        // The times in the table count from the start, so only the difference from the last moment
        // is run, for example 3.9 - 1.1 = 2.8 s or 56 frames.
        run(m.at - now, 0.05f);
        now = m.at;
        SCOPED_TRACE(testing::Message() << "at " << m.at);
        EXPECT_EQ(spring.localScale().z, m.z);
        if (m.at > 1) EXPECT_EQ(spring.localScale().x, 1.0f);
    }
    // One line is logged for each flip, so three flips up to 7.1 s make three lines.
    EXPECT_EQ(capture->count("in check"), 3);
}

TEST_F(WorldPropsTest, ObjectMovementPlacesAndShowsAnEntry) {
    openScene("Placing", R"(
objects:
  - name: Mover
    components: [{ type: ObjectMovement, values: [{ sceneObject: /Crate, transform: /Spot }] }]
  - { name: Crate, active: false }
  - { name: Spot, transform: { position: [3, 0, 4], rotation: [0, 45, 0] } }
)");
    // The entry pairs Crate with Spot: the crate takes over position and rotation and is switched
    // on as well. With a single entry, index 1 is already past the end and throws.
    component<game::ObjectMovement>("/Mover").setPositionAtIndex(0);
    EXPECT_TRUE(at("/Crate").activeSelf());
    expectNear(at("/Crate").transform().position(), {3, 0, 4}, 1e-5f);
    EXPECT_NEAR(at("/Crate").transform().eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_THROW(component<game::ObjectMovement>("/Mover").setPositionAtIndex(1), std::out_of_range);
}

TEST_F(WorldPropsTest, AWanderingPropStartsANewMoveEveryOneAndAHalfSeconds) {
    openScene("Wander", R"(
objects:
  - name: Goat
    components: [{ type: RandomPoints, Waypoints: [/A] }]
  - { name: A, transform: { position: [10, 0, 0] } }
)");
    // With one waypoint, every move heads for A whatever is picked. At 1.4 s the first move is
    // still under way, so x is below 10. At 3.4 s two more moves have begun, at 1.5 and 3.0 s, and
    // the goat stays within 0.05 of the point.
    run(1.4);
    EXPECT_LT(at("/Goat").transform().position().x, 10.0f);
    run(2.0);
    expectNear(at("/Goat").transform().position(), {10, 0, 0}, 0.05f); // each new move starts near it
}

// Two clicks 0.1 s apart: the second falls inside the pulse (0.15 s in all) and is ignored; the
// pulse runs in real time, so it works while the game is paused.
TEST_F(WorldPropsTest, APressableElementClickedTwiceWithinItsPulseRaisesItsEventOnce) {
    openScene("Press", R"(
objects:
  - name: Button
    components: [{ type: OnClickCanvasButton, onClick: [{ target: /Door, call: SceneObject.setActive, arg: true }] }]
  - { name: Door, active: false }
)");
    auto& button = component<game::OnClickCanvasButton>("/Button");
    int raised = 0;
    // Joins the authored listener that opens the door, so the test can count how often the event
    // is raised; the door alone would look the same after one call or two.
    button.onClick.addListener([&] { ++raised; });
    // At this scale 0.15 s of game time would take 15 s, so a pulse measured in game time could
    // not finish within the 0.3 s run below.
    engine::Time::setTimeScale(0.01f);
    button.onPointerClick();
    run(0.03, 0.01f);
    EXPECT_GT(at("/Button").transform().localScale().x, 1.0f);
    run(0.07, 0.01f);
    button.onPointerClick();
    run(0.2, 0.01f);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(at("/Door").activeSelf());
    EXPECT_EQ(at("/Button").transform().localScale(), Vector3::one());
    // Every click is logged on arrival, the ignored one included, but only the accepted one goes
    // on to log "Button Click".
    EXPECT_EQ(capture->count("on pointer click"), 2);
    EXPECT_EQ(capture->count("Button Click"), 1);
    // The pulse is long over and the scale is back at one, so the button takes clicks again.
    button.onPointerClick();
    run(0.2, 0.01f);
    EXPECT_EQ(raised, 2);
}

// --- the jeep wash ---

class JeepWashTest : public WorldPropsTest {
protected:
    // The materials are written before the scene is opened because JeepWash names them by path.
    // Water points at the Wash object itself, which also holds the AudioSource, so its sound can
    // be followed through the same path.
    void SetUp() override {
        WorldPropsTest::SetUp();
        write("materials/Dirt.yaml", "color: \"#6b4a2a\"\n");
        write("materials/Mirror.yaml", "color: \"#ffffff\"\n");
        write("materials/Broken.yaml", "color: \"#ffffff\"\n");
        openScene("Wash", R"(
objects:
  - name: Wash
    components:
      - type: JeepWash
        Water: /Wash
        waterParticle: /Spray
        Dirty: materials/Dirt.yaml
        CleaningBtn: /WashButton
        waitforClean: 0.4
        ChangeMirror: materials/Mirror.yaml
        TimedObjectHandler: /AfterWash
        BrokenMirror: materials/Broken.yaml
        Transparency: "#ffffff00"
        Notrans: "#ffffffff"
      - { type: AudioSource, enabled: false }
  - { name: Spray, active: false }
  - name: WashButton
  - { name: AfterWash, active: false }
)");
        wash = &component<game::JeepWash>("/Wash");
    }
    // Reads the cutoff from the material itself, so a test can tell that the component's value has
    // really reached it.
    float dirtCutoff() { return wash->Dirty->getFloat("_Cutoff"); }
    game::JeepWash* wash = nullptr;
};

// A delay of 0.4 is one second of holding (the counter gains 0.4 a second); then 0.05 a second.
TEST_F(JeepWashTest, ReleasingMidwayKeepsTheWashedPartAndPressingAgainWaitsTheDelayOnceMore) {
    EXPECT_FLOAT_EQ(dirtCutoff(), 0.1f);
    wash->WashStart();
    EXPECT_TRUE(at("/Spray").activeSelf());
    run(0.9, 0.05f);
    EXPECT_FLOAT_EQ(wash->value, 0.1f);
    EXPECT_TRUE(component<engine::AudioSource>("/Wash").enabled());
    // The first 0.1 s completes the delay, leaving 4 s of washing: 0.1 + 4 * 0.05 = 0.3.
    run(4.1, 0.05f); // 4 seconds of washing
    EXPECT_NEAR(wash->value, 0.3f, 0.01f);
    wash->WashStop();
    EXPECT_FALSE(at("/Spray").activeSelf());
    EXPECT_FALSE(component<engine::AudioSource>("/Wash").enabled());
    const float kept = wash->value;
    run(2.0, 0.05f);
    EXPECT_EQ(wash->value, kept);
    wash->WashStart();
    // The 0.9 s is again shorter than the one-second delay, so the value must not move. The 1.1 s
    // after it passes the delay and washes for about a second more.
    run(0.9, 0.05f);
    EXPECT_EQ(wash->value, kept) << "the delay again";
    run(1.1, 0.05f);
    EXPECT_GT(wash->value, kept);
    EXPECT_FLOAT_EQ(dirtCutoff(), wash->value);
}

TEST_F(JeepWashTest, TheJeepComesCleanOnceAfterEighteenSecondsOfWashing) {
    wash->WashStart();
    // The value has to climb from 0.1 to 1, and 0.9 / 0.05 is 18 s; with the delay the wash ends
    // at 19 s. The run stops at 18.9 s and the next one goes on to 19.2 s.
    run(1.0 + 17.9, 0.05f);
    EXPECT_FALSE(at("/AfterWash").activeSelf());
    run(0.3, 0.05f);
    EXPECT_GE(wash->value, 1.0f);
    EXPECT_TRUE(at("/AfterWash").activeSelf());
    EXPECT_FALSE(at("/WashButton").activeSelf());
    EXPECT_FALSE(at("/Spray").activeSelf());
    EXPECT_FALSE(wash->isCleaning);
    // Hiding the object by hand shows whether the end is handled again: were it repeated,
    // AfterWash would be active once more after two seconds.
    at("/AfterWash").setActive(false);
    run(2.0, 0.05f);
    EXPECT_FALSE(at("/AfterWash").activeSelf());
}

TEST_F(JeepWashTest, TheMirrorEffectRisesEveryFrameAndTheOverlayFades) {
    wash->MirrorChangingStart(true);
    frames(10);
    // The step is 0.005 for each frame whatever its length, so ten frames lead from 0.05 to 0.1.
    EXPECT_NEAR(wash->ChangeMirror->getFloat("_Cutoff"), 0.05f + 10 * 0.005f, 1e-5f);
    wash->FadeBrokenMirror();
    // The overlay takes the alpha of the authored colours: 00 in Transparency when it fades and ff
    // in Notrans when the mirror is applied.
    EXPECT_EQ(wash->BrokenMirror->color().a, 0.0f);
    wash->MirrorApply();
    EXPECT_EQ(wash->BrokenMirror->color().a, 1.0f);
}

// --- the follower ---

TEST_F(WorldPropsTest, AFollowerWalksToATargetTenUnitsAwayAndStopsWithinTwo) {
    write("controllers/Walker.yaml", R"(
parameters:
  - { name: Forward, type: float }
layers:
  - name: Base Layer
    states:
      - { name: Idle, loop: true }
)");
    openScene("Follow", R"(
objects:
  - name: Extras
    components: [{ type: GameExtrasHandler }]
  - name: Ground
    components: [{ type: NavMeshSurface, agentRadius: 0.4, agentHeight: 2 }]
    children:
      - name: Floor
        transform: { position: [0, -0.5, 0] }
        components: [{ type: BoxCollider, size: [40, 1, 40], navigationStatic: true }]
  - name: Follower
    components:
      - { type: NavMeshAgent, speed: 1 }
      - { type: Animator, runtimeAnimatorController: controllers/Walker.yaml }
      - { type: Rigidbody, isKinematic: true, useGravity: false }
      - type: ThirdPersonNavMeshFollow
  - { name: Target, transform: { position: [10, 0, 0.5] } }
)");
    auto& follower = component<game::ThirdPersonNavMeshFollow>("/Follower");
    // The floor box is 1 high and centred at y = -0.5, so its top lies at y = 0, level with the
    // follower and the target. The call replaces the agent's authored speed of 1 with 2.
    follower.moveToTarget(engine::Ref<engine::Transform>(&at("/Target").transform()));
    auto& agent = component<engine::NavMeshAgent>("/Follower");
    EXPECT_FLOAT_EQ(agent.speed, 2.0f);
    EXPECT_FLOAT_EQ(agent.stoppingDistance, 1.5f);
    EXPECT_FLOAT_EQ(follower.walkAnimationSpeed, 1.0f);
    run(1.0);
    EXPECT_TRUE(follower.isFollowing);
    EXPECT_NEAR(component<engine::Animator>("/Follower").getFloat("Forward"), 1.0f, 0.05f);
    EXPECT_FALSE(component<engine::Rigidbody>("/Follower").isKinematic());
    // The target is about 10.01 units away and the follower stops within 2, so it walks some 8
    // units. At 2 units a second that takes about 4 s, well inside the 7 s run in all.
    run(6.0);
    EXPECT_FALSE(follower.isFollowing);
    // On arrival the agent is switched off and "Forward" goes back to 0, so the walk neither
    // steers nor animates any longer.
    EXPECT_FALSE(agent.enabled());
    EXPECT_LE(follower.currentDistance, 2.0f);
    EXPECT_GT(follower.currentDistance, 1.0f);
    EXPECT_EQ(component<engine::Animator>("/Follower").getFloat("Forward"), 0.0f);
}

} // namespace
