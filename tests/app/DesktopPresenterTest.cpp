/*
 * Runs the real desktop presenter in a window on a virtual display and checks both directions:
 * what it draws, and what window events do to the game. Drawing tests build a small scene, step a
 * frame, save a capture as PNG and read single pixels where the camera's matrices or the interface
 * layout place an object. Input tests push mouse, key, text and focus events, which take effect in
 * the next frame(). The fixture owns the display and the presenter, and tests are skipped when the
 * display cannot start. One test runs without the fixture to cover a machine with no display.
 */
#include "support/WorldFixture.h"

#include "app/desktop/DesktopPresenter.h"
#include "app/desktop/VirtualDisplay.h"
#include "engine/platform/Platform.h"
#include "support/TempDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>
#include <stb/stb_image.h>

#include <cstdlib>

using namespace engine;
using ::testing::HasSubstr;

namespace {

constexpr int windowWidth = 320;
constexpr int windowHeight = 240;

// Rows run from top to bottom with three bytes per pixel and no padding.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // x from the left, y from the top.
    Color at(int x, int y) const {
        // In a 320 pixel wide picture, (60, 30) is pixel 30 * 320 + 60 = 9660 and starts at byte
        // 28980. Nothing checks the range, so the point must lie inside the picture.
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1};
    }
};

