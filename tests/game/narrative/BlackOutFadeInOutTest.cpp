#include "tests/game/narrative/NarrativeFixture.h"

#include "game/app/BlackOutFadeInOut.h"

using namespace engine;
using game::BlackOutFadeInOut;

namespace {

struct FadeCase {
    const char* name;
    float timeScale;
    float realDt; // chosen so both cases step 0.0025 scaled seconds a frame
};

class NarrativeBlackOutFade : public narrative_test::NarrativeFixture,
                            public ::testing::WithParamInterface<FadeCase> {};

TEST_P(NarrativeBlackOutFade, BlackInTwoHeldATenthClearInTwoInScaledTime) {
    Image* image = nullptr;
    loadBuiltScene("Fade", [&](Scene& s) { image = &addBlackOut(s); });

    // The scene opens clear: the image's object is switched on, the image off, fading out.
    EXPECT_TRUE(image->sceneObject().activeSelf());
    EXPECT_FALSE(image->enabled());
    frames(150);
    EXPECT_FLOAT_EQ(image->fadeAlpha(), 0.0f);

    const FadeCase& c = GetParam();
    Time::setTimeScale(c.timeScale);
    const double startedAt = Time::state().unscaledTime;
    BlackOutFadeInOut::Instance->fadeIn();
    EXPECT_TRUE(image->enabled());

    struct Checkpoint {
        double scaledSeconds;
        bool enabled;
        float minAlpha, maxAlpha;
    };
    const Checkpoint checkpoints[] = {
        {1.0, true, 0.45f, 0.55f},  // half way to black
        {2.05, true, 1.0f, 1.0f},   // black, held
        {3.1, true, 0.45f, 0.55f},  // half way back
        {4.05, true, 0.0f, 0.05f},  // nearly clear, still on
        {4.15, false, 0.0f, 0.0f},  // clear and switched off
    };
    for (const Checkpoint& p : checkpoints) {
        // Real time stretches by the time scale: at 0.01 the whole fade takes 410 real seconds.
        runUntilReal(startedAt, p.scaledSeconds / c.timeScale, c.realDt);
        SCOPED_TRACE(testing::Message() << "at " << p.scaledSeconds << " scaled seconds");
        EXPECT_EQ(image->enabled(), p.enabled);
        EXPECT_GE(image->fadeAlpha(), p.minAlpha);
        EXPECT_LE(image->fadeAlpha(), p.maxAlpha);
    }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, NarrativeBlackOutFade,
                         ::testing::Values(FadeCase{"Playing", 1.0f, 0.0025f}, FadeCase{"Paused", 0.01f, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
