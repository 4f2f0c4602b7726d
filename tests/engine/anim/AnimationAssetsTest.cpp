/*
 * Runs controllers and clips from asset files through whole scenes, the way a level would use
 * them. Each test writes YAML into the asset folders, loads a scene that refers to those files by
 * path, then plays frames and looks at the components it finds by scene path. The two behaviours
 * defined first stand at the ends of the name-based calls: one receives animation events, the
 * other sends an authored event to an animator. They have to be registered before a scene that
 * names them is loaded.
 */
#include "AnimatorTestSupport.h"
#include "support/AssetFolderFixture.h"

#include "engine/Register.h"
#include "engine/anim/Animation.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class WaveReceiver : public Behaviour {
public:
    std::vector<std::string> calls;
    void onWaveDone() { calls.push_back("done"); }
    void onWaveHalf(std::string side) { calls.push_back("half " + side); }
    // Animation events find their function by these registered names. The string given in a clip's
    // event arrives as the method's argument.
    static void describe(TypeBuilder<WaveReceiver>& t) {
        t.method("onWaveDone", &WaveReceiver::onWaveDone).method("onWaveHalf", &WaveReceiver::onWaveHalf);
    }
};

class Switch : public Behaviour {
public:
    AuthoredEvent onPress;
    static void describe(TypeBuilder<Switch>& t) { t.field("onPress", &Switch::onPress); }
};

// Controllers and clips as files under assets/, used from a scene the way levels use them.
class AnimationAssetsTest : public testing_support::AssetFolderOver<anim_testing::AnimatorFixture> {
protected:
    AnimationAssetsTest() : AssetFolderOver({"scenes", "controllers", "clips"}) {}
    void SetUp() override {
        AssetFolderOver::SetUp();
        auto& r = TypeRegistry::instance();
        // The engine's types are registered first, then the two of this test, all before any scene
        // is read, because scenes name component types as text.
        registerEngineTypes(r);
        r.add<WaveReceiver>();
        r.add<Switch>();
    }
};

TEST_F(AnimationAssetsTest, SceneAnimatorUsesItsControllerFileAndAuthoredCallsReachIt) {
    write("controllers/Door.yaml", R"(
parameters: [{ name: Open, type: trigger }]
layers:
  - name: Base Layer
    states:
      - name: Closed
        transitions: [{ to: Opening, conditions: [{ parameter: Open, mode: If }] }]
      - name: Opening
        length: 0.5
)");
    Scene& scene = runScene(R"(
objects:
  - name: Door
    components:
      - { type: Animator, runtimeAnimatorController: controllers/Door.yaml }
  - name: Lever
    components:
      - type: Switch
        onPress: [{ target: /Door, call: Animator.setTrigger, arg: Open }]
)");
    auto* door = scene.find("/Door")->getComponent<Animator>();
    ASSERT_NE(door, nullptr);
    ASSERT_NE(door->runtimeAnimatorController(), nullptr);
    // The file has no name key, so the controller is called after its file, Door.yaml.
    EXPECT_EQ(door->runtimeAnimatorController()->name(), "Door");
    EXPECT_TRUE(door->getCurrentAnimatorStateInfo(0).isName("Closed"));
    // Calls Animator.setTrigger with "Open" on /Door, as the scene describes. It only sets the
    // trigger; the state changes in the frame that follows.
    scene.find("/Lever")->getComponent<Switch>()->onPress.invoke();
    frames(1);
    EXPECT_TRUE(door->getCurrentAnimatorStateInfo(0).isName("Opening"));
    // Scenario expectations and dumps read the base layer's state by name.
    const FieldInfo* state = TypeRegistry::instance().find("Animator")->field("state");
    ASSERT_NE(state, nullptr);
    std::string value;
    state->get(door, &value);
    EXPECT_EQ(value, "Opening");
}