// Asks the decoder for three channels whatever the file holds, so the byte layout is fixed. A file
// that cannot be read gives a picture without pixels, on which at() must not be called.
Picture readPng(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

// Mostly one primary colour: that channel bright, the others dark.
::testing::AssertionResult isMostly(Color c, int channel) {
    // The thresholds leave room for lighting: the wanted channel must be above 0.6 and each other
    // one below 0.25. Yellow fails for red, since its green is high too.
    const float v[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        const bool ok = i == channel ? v[i] > 0.6f : v[i] < 0.25f;
        if (!ok)
            return ::testing::AssertionFailure() << "colour (" << c.r << ", " << c.g << ", " << c.b << ") is not mostly "
                                                 << "RGB"[channel];
    }
    return ::testing::AssertionSuccess();
}

class DesktopPresenterTest : public testing_support::WorldFixture {
protected:
    // The order matters: the display must be running before the presenter opens its window, and
    // the presenter must exist before it is attached to the world, whose steps then draw through
    // it.
    void SetUp() override {
        WorldFixture::SetUp();
        std::string error;
        // A machine that cannot run the virtual display skips these tests instead of failing them.
        if (!display.start(640, 480, error)) GTEST_SKIP() << "the virtual display could not start: " << error;
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        app::DesktopOptions options;
        options.width = windowWidth;
        options.height = windowHeight;
        options.title = "Ridgeline test";
        options.resizable = false;
        std::string why;
        presenter = app::makeDesktopPresenter(options, &why);
        ASSERT_TRUE(presenter) << why;
        // The Presenter interface is enough for drawing; the concrete type is needed to push
        // events and to read the window size and frame counts.
        desktop = dynamic_cast<app::DesktopPresenter*>(presenter.get());
        ASSERT_NE(desktop, nullptr);
        PresentStep::attach(*world, presenter.get());
    }
    // googletest also calls this after a skipped or failed SetUp, so the presenter may be null
    // here. It is detached before it is destroyed, so the world keeps no pointer to a dead object,
    // and the display stops last because the window lives on it.
    void TearDown() override {
        if (world) PresentStep::attach(*world, nullptr);
        presenter.reset();
        display.stop();
        WorldFixture::TearDown();
    }
    // beginFrame comes first so that events pushed since the last frame are there for the world's
    // step, which also draws.
    void frame() {
        presenter->beginFrame();
        world->step(1.0f / 60.0f);
    }
    // Each box gets a material of its own, so its colour does not spread to the others. At a scale
    // of 2 a box reaches 1 unit from its centre on each side.
    MeshRenderer& box(const char* name, Vector3 at, Color color, PrimitiveMesh mesh = PrimitiveMesh::Box) {
        auto& r = world->createObject(name).addComponent<MeshRenderer>();
        r.mesh = mesh;
        auto m = std::make_shared<Material>(name);
        m->setColor(color);
        r.setSharedMaterial(m);
        r.transform().setPosition(at);
        r.transform().setLocalScale({2, 2, 2});
        return r;
    }
    // Three coloured boxes on grey ground, lit from behind the camera.
    Camera& buildScene() {
        auto& cam = world->createObject("Main Camera").addComponent<Camera>();
        cam.sceneObject().setTag("MainCamera");
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        cam.transform().setPosition({0, 3, -10});
        cam.transform().lookAt({0, 0, 0});
        auto& sun = world->createObject("Sun").addComponent<Light>();
        sun.transform().setEulerAngles({30, 0, 0});
        box("Red", {-3, 0, 0}, Color::red());
        box("Green", {0, 0, 0}, Color::green());
        box("Blue", {3, 0, 0}, Color::blue());
        // At y = -1 the plane touches the undersides of the boxes. The scale set by box() is
        // replaced on the next line.
        auto& ground = box("Ground", {0, -1, 0}, {0.5f, 0.5f, 0.5f, 1}, PrimitiveMesh::Plane);
        ground.transform().setLocalScale({3, 1, 3});
        return cam;
    }
    // An interface element of `size` pixels whose top-left corner is `at` pixels from the
    // window's top-left corner.
    SceneObject& element(SceneObject& parent, const char* name, Vector2 at, Vector2 size) {
        // Anchors and pivot are all at the top-left corner, so position and size read as window
        // pixels. Interface y grows upward, hence the sign change: at {10, 10} becomes the
        // anchored position {10, -10}.
        SceneObject& o = parent.createChild(name);
        auto& rt = o.useTransform<RectTransform>();
        rt.setAnchorMin({0, 1});
        rt.setAnchorMax({0, 1});
        rt.setPivot({0, 1});
        rt.setSizeDelta(size);
        rt.setAnchoredPosition({at.x, -at.y});
        return o;
    }
    SceneObject& canvas() {
        SceneObject& c = world->createObject("Canvas");
        c.useTransform<RectTransform>();
        c.addComponent<Canvas>();
        return c;
    }
    // Where a world point shows, in window pixels from the top-left corner.
    static std::pair<int, int> onScreen(const Camera& cam, Vector3 p, int width, int height) {
        // Dividing by w gives -1..1 across the view, which is then scaled to pixels with y turned
        // over, because pictures count rows from the top. A point in the middle of the view lands
        // on (160, 120) in a 320 x 240 window. The point must be in front of the camera, where w
        // is positive.
        const Vector4 clip = cam.projectionMatrix(static_cast<float>(width) / height) * cam.worldToCameraMatrix() *
                             Vector4(p.x, p.y, p.z, 1);
        return {static_cast<int>((clip.x / clip.w + 1) * 0.5f * width), static_cast<int>((1 - clip.y / clip.w) * 0.5f * height)};
    }

    // Members are destroyed in reverse order, so the display, declared first, outlives the
    // presenter.
    app::VirtualDisplay display;
    std::unique_ptr<Presenter> presenter;
    // The same object as presenter, seen through its concrete type; it owns nothing.
    app::DesktopPresenter* desktop = nullptr;
    TempDirectory dir;
};

TEST_F(DesktopPresenterTest, TheScreenshotShowsEachBoxInItsColourWhereTheCameraSeesIt) {
    Camera& cam = buildScene();
    frame();
    frame();
    EXPECT_EQ(desktop->lastFrame().cameras, 1);
    // The three boxes and the ground.
    EXPECT_EQ(desktop->lastFrame().meshes, 4);
    EXPECT_EQ(Platform::current().screenWidth(), desktop->width());

    // Factor 2 asks for a picture twice the window's size in each direction. The expected points
    // are computed again for that size, so a picture that is cropped or shifted would miss the
    // boxes.
    for (int factor : {1, 2}) {
        SCOPED_TRACE("size factor " + std::to_string(factor));
        const auto file = dir / ("shot" + std::to_string(factor) + ".png");
        ASSERT_TRUE(presenter->capture(file, factor));
        const Picture shot = readPng(file);
        const int w = desktop->width() * factor, h = desktop->height() * factor;
        ASSERT_EQ(shot.width, w);
        ASSERT_EQ(shot.height, h);
        const Vector3 centres[] = {{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}};
        for (int channel = 0; channel < 3; ++channel) {
            const auto [x, y] = onScreen(cam, centres[channel], w, h);
            SCOPED_TRACE("box " + std::to_string(channel) + " at " + std::to_string(x) + ", " + std::to_string(y));
            EXPECT_TRUE(isMostly(shot.at(x, y), channel));
        }
        // Above the boxes the camera's background, below them the grey ground.
        const Color sky = shot.at(w / 2, 2);
        EXPECT_NEAR(sky.r, 0.1f, 0.02f);
        EXPECT_NEAR(sky.b, 0.1f, 0.02f);
        // Lighting changes how bright the ground is, so only a lower limit is set; equal channels
        // are what make it grey.
        const Color ground = shot.at(w / 2, h - 3);
        EXPECT_GT(ground.r, 0.2f);
        EXPECT_NEAR(ground.r, ground.g, 0.02f);
        EXPECT_NEAR(ground.g, ground.b, 0.02f);
    }
}

TEST_F(DesktopPresenterTest, ALaterCameraDrawsOverAnEarlierOneAndAMaskKeepsOtherLayersOut) {
    Camera& world0 = buildScene();
    // Every layer except 8, the exact complement of the arms camera's mask, so each object is seen
    // by one camera only.
    world0.cullingMask = LayerMask{~(1u << 8)};
    // The arms camera: clears only depth, sees only layer 8, where a yellow box sits in front.
    auto& arms = world->createObject("Arms Camera").addComponent<Camera>();
    arms.depth = 1;
    arms.clearFlags = CameraClearFlags::Depth;
    arms.cullingMask = LayerMask{1u << 8};
    arms.transform().setPosition({0, 3, -10});
    arms.transform().lookAt({0, 0, 0});
    auto& weapon = box("Weapon", {3, 0, 0}, {1, 1, 0, 1});
    weapon.sceneObject().setLayer(8);
    weapon.transform().setPosition({0, 0, 0}); // inside the green box: only the mask keeps it apart
    weapon.transform().setLocalScale({1, 1, 1});
    frame();
    const auto file = dir / "layers.png";
    ASSERT_TRUE(presenter->capture(file, 1));
    const Picture shot = readPng(file);
    // The yellow box has a scale of 1, so its front face is at z = -0.5. Both cameras stand at the
    // same place, so the first one's matrices also give the pixel for the second.
    const auto [x, y] = onScreen(world0, {0, 0, -0.5f}, shot.width, shot.height);
    const Color c = shot.at(x, y);
    // Red tells the two boxes apart here, since yellow and green are both high in the green
    // channel.
    EXPECT_GT(c.r, 0.6f) << "the yellow box drawn over the green one";
    EXPECT_GT(c.g, 0.6f);
    EXPECT_LT(c.b, 0.25f);
    const auto [rx, ry] = onScreen(world0, {-3, 0, 0}, shot.width, shot.height);
    EXPECT_TRUE(isMostly(shot.at(rx, ry), 0)) << "the arms camera cleared no colour";
}

TEST_F(DesktopPresenterTest, ACameraThatClearsTheColourHidesTheCamerasBeforeItWhichAreNotDrawn) {
    Camera& player = buildScene();
    auto& arms = world->createObject("Arms Camera").addComponent<Camera>();
    arms.depth = 1;
    arms.clearFlags = CameraClearFlags::Depth;
    // The intro's fly-over: over both, clearing to a solid colour and looking away from the boxes.
    auto& flyOver = world->createObject("FlyOver").addComponent<Camera>();
    flyOver.depth = 2;
    flyOver.clearFlags = CameraClearFlags::SolidColor;
    flyOver.backgroundColor = {0, 0, 1, 1};
    flyOver.transform().setPosition({0, 3, -10});
    // The target lies behind the position the other cameras look from, so no box comes into view
    // and the picture shows the clear colour alone.
    flyOver.transform().lookAt({0, 3, -20});
    frame();
    EXPECT_EQ(desktop->lastFrame().cameras, 1) << "only the fly-over drawn";
    const auto file = dir / "hidden.png";
    ASSERT_TRUE(presenter->capture(file, 1));
    const Picture shot = readPng(file);
    const auto [x, y] = onScreen(player, {0, 0, 0}, shot.width, shot.height);
    EXPECT_TRUE(isMostly(shot.at(x, y), 2)) << "the fly-over's blue where the player's camera would show a box";
    // Without the fly-over, the last camera that clears colour is the player's. The arms camera
    // above it clears depth only and hides nothing, so both are drawn.
    flyOver.setEnabled(false);
    frame();
    EXPECT_EQ(desktop->lastFrame().cameras, 2) << "the player's and the arms camera again";
}

// Pixels across the red box's left edge, along the row through its centre, that are neither the
// box's red nor the grey beside it.
int edgeWidth(const Picture& shot, int x, int y) {
    int blended = 0;
    for (int i = x; i > 0 && i > x - 60; --i) {
        const Color c = shot.at(i, y);
        const float redness = c.r - c.g;
        if (redness > 0.15f && redness < 0.85f) ++blended;
    }
    return blended;
}

TEST_F(DesktopPresenterTest, AnEnabledDepthOfFieldBlursTheViewAndSwitchingItOffSharpensIt) {
    Camera& cam = buildScene();
    auto& volume = world->createObject("Post Processing Volume").addComponent<PostProcessVolume>();
    volume.depthOfField.enabled = true;
    frame();
    // The centre of the red box's front face, at z = -1. Camera and window stay the same, so the
    // point is valid for both captures.
    const auto [x, y] = onScreen(cam, {-3, 0, -1}, desktop->width(), desktop->height());
    ASSERT_TRUE(presenter->capture(dir / "blurred.png", 1));
    const Picture blurred = readPng(dir / "blurred.png");
    EXPECT_TRUE(isMostly(blurred.at(x, y), 0));
    EXPECT_GE(edgeWidth(blurred, x, y), 3);

    // Switches off the volume component while its depth of field setting stays enabled, so a
    // disabled volume must have no effect at all.
    volume.setEnabled(false);
    frame();
    ASSERT_TRUE(presenter->capture(dir / "sharp.png", 1));
    EXPECT_LE(edgeWidth(readPng(dir / "sharp.png"), x, y), 1);
}

TEST_F(DesktopPresenterTest, CaptureRequestsOfThePlatformAreMadeAfterTheFrameIsDrawn) {
    buildScene();
    Platform platform;
    platform.setCaptureFolder(dir / "captures");
    // The test's own platform takes the place of the current one, so the request and the capture
    // folder belong to this test alone.
    Platform::setCurrent(&platform);
    ASSERT_TRUE(platform.requestScreenCapture("Image 1.png", 1));
    // The request only queues the capture; the picture is written during this frame, once there is
    // something drawn to save.
    frame();
    // The platform is a local object, so it must stop being the current one before it goes out of
    // scope.
    Platform::setCurrent(nullptr);
    const Picture shot = readPng(dir / "captures/Image 1.png");
    EXPECT_EQ(shot.width, desktop->width());
}

TEST_F(DesktopPresenterTest, ClosingTheWindowEndsTheFrames) {
    EXPECT_TRUE(presenter->beginFrame());
    desktop->pushClose();
    EXPECT_FALSE(presenter->beginFrame());
}

TEST_F(DesktopPresenterTest, TheCanvasButtonIsDrawnAndAMouseClickOnItRunsItsEvent) {
    buildScene();
    // 100 x 40 pixels, 10 pixels in from the top-left corner.
    SceneObject& button = element(canvas(), "Play", {10, 10}, {100, 40});
    button.addComponent<Image>().setColor({1, 1, 0, 1});
    int clicks = 0;
    button.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    frame();

    const auto file = dir / "ui.png";
    ASSERT_TRUE(presenter->capture(file, 1));
    const Picture shot = readPng(file);
    // The middle of the button: 10 + 100 / 2 across and 10 + 40 / 2 down.
    const Color inside = shot.at(60, 30);
    EXPECT_GT(inside.r, 0.9f);
    EXPECT_GT(inside.g, 0.9f);
    EXPECT_LT(inside.b, 0.1f);
    EXPECT_GT(desktop->lastFrame().interfaceItems, 0);

    // A press and release on the button clicks it; one that ends elsewhere does not.
    desktop->pushMouseButton(60, 30, 1, true);
    // Press and release arrive within one frame and must still count as a click, as a quick tap
    // between two frames would.
    desktop->pushMouseButton(60, 30, 1, false);
    frame();
    EXPECT_EQ(clicks, 1);
    desktop->pushMouseButton(60, 30, 1, true);
    // The release falls outside the button, so the press that began on it is dropped and the count
    // stays at 1.
    desktop->pushMouseButton(200, 200, 1, false);
    frame();
    EXPECT_EQ(clicks, 1);
    desktop->pushMouseButton(200, 200, 1, true);
    desktop->pushMouseButton(200, 200, 1, false);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopPresenterTest, TheMouseShowsHoverAndPressOnAButtonInItsTints) {
    SceneObject& object = element(canvas(), "Play", {10, 10}, {100, 40});
    object.addComponent<Image>().setColor({1, 1, 1, 1});
    Button& button = object.addComponent<Button>();
    button.colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
    button.colors.pressedColor = {0.25f, 0.25f, 0.25f, 1};
    // Without a fade, a new tint shows in full in the very next frame, so one frame() is enough
    // before each measurement.
    button.colors.fadeDuration = 0;
    button.colors.normalColor = {1, 1, 1, 1};
    button.colors.colorMultiplier = 1;
    frame();
    // Captures what the last frame drew and reads the button's middle. The image is white, so the
    // red value there is the tint itself.
    auto shownRed = [&] {
        const auto file = dir / "tint.png";
        EXPECT_TRUE(presenter->capture(file, 1));
        return readPng(file).at(60, 30).r;
    };
    EXPECT_GT(shownRed(), 0.95f);
    desktop->pushMouseMotion(60, 30);
    frame();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Highlighted);
    EXPECT_NEAR(shownRed(), 0.5f, 0.02f);
    desktop->pushMouseButton(60, 30, 1, true);
    frame();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Pressed);
    EXPECT_NEAR(shownRed(), 0.25f, 0.02f);
    desktop->pushMouseButton(60, 30, 1, false);
    frame();
    // The pointer is still over the button after the release, so it goes back to highlighted and
    // not to normal.
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Highlighted);
    // Below the 240 pixel high window, and so off the button.
    desktop->pushMouseMotion(300, 300);
    frame();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
    EXPECT_GT(shownRed(), 0.95f);
}

