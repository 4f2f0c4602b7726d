/*
 * Runs the checkpoint chain and the parking spots in small test scenes and checks what the player
 * would see: active objects, counter text, bar fill and log lines. The chain is advanced by direct
 * calls, one per checkpoint. The parking tests teleport a jeep between a spot and a far point,
 * then advance physics steps, since entering and leaving take effect only when a step runs. Shared
 * set-up opens the scene and runs one frame before the test body starts.
 */
#include "game/mission/ScriptingFixture.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/CheckPointCollectorManager.h"
#include "game/mission/ParkingHandler.h"

using engine::Vector3;

namespace {

class CheckpointChainTest : public testing_support::ScriptingFixture {};

TEST_F(CheckpointChainTest, ShowsOneCheckpointAtATimeAndCompletesOnTheThirdOnly) {
    openTestScene("Checkpoints");
    auto& chain = component<game::CheckPointCollectorManager>("/Chain");
    // Looks the text up again on each call, so every pass of the loop compares the current counter
    // and not an earlier copy.
    auto counter = [&] { return component<engine::Text>("/Counter").text(); };
    struct Step {
        const char* text;
        bool first, second, third, done;
    };
    // Row i is the state expected after i covered checkpoints. Row 2, for example, wants "2 / 3"
    // with the third checkpoint alone active and the done object still off.
    const Step steps[] = {{"0 / 3", true, false, false, false},
                          {"1 / 3", false, true, false, false},
                          {"2 / 3", false, false, true, false},
                          {"3 / 3", false, false, false, true}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // The first pass makes no call, so row 0 checks the state the scene starts in.
        if (i > 0) chain.CheckpointCovered();
        const Step& s = steps[i];
        SCOPED_TRACE(s.text);
        EXPECT_EQ(counter(), s.text);
        EXPECT_EQ(active("/Chain/First"), s.first);
        EXPECT_EQ(active("/Chain/Second"), s.second);
        EXPECT_EQ(active("/Chain/Third"), s.third);
        EXPECT_EQ(active("/Done"), s.done);
    }
}

// Drives the jeep into or out of a spot and counts physics steps (one per frame here).
class ParkingTest : public testing_support::ScriptingFixture {
protected:
    // Seconds per frame. The 250 steps a full fill takes below are therefore 250 x 0.02 = 5
    // seconds.
    static constexpr float step = 0.02f;
    void SetUp() override {
        ScriptingFixture::SetUp();
        openTestScene("Parking");
        // Lets the components start before a test moves the jeep; the image type and the
        // missing-picture log are checked right after this frame, with no entry yet.
        frames(1, step);
    }
    void park(Vector3 spot) { at("/Jeep").transform().setPosition(spot); }
    // Far behind the spots used here, which lie along x at z = 0, so the jeep touches none of
    // them.
    void leave() { at("/Jeep").transform().setPosition({0, 0, -50}); }
    float fill(const std::string& bar) { return component<engine::Image>("/Canvas/" + bar).fillAmount(); }
};

TEST_F(ParkingTest, ASpotMadeFilledFillsInTwoHundredFiftyStepsAndCompletesOnce) {
    EXPECT_EQ(component<engine::Image>("/Canvas/KeepBar").type(), engine::ImageType::Filled);
    EXPECT_EQ(fill("KeepBar"), 0.0f);
    park({0, 0, 0});
    // The step that detects the entry adds no fill. Completion therefore comes on step 1 + 250,
    // and the 249 steps below stop exactly one short of it.
    physicsSteps(1); // the entry
    EXPECT_TRUE(active("/Canvas/KeepBar"));
    EXPECT_TRUE(logged("trigger enterJeep"));
    physicsSteps(249);
    EXPECT_FALSE(active("/KeepDone"));
    physicsSteps(1);
    EXPECT_TRUE(active("/KeepDone"));
    EXPECT_FALSE(active("/Canvas/KeepBar"));
    // Done: leaving and coming back do nothing more.
    leave();
    // Gives the exit time to register; without frames between the two moves, the jeep would never
    // be seen outside and the return would prove nothing.
    frames(2, step);
    park({0, 0, 0});
    frames(5, step);
    EXPECT_FALSE(active("/Canvas/KeepBar"));
    // Still the single entry from the start of the test: the return after completion logged no
    // second one.
    EXPECT_EQ(logCount("trigger enter"), 1);
}

struct ReturnCase {
    const char* spot;
    Vector3 at;
    float fillAfterLeaving;
    // Steps after the return at which the spot is still unfinished; the next one completes it. The
    // count includes the entry step, so 125 means 1 entry and 124 filling steps, with the last of
    // the missing 125 still to come.
    int stepsToFinishOnReturn;
};

class ParkingReturn : public ParkingTest, public ::testing::WithParamInterface<ReturnCase> {};

// Half the fill, out and back: the keeping spot finishes the other half, the resetting one starts over.
TEST_P(ParkingReturn, LeavingKeepsOrResetsTheFill) {
    const ReturnCase& c = GetParam();
    const std::string bar = std::string(c.spot) + "Bar";
    const std::string done = std::string("/") + c.spot + "Done";
    park(c.at);
    physicsSteps(1 + 125); // the entry, then 125 steps inside
    EXPECT_NEAR(fill(bar), 0.5f, 1e-4f);
    leave();
    // One step outside is enough for the exit to hide the bar and to keep or reset its fill.
    physicsSteps(1);
    EXPECT_FALSE(active("/Canvas/" + bar));
    EXPECT_NEAR(fill(bar), c.fillAfterLeaving, 1e-4f);
    park(c.at);
    physicsSteps(c.stepsToFinishOnReturn);
    EXPECT_FALSE(active(done));
    physicsSteps(1);
    EXPECT_TRUE(active(done));
}

INSTANTIATE_TEST_SUITE_P(Spots, ParkingReturn,
                         ::testing::Values(ReturnCase{"Keep", {0, 0, 0}, 0.5f, 125},
                                           ReturnCase{"Reset", {20, 0, 0}, 0.0f, 250}),
                         [](const auto& info) { return std::string(info.param.spot); });

// A bar without a picture keeps its image type, yet the spot completes on the same step as a
// filled one: 1 entry step and 250 inside. The message count is checked before and after, so
// neither the entry nor the filling may log it again.
TEST_F(ParkingTest, AnImageWithoutAPictureIsLoggedOnceAndStillCompletes) {
    EXPECT_EQ(logCount("Image Missing in parking image"), 1);
    EXPECT_EQ(component<engine::Image>("/Canvas/BareBar").type(), engine::ImageType::Simple);
    EXPECT_NEAR(fill("BareBar"), 0.3f, 1e-6f) << "left as authored until the jeep first enters";
    park({40, 0, 0});
    physicsSteps(1 + 249);
    EXPECT_FALSE(active("/BareDone"));
    physicsSteps(1);
    EXPECT_TRUE(active("/BareDone"));
    EXPECT_EQ(logCount("Image Missing in parking image"), 1);
}

TEST_F(ParkingTest, ASpotWithoutAnImageSaysSoAndNeverCompletes) {
    write("scenes/NoImage.yaml", R"(
objects:
  - name: Spot
    components:
      - { type: BoxCollider, isTrigger: true, size: [4, 2, 6] }
      - { type: ParkingHandler, comparingTag: Jeep, ParkingCompleteEvent: [{ target: /Done, call: SceneObject.setActive, arg: true }] }
  - { name: Done, active: false }
  - name: Jeep
    tag: Jeep
    components: [{ type: BoxCollider, size: [2, 1, 4] }, { type: Rigidbody, isKinematic: true }]
)");
    world->loadScene("NoImage");
    // The jeep and the spot both sit at the origin, so they overlap from the start. 300 steps
    // exceed the 251 a working spot needs, which makes the inactive done object meaningful, and
    // the message must still appear only once.
    frames(300, step);
    EXPECT_EQ(logCount("No Image passed in parking handler"), 1);
    EXPECT_FALSE(active("/Done"));
}

} // namespace