TEST_F(AnimationAssetsTest, ABrokenControllerFileIsReportedWithItsPlace) {
    write("controllers/Broken.yaml", "layers:\n  - name: Base\n    states:\n      - { name: S, speeed: 2 }\n");
    std::vector<LoadError> errors;
    auto scene = loadScene(R"(
objects:
  - name: Door
    components: [{ type: Animator, runtimeAnimatorController: controllers/Broken.yaml }]
)",
                           errors);
    EXPECT_EQ(scene, nullptr);
    std::string all;
    // Joined into one text, so the place and the message may come in any of the errors.
    for (const auto& e : errors) all += e.text() + "\n";
    EXPECT_THAT(all, ::testing::HasSubstr("Broken.yaml:4:"));
    EXPECT_THAT(all, ::testing::HasSubstr("unknown key 'speeed' in a state"));
}

TEST_F(AnimationAssetsTest, ClipPlayerPlaysByNameSendsEventsAndStopsAtTheEnd) {
    write("clips/Wave.yaml", R"(
length: 1
events: [{ time: 0.5, function: onWaveHalf, string: left }, { time: 1, function: onWaveDone }]
)");
    write("clips/Spin.yaml", "name: Spin Around\nlength: 0.25\nloop: true\n");
    Scene& scene = runScene(R"(
objects:
  - name: Flag
    components:
      - { type: Animation, clip: clips/Wave.yaml, clips: [clips/Wave.yaml, clips/Spin.yaml] }
      - { type: WaveReceiver }
)");
    auto* player = scene.find("/Flag")->getComponent<Animation>();
    auto* receiver = scene.find("/Flag")->getComponent<WaveReceiver>();
    ASSERT_NE(player, nullptr);
    // Wave is given both as the default clip and in the list, yet counts once.
    EXPECT_EQ(player->clipCount(), 2);
    // Spin.yaml has a name key, and that name is used for the lookup instead of the file's.
    ASSERT_NE(player->getClip("Spin Around"), nullptr);
    EXPECT_FLOAT_EQ(player->getClip("Spin Around")->length, 0.25f);
    EXPECT_TRUE(player->isPlaying("Wave")) << "plays its default clip when enabled";
    // Passes the event at 0.5 s but not the one at 1 s. The next run goes beyond 1 s, where the
    // event on the very end must still fire before the clip stops.
    run(0.6f);
    EXPECT_THAT(receiver->calls, ElementsAre("half left"));
    run(0.5f);
    EXPECT_THAT(receiver->calls, ElementsAre("half left", "done"));
    EXPECT_FALSE(player->isPlaying());

    auto spin = db->load<AnimationClip>("clips/Spin.yaml");
    ASSERT_TRUE(spin);
    EXPECT_TRUE(player->play(spin)) << "a clip held in a field plays too";
    // Eight passes of the 0.25 s clip, so a player that ignored the loop flag would have stopped
    // long before.
    run(2.0f);
    EXPECT_TRUE(player->isPlaying("Spin Around")) << "a looping clip keeps playing";
    EXPECT_FALSE(player->play("Missing"));
    EXPECT_TRUE(logged("no clip 'Missing' on '/Flag'"));
    // A failed play() returns false and leaves the running clip as it was.
    EXPECT_TRUE(player->isPlaying("Spin Around"));
}

TEST_F(AnimationAssetsTest, TimeScaleSlowsAnimationLikeEveryScaledClock) {
    write("clips/Wave.yaml", "length: 1\n");
    Scene& scene = runScene(R"(
objects:
  - name: Flag
    components: [{ type: Animation, clip: clips/Wave.yaml }]
)");
    auto* player = scene.find("/Flag")->getComponent<Animation>();
    // Set after runScene, so the first frame has already gone by at normal speed. The 2 s that
    // follow count as 2 * 0.01 = 0.02 s for the clip, while unscaled they would have ended it.
    Time::setTimeScale(0.01f);
    run(2.0f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 1.0f / 60.0f + 0.02f, 1e-4f) << "one frame at full speed, then two seconds at 0.01";
}

} // namespace