TEST_F(DesktopPresenterTest, TheMouseDragsSlidersAndTypesIntoTheTextFieldItFocused) {
    SceneObject& root = canvas();
    SceneObject& bar = element(root, "Volume", {20, 20}, {200, 20});
    bar.addComponent<Image>().setColor({0.2f, 0.2f, 0.2f, 1});
    auto& slider = bar.addComponent<Slider>();
    SceneObject& fieldObject = element(root, "Name", {20, 80}, {200, 30});
    fieldObject.addComponent<Image>();
    auto& field = fieldObject.addComponent<InputField>();
    SceneObject& label = element(fieldObject, "Text", {0, 0}, {200, 30});
    auto& text = label.addComponent<Text>();
    // The label covers the whole field; were it a target for the pointer, clicks could land on it
    // instead of on the field below.
    text.setRaycastTarget(false);
    field.textComponent = &text;
    std::vector<std::string> ended;
    field.onEndEdit.addListener([&](const std::string& t) { ended.push_back(t); });
    frame();

    // Pressed at a quarter of the bar, dragged to three quarters.
    desktop->pushMouseButton(70, 30, 1, true);
    frame();
    // The bar runs from x = 20 to 220, so a press at 70 gives (70 - 20) / 200 = 0.25, and the drag
    // to 170 gives 0.75.
    EXPECT_NEAR(slider.value(), 0.25f, 0.01f);
    desktop->pushMouseMotion(170, 30);
    desktop->pushMouseButton(170, 30, 1, false);
    frame();
    EXPECT_NEAR(slider.value(), 0.75f, 0.01f);

    // A click focuses the field; typed text and backspace edit it; keys do not reach the game.
    desktop->pushMouseButton(100, 95, 1, true);
    desktop->pushMouseButton(100, 95, 1, false);
    frame();
    EXPECT_TRUE(field.isFocused());
    desktop->pushText("Ridge");
    desktop->pushText("x");
    // Takes away the "x" typed just before, so the text checked below shows that typing and
    // deleting were applied in order.
    desktop->pushKey("Backspace", true);
    // A key press without typed text: it must add nothing to the field and, while the field has
    // focus, must not reach the game either.
    desktop->pushKey("W", true);
    frame();
    EXPECT_EQ(field.text(), "Ridge");
    EXPECT_EQ(text.text(), "Ridge");
    EXPECT_FALSE(Input::getKey("w"));
    // A click elsewhere ends the editing.
    desktop->pushMouseButton(300, 200, 1, true);
    desktop->pushMouseButton(300, 200, 1, false);
    frame();
    EXPECT_FALSE(field.isFocused());
    // Exactly one entry: the end of editing is reported once, with the finished text and not with
    // each change.
    EXPECT_EQ(ended, std::vector<std::string>{"Ridge"});
}

