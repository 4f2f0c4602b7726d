/*
 * Drives keys, mouse and axes through injected events and checks what update-time code then reads.
 * Injected events wait for the input step of the next frame, so each test injects, runs a frame
 * and only then samples. Values given to setAxis follow another path: they show at once and stay
 * until set again.
 */
#include "support/WorldFixture.h"

#include "engine/input/Input.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class InputTest : public testing_support::WorldFixture {};

// The three answers for one key in one frame, taken together so that a run of frames can be
// compared with a table.
struct KeyFrame {
    bool held, down, up;
};

KeyFrame sample(std::string_view name) {
    return {Input::getKey(name), Input::getKeyDown(name), Input::getKeyUp(name)};
}

// What update-time code sees for a key, frame by frame; down and up last exactly one frame.
TEST_F(InputTest, KeyDownAndUpAreTrueOnlyInTheFrameOfTheChange) {
    frames(1);
    Input::injectKey("Space", true);
    EXPECT_FALSE(Input::getKey("Space")) << "an injected key takes effect in the next frame's input step";
    std::vector<KeyFrame> seen;
    frames(1);
    seen.push_back(sample("Space"));
    frames(1);
    seen.push_back(sample("space")); // names ignore case
    Input::injectKey("Space", true);    // a repeat while held is no new press
    frames(1);
    seen.push_back(sample("Space"));
    Input::injectKey("Space", false);
    frames(1);
    seen.push_back(sample("Space"));
    frames(1);
    seen.push_back(sample("Space"));
    // One row for each sampled frame: press, still held, repeated press ignored, release, idle.
    const KeyFrame expected[] = {{true, true, false}, {true, false, false}, {true, false, false},
                                 {false, false, true}, {false, false, false}};
    // Must stop the test on a mismatch, since the loop below indexes expected by the size of seen.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].held, expected[i].held) << "frame " << i;
        EXPECT_EQ(seen[i].down, expected[i].down) << "frame " << i;
        EXPECT_EQ(seen[i].up, expected[i].up) << "frame " << i;
    }
}

TEST_F(InputTest, PressAndReleaseQueuedTogetherAreBothSeenInOneFrame) {
    // Both events fall into one input step. Each edge is still reported, while the held state is
    // the last one, so a tap shorter than a frame is not lost.
    Input::injectKey("Escape", true);
    Input::injectKey("Escape", false);
    frames(1);
    EXPECT_TRUE(Input::getKeyDown("Escape"));
    EXPECT_TRUE(Input::getKeyUp("Escape"));
    EXPECT_FALSE(Input::getKey("Escape"));
}

TEST_F(InputTest, KeyboardAxesFromWasdAndArrowsAddToSetValuesWithinOneUnit) {
    Input::injectKey("W", true);
    Input::injectKey("LeftArrow", true);
    frames(1);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
    // W already gives 1, so the sum is 1.5 before the limit.
    Input::setAxis("Vertical", 0.5f);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f) << "limited to 1";
    Input::injectKey("W", false);
    Input::injectKey("S", true);
    frames(1);
    // S gives -1 and the set 0.5 still counts: -1 + 0.5 = -0.5.
    EXPECT_EQ(Input::getAxisRaw("Vertical"), -0.5f);
}

TEST_F(InputTest, SetAxisHoldsWhileMouseMotionLastsOneFrame) {
    Input::setAxis("Mouse X", 2.0f);
    Input::injectMouseDelta({3.0f, -1.0f});
    Input::injectScroll({0.0f, 1.0f});
    frames(1);
    // The set 2 and the motion of 3 add up to 5: the limit of one unit on the keyboard axes does
    // not apply here.
    EXPECT_EQ(Input::getAxisRaw("Mouse X"), 5.0f);
    EXPECT_EQ(Input::getAxisRaw("Mouse Y"), -1.0f);
    EXPECT_EQ(Input::getAxisRaw("Mouse ScrollWheel"), 1.0f);
    frames(1);
    EXPECT_EQ(Input::getAxisRaw("Mouse X"), 2.0f);
    EXPECT_EQ(Input::getAxisRaw("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::getAxisRaw("Mouse ScrollWheel"), 0.0f);
    Input::setAxis("Mouse X", 0.0f);
    EXPECT_EQ(Input::getAxisRaw("Mouse X"), 0.0f);
}

TEST_F(InputTest, BadNamesAreReportedOnceAndReadAsNothing) {
    EXPECT_FALSE(Input::injectKey("Spacebar", true));
    EXPECT_TRUE(logged("Input.injectKey: unknown key 'Spacebar'"));
    // Three reads of each bad name must leave one log entry, or code polling every frame would
    // flood the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Input::getKeyDown("Jump"));
        EXPECT_EQ(Input::getAxisRaw("Throttle"), 0.0f);
    }
    EXPECT_EQ(capture->count("Input: unknown key 'Jump'"), 1);
    EXPECT_EQ(capture->count("Input: no axis named 'Throttle'"), 1);
    EXPECT_FALSE(Input::injectMouseButton(7, true));
    EXPECT_TRUE(logged("no mouse button 7"));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEveryHeldKey) {
    Input::injectKey("D", true);
    Input::injectMouseButton(0, true);
    frames(1);
    EXPECT_TRUE(Input::getMouseButton(0));
    // The release shows up in the following frame as an ordinary button up, and the axis driven by
    // D falls back to 0.
    Input::releaseAll();
    frames(1);
    EXPECT_FALSE(Input::getKey("D"));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
}

} // namespace
