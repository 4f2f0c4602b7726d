#include "game/mission/ScriptingFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/MultipleFunctionsHandler.h"

namespace {

class TimedSequencesTest : public testing_support::ScriptingFixture {
protected:
    void SetUp() override {
        ScriptingFixture::SetUp();
        openTestScene("Sequences");
    }
};

// Entries at 3 and 2 seconds: the first at 3 s, the second behind a black-out that takes 2
// seconds, so at 7 s; the interface is hidden from the first entry until the last is done. At
// the paused time scale everything takes a hundred times longer.
TEST_F(TimedSequencesTest, RunsItsEntriesInTurnAndWaitsForTheBlackOut) {
    for (float scale : {1.0f, 0.01f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        if (scale != 1.0f) {
            openTestScene("Sequences");
            engine::Time::setTimeScale(scale);
        }
        const float dt = 0.05f;
        const double k = 1.0 / scale;
        run(2.9 * k, dt);
        EXPECT_FALSE(active("/First"));
        EXPECT_TRUE(active("/Canvas/MiniMap"));
        run(0.2 * k, dt); // 3.1 s
        EXPECT_TRUE(active("/First"));
        EXPECT_FALSE(active("/Canvas/MiniMap"));
        run(1.8 * k, dt); // 4.9 s
        EXPECT_FALSE(at("/Canvas/BlackScreen").getComponent<engine::Image>()->enabled());
        run(0.2 * k, dt); // 5.1 s: fading to black
        EXPECT_TRUE(at("/Canvas/BlackScreen").getComponent<engine::Image>()->enabled());
        run(1.8 * k, dt); // 6.9 s
        EXPECT_FALSE(active("/Second"));
        run(0.2 * k, dt); // 7.1 s
        EXPECT_TRUE(active("/Second"));
        EXPECT_TRUE(active("/Canvas/MiniMap"));
    }
}

TEST_F(TimedSequencesTest, AMultiStepButtonRunsOneEntryAPressAndGoesAfterTheLast) {
    auto& steps = component<game::MultipleFunctionsHandler>("/Steps");
    auto label = [&] { return at("/Canvas/StepButton/Label").getComponent<engine::Text>()->text(); };
    steps.performTask();
    EXPECT_TRUE(active("/StepOne"));
    EXPECT_FALSE(active("/StepTwo"));
    EXPECT_EQ(label(), "Open the gate");
    EXPECT_TRUE(active("/Canvas/StepButton"));
    steps.performTask();
    EXPECT_TRUE(active("/StepTwo"));
    EXPECT_FALSE(active("/Canvas/StepButton"));
    EXPECT_EQ(label(), "Done");
    steps.enableBtn();
    at("/StepTwo").setActive(false);
    steps.performTask(); // past the last entry: the button goes, nothing runs
    EXPECT_FALSE(active("/StepTwo"));
    EXPECT_FALSE(active("/Canvas/StepButton"));
    EXPECT_EQ(steps.currentIndex, 2);
}

TEST_F(TimedSequencesTest, AButtonlessHandlerLeavesTheButtonAlone) {
    auto& steps = component<game::MultipleFunctionsHandler>("/Steps");
    steps.isButton = false;
    steps.performTask();
    steps.performTask();
    steps.disableBtn();
    EXPECT_TRUE(active("/StepTwo"));
    EXPECT_TRUE(active("/Canvas/StepButton"));
    EXPECT_EQ(at("/Canvas/StepButton/Label").getComponent<engine::Text>()->text(), "Start");
}

TEST_F(TimedSequencesTest, TheActivatorSwitchesAndDestroysAfterItsDelaysAndACallDoesNothing) {
    run(0.9);
    EXPECT_FALSE(active("/Later"));
    run(0.2);
    EXPECT_TRUE(active("/Later"));
    EXPECT_TRUE(active("/Lamp"));
    run(1.0);
    EXPECT_FALSE(active("/Lamp"));
    EXPECT_NE(world->find("/Crate"), nullptr);
    run(1.0);
    EXPECT_EQ(world->find("/Crate"), nullptr);
}

// A reload with no delay asks for the scene in the frame after the activator's creation; the
// scene comes back as authored (the marker the test switched off is on again).
TEST_F(TimedSequencesTest, AReloadWithDelayZeroReloadsTheSceneOnTheNextFrame) {
    write("scenes/Reloading.yaml", R"(
objects:
  - name: Marker
  - name: Reload
    components: [{ type: TimedObjectActivator, entries: { entries: [{ action: ReloadLevel, delay: 0 }] } }]
)");
    world->loadScene("Reloading");
    frames(1); // created
    const engine::Ref<engine::SceneObject> first(world->find("/Marker"));
    ASSERT_TRUE(first);
    first->setActive(false);
    frames(1); // the reload is asked for: the old scene is still there
    EXPECT_TRUE(first);
    frames(1); // and is replaced
    EXPECT_FALSE(first);
    ASSERT_NE(world->find("/Marker"), nullptr);
    EXPECT_TRUE(world->find("/Marker")->activeSelf());
    EXPECT_EQ(world->activeSceneName(), "Reloading");
}

} // namespace