TEST_F(DesktopPresenterTest, KeysMouseAndFocusFromTheWindowReachTheInputModule) {
    // A free cursor is a pointer: its motion does not look around.
    desktop->pushMouseMotion(10, 10);
    // This first position gives the next motion something to be measured from.
    frame();
    desktop->pushMouseMotion(30, 0);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse X"), 0.0f);
    // Locked, the same motion turns the look axes.
    Input::setCursorLockState(CursorLockMode::Locked);
    // Puts the pointer back to the start in a frame of its own, so the frame after it holds just
    // the 20 by 10 pixel motion.
    desktop->pushMouseMotion(10, 10);
    frame();
    desktop->pushMouseMotion(30, 0);
    frame();
    // The look axes move 0.1 per pixel. Window y falls from 10 to 0, and upward motion counts as
    // positive on the axis.
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse X"), 2.0f) << "20 pixels right";
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse Y"), 1.0f) << "10 pixels up";
    // With no new motion the axis must return to zero; it reports movement per frame, not a
    // position.
    frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse X"), 0.0f);

    desktop->pushKey("W", true);
    frame();
    EXPECT_TRUE(Input::getKey("w"));
    desktop->pushFocus(false);
    frame();
    EXPECT_FALSE(Input::getKey("w")) << "keys held when focus goes are released";
    EXPECT_FALSE(world->applicationFocused());
    // Pushed while the window has no focus: losing it releases the keys that were held but does
    // not block later key events.
    desktop->pushKey("Escape", true);
    frame();
    EXPECT_TRUE(Input::getKeyDown("Escape"));
}

