/*
 * Checks the pulsing of an interface element frame by frame: it grows by a fixed step until it
 * meets its limit, shrinks back to 1 and repeats. The tests build a one-object scene, start or
 * stop the pulse, and read the scale together with the flag that holds the direction. Stopping
 * resets the scale but not that direction, which shapes what a restart does.
 */
#include "tests/game/narrative/NarrativeFixture.h"

#include "engine/ui/RectTransform.h"
#include "game/narrative/UIPopUpAnimationHandler.h"

using namespace engine;
using game::UIPopUpAnimationHandler;

namespace {

class NarrativePulse : public narrative_test::NarrativeFixture {
protected:
    // A pulsing element, stopped until the test starts it so frames can be counted from zero.
    UIPopUpAnimationHandler& loadPulse(float limit, float speed) {
        UIPopUpAnimationHandler* pulse = nullptr;
        loadBuiltScene("Pulse", [&](Scene& s) {
            SceneObject& element = s.createRoot("Badge");
            // The handler needs a rectangle transform; on a plain object it reports a problem, as
            // the last test shows.
            element.useTransform<RectTransform>();
            pulse = &element.addComponent<UIPopUpAnimationHandler>();
            pulse->limitOfScale = limit;
            pulse->speedOfScalling = speed;
            // Loading runs a frame of its own, which would already take one step and put the
            // counts below off by one.
            pulse->isStartMoving = false;
        });
        return *pulse;
    }
    float scaleX(const UIPopUpAnimationHandler& p) const { return p.transform().localScale().x; }
};

// One expected swing. The frame count is (limit - 1) / speed rounded up, and the peak is 1 plus
// that many steps.
struct SwingCase {
    float limit, speed;
    int framesEachWay;
    float peak;
};

TEST_F(NarrativePulse, SwingsBetweenOneAndTheLimitInWholeFrames) {
    // In the last case 0.2 / 0.07 is about 2.86, so the third step crosses the limit and ends at 1
    // + 3 * 0.07 = 1.21. The scale is not cut back to 1.2.
    const SwingCase cases[] = {
        {1.5f, 0.05f, 10, 1.5f},  // the defaults
        {2.0f, 0.25f, 4, 2.0f},
        {1.2f, 0.07f, 3, 1.21f},  // overshoots the limit by part of a step
    };
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", step " << c.speed);
        UIPopUpAnimationHandler& pulse = loadPulse(c.limit, c.speed);
        pulse.startMoving();
        EXPECT_EQ(framesUntil([&] { return pulse.limitReached; }), c.framesEachWay);
        EXPECT_NEAR(scaleX(pulse), c.peak, 1e-4);
        EXPECT_NEAR(pulse.transform().localScale().z, c.peak, 1e-4);
        EXPECT_EQ(framesUntil([&] { return !pulse.limitReached; }), c.framesEachWay);
        // The way down takes the same number of steps from the actual peak, so an overshoot does
        // not build up from swing to swing.
        EXPECT_NEAR(scaleX(pulse), c.peak - c.framesEachWay * c.speed, 1e-4);
        // And again: the ends are met the same way on every swing.
        EXPECT_EQ(framesUntil([&] { return pulse.limitReached; }), c.framesEachWay);
    }
}

TEST_F(NarrativePulse, DefaultsPulseFromTheFirstFrame) {
    UIPopUpAnimationHandler* pulse = nullptr;
    loadBuiltScene("Pulse", [&](Scene& s) {
        SceneObject& element = s.createRoot("Badge");
        element.useTransform<RectTransform>();
        pulse = &element.addComponent<UIPopUpAnimationHandler>();
    });
    EXPECT_TRUE(pulse->isStartMoving);
    EXPECT_FLOAT_EQ(pulse->limitOfScale, 1.5f);
    EXPECT_FLOAT_EQ(pulse->speedOfScalling, 0.05f);
    EXPECT_NEAR(scaleX(*pulse), 1.05f, 1e-5); // the load frame already took one step
}

TEST_F(NarrativePulse, StopRestsAtOneAndStartResumesTheSameDirection) {
    UIPopUpAnimationHandler& pulse = loadPulse(1.5f, 0.05f);
    pulse.startMoving();
    // Ten frames reach 1.5 and two more bring the scale down to 1.4.
    frames(12); // past the top: shrinking
    ASSERT_TRUE(pulse.limitReached);
    pulse.stopMoving();
    EXPECT_EQ(pulse.transform().localScale(), Vector3(1, 1, 1));
    frames(5);
    EXPECT_EQ(pulse.transform().localScale(), Vector3(1, 1, 1));

    // Resumed while shrinking: one step below 1, then growing again.
    pulse.startMoving();
    frames(1);
    EXPECT_NEAR(scaleX(pulse), 0.95f, 1e-5);
    EXPECT_FALSE(pulse.limitReached);
    frames(1);
    EXPECT_NEAR(scaleX(pulse), 1.0f, 1e-5);
}

TEST_F(NarrativePulse, AnElementWithoutARectangleIsReportedOnce) {
    loadBuiltScene("Pulse", [&](Scene& s) { s.createRoot("NotUi").addComponent<UIPopUpAnimationHandler>(); });
    frames(3);
    // The load frame and three more have passed, so a report made every frame would count higher.
    EXPECT_EQ(capture->count("needs an interface element"), 1);
}

} // namespace
