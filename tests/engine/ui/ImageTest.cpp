#include "UiTestScene.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

class ImageTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        imageObject = &element(*canvasObject, "Black");
        image = &imageObject->addComponent<Image>();
    }
    SceneObject* imageObject = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageTest, FillAmountIsClampedToZeroToOne) {
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.004f, 1.0f}, {7.0f, 1.0f}};
    for (auto [given, kept] : cases) {
        image->setFillAmount(given);
        EXPECT_FLOAT_EQ(image->fillAmount(), kept) << given;
    }
}

TEST_F(ImageTest, ACrossFadeReachesItsAlphaAfterItsDurationInItsOwnTime) {
    // The paused game: scaled fades crawl, real-time fades keep their pace.
    Time::setTimeScale(0.01f);
    for (bool realTime : {false, true}) {
        SCOPED_TRACE(realTime ? "real time" : "scaled time");
        image->setFadeAlpha(1.0f);
        image->crossFadeAlpha(0.0f, 2.0f, realTime);
        frames(10, 0.1f); // 1 s of real time
        EXPECT_NEAR(image->fadeAlpha(), realTime ? 0.5f : 0.995f, 1e-4f);
        EXPECT_TRUE(image->isFading());
        frames(10, 0.1f);
        if (realTime) {
            EXPECT_FLOAT_EQ(image->fadeAlpha(), 0.0f);
            EXPECT_FALSE(image->isFading());
        }
    }
    Time::setTimeScale(1.0f);
    frames(200, 0.1f); // the scaled fade: 0.2 s of game time so far, 1.8 s to go
    EXPECT_FLOAT_EQ(image->fadeAlpha(), 0.0f);
    EXPECT_EQ(world->system<UiSystem>().fadingCount(), 0u);
}

TEST_F(ImageTest, AFadeOutlastsDisablingButEndsWithDeactivation) {
    // As the black-out does: start fading out, disable the image at once; the fade carries on.
    image->crossFadeAlpha(0.0f, 1.0f, false);
    image->setEnabled(false);
    frames(5, 0.1f);
    EXPECT_NEAR(image->fadeAlpha(), 0.5f, 1e-4f);
    frames(5, 0.1f);
    EXPECT_FLOAT_EQ(image->fadeAlpha(), 0.0f);

    // A new fade replaces the running one, from where the alpha is now.
    image->setEnabled(true);
    image->crossFadeAlpha(1.0f, 1.0f, false);
    frames(2, 0.1f);
    image->crossFadeAlpha(0.0f, 0.2f, false);
    frames(1, 0.1f);
    EXPECT_NEAR(image->fadeAlpha(), 0.1f, 1e-4f);

    // Deactivation stops the fade where it is; on an inactive object a fade is immediate.
    imageObject->setActive(false);
    frames(5, 0.1f);
    EXPECT_NEAR(image->fadeAlpha(), 0.1f, 1e-4f);
    EXPECT_FALSE(image->isFading());
    image->crossFadeAlpha(0.75f, 3.0f, false);
    EXPECT_FLOAT_EQ(image->fadeAlpha(), 0.75f);
}

} // namespace
