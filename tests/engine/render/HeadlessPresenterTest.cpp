/*
 * Runs a world's frames through a presenter that has no window, and checks what becomes of screen
 * captures and when frames stop. A request waits in the platform until the next frame's draw step,
 * which clears it and logs a warning.
 */
#include "support/WorldFixture.h"

#include "engine/platform/Platform.h"
#include "engine/render/HeadlessPresenter.h"

using namespace engine;

namespace {

class RenderHeadlessTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        platform.setCaptureFolder(std::filesystem::temp_directory_path());
        Platform::setCurrent(&platform);
        PresentStep::attach(*world, &presenter);
    }
    void TearDown() override {
        // The world and the platform registration hold addresses of fixture members, so both are
        // cleared before those members are destroyed.
        PresentStep::attach(*world, nullptr);
        Platform::setCurrent(nullptr);
        WorldFixture::TearDown();
    }
    Platform platform;
    HeadlessPresenter presenter;
};

TEST_F(RenderHeadlessTest, CapturesAskedForAreAnsweredWithAWarningAndFramesEndWhenTheGameQuits) {
    EXPECT_TRUE(presenter.beginFrame());
    ASSERT_TRUE(platform.requestScreenCapture("Image 1.png", 2));
    frames(1);
    EXPECT_FALSE(platform.hasCaptureRequests()) << "taken at the frame's draw step";
    EXPECT_TRUE(logged("Screen capture"));
    EXPECT_TRUE(logged("no window"));
    EXPECT_FALSE(presenter.capture("x.png", 1));

    platform.requestQuit();
    EXPECT_FALSE(presenter.beginFrame());
}

} // namespace