// Not under the virtual display: a run with no display says so once and goes on headless.
TEST(DesktopPresenterWithoutDisplay, SaysWhyInOneLineAndGivesNoPresenter) {
    const char* display = std::getenv("DISPLAY");
    // Copied, because the pointer from getenv may no longer be valid once the environment changes.
    const std::string keep = display ? display : "";
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string keepWayland = wayland ? wayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // Keeps the expected message off the test's own terminal output; the sink below still records
    // it.
    Console::setStderrEnabled(false);
    auto capture = std::make_shared<CaptureSink>();
    Console::addSink(capture);
    std::string why;
    auto presenter = app::makeDesktopPresenter({}, &why);
    // Console and environment are restored before the first check, since a failed ASSERT leaves
    // the test at once and would carry the changes into later tests.
    Console::removeSink(capture);
    Console::setStderrEnabled(true);
    // A variable that was not set at the start stays unset instead of becoming an empty one.
    if (display) ::setenv("DISPLAY", keep.c_str(), 1);
    if (wayland) ::setenv("WAYLAND_DISPLAY", keepWayland.c_str(), 1);
    EXPECT_EQ(presenter, nullptr);
    EXPECT_THAT(why, HasSubstr("DISPLAY is not set"));
    ASSERT_EQ(capture->messages().size(), 1u);
    EXPECT_THAT(capture->messages()[0].text, HasSubstr("running headless"));
}

} // namespace

namespace {

// The settings screen's window asks go through the platform; F11 switches the window itself and
// reports the switch back, so the settings can follow it.
TEST_F(DesktopPresenterTest, ThePlatformsWindowRequestsApplyAndF11IsReportedBack) {
    Platform& platform = Platform::current();
    platform.setWindowSize(400, 300);
    frame();
    EXPECT_EQ(desktop->width(), 400);
    EXPECT_EQ(desktop->height(), 300);
    desktop->pushKey("F11", true);
    frame();
    // The release gets a frame of its own, and the checks after it show that it does not switch
    // the window back.
    desktop->pushKey("F11", false);
    frame();
    EXPECT_TRUE(platform.fullscreen());
    EXPECT_EQ(desktop->width(), 640) << "the virtual display's size";
    platform.setFullscreen(false);
    frame();
    EXPECT_FALSE(platform.fullscreen());
    // Leaving fullscreen restores the 400 pixels asked for above, not the width the window was
    // opened with.
    EXPECT_EQ(desktop->width(), 400);
    // The platform was only borrowed through current(), so its window size is set back to the one
    // the fixture opens with.
    platform.setWindowSize(windowWidth, windowHeight);
}

} // namespace
