/*
 * Plays the floating coin text frame by frame and checks its rise, its fade and its return to
 * rest. The fixture builds a hidden label under a moved parent; the test shows it, stops one frame
 * before the end to compare height and opacity, then runs the last frame and expects the label
 * hidden and restored. The cases reuse one label, so each also starts from what the one before
 * left behind.
 */
#include "tests/game/narrative/NarrativeFixture.h"

#include "engine/ui/Text.h"
#include "game/app/AnimateText.h"

using namespace engine;
using game::AnimateText;

namespace {

class NarrativeFloatingText : public narrative_test::NarrativeFixture {
protected:
    void SetUp() override {
        NarrativeFixture::SetUp();
        loadBuiltScene("Coins", [&](Scene& s) {
            SceneObject& counter = s.createRoot("CoinCounter");
            counter.transform().setPosition({0, 100, 0});
            label = &counter.createChild("FloatingText");
            label->transform().setLocalPosition({10, 20, 0});
            label->setActive(false);
            text = &label->addComponent<Text>();
            floating = &label->addComponent<AnimateText>();
        });
    }
    SceneObject* label = nullptr;
    Text* text = nullptr;
    AnimateText* floating = nullptr;
};

struct LifetimeCase {
    float frameSeconds;
    int steps;         // steps of the rise until the opacity is down to 0 or below
    int framesPerStep; // a step waits at least 0.02 seconds
};

TEST_F(NarrativeFloatingText, RisesAndFadesOneFrameDurationPerStepThenHidesRestored) {
    // World position of the label: the parent's (0, 100, 0) plus the local (10, 20, 0).
    const Vector3 rest{10, 120, 0};
    // 0.125 s frames take the opacity to exactly 0 on the 8th step: it hides there as well.
    const LifetimeCase cases[] = {{0.03f, 34, 1}, {0.015f, 67, 2}, {0.125f, 8, 1}};
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameSeconds << " s frames");
        floating->showAnimatedText("+500");
        EXPECT_TRUE(label->activeSelf());
        EXPECT_EQ(text->text(), "+500");

        const int lastFrame = c.steps * c.framesPerStep;
        for (int i = 0; i < lastFrame - 1; ++i) world->step(c.frameSeconds);
        const int stepsTaken = c.steps - 1;
        EXPECT_TRUE(label->activeSelf());
        // The rise is 100 units per second of frame time: 33 steps of 0.03 s lift the label by 99.
        EXPECT_NEAR(label->transform().position().y, rest.y + stepsTaken * 100.0f * c.frameSeconds, 1e-2);
        EXPECT_NEAR(floating->alphaValue, 1.0f - stepsTaken * c.frameSeconds, 1e-4);
        EXPECT_NEAR(text->color().a, floating->alphaValue, 1e-6);

        world->step(c.frameSeconds);
        EXPECT_FALSE(label->activeSelf());
        EXPECT_TRUE(Vector3::distance(label->transform().position(), rest) < 1e-4f);
        EXPECT_FLOAT_EQ(floating->alphaValue, 1.0f);
    }
}

} // namespace
