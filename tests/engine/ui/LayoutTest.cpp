/*
 * Computes where elements land on screens given as plain sizes, and what is drawn there. The tests
 * set anchors, pivots and scales under a canvas, let the canvas scaler turn the screen size into
 * one factor, and compare the rectangles with pixels worked out by hand. The last test takes the
 * draw list from the UI system and checks its order and its final colours.
 */
#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;

namespace {

using LayoutTest = testing_support::UiFixture;

void expectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(LayoutTest, ScaleFactorFollowsWidthHeightOrABlendOnALogScale) {
    auto& scaler = canvasObject->addComponent<CanvasScaler>();
    scaler.setUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution({800, 600});
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    // The factor is 2 to the power of a blend of both ratios' base-2 logarithms. 1600 x 300 at 0.5
    // gives 0.5 * 1 + 0.5 * -1 = 0, so a factor of 1, where a plain average of 2 and 0.5 would
    // give 1.25. A zero width has no finite logarithm.
    const Case cases[] = {
        {{1600, 600}, 0.0f, 2.0f},          {{1600, 600}, 1.0f, 1.0f},
        {{1600, 600}, 0.5f, std::sqrt(2.0f)}, {{1600, 300}, 0.5f, 1.0f}, // twice as wide, half as high
        {{1600, 1200}, 0.3f, 2.0f},         {{0, 600}, 0.5f, 1.0f},     // a screen with no width: unscaled
    };
    for (const Case& c : cases) {
        scaler.setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactorFor(c.screen), c.factor, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    scaler.setMatchWidthOrHeight(3.0f);
    EXPECT_EQ(scaler.matchWidthOrHeight(), 1.0f);
}

TEST_F(LayoutTest, AnAnchoredElementUnderAScaledCanvasKeepsItsCornerAndScales) {
    auto& scaler = canvasObject->addComponent<CanvasScaler>();
    scaler.setUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution({800, 600});
    const Vector2 screen{1600, 1200}; // factor 2

    // A 100x50 badge hung from the top-right corner, 10 in and 20 down.
    SceneObject& badge = element(*canvasObject, "Badge");
    RectTransform& r = rectOf(badge);
    r.setAnchorMin({1, 1});
    r.setAnchorMax({1, 1});
    r.setPivot({1, 1});
    r.setAnchoredPosition({-10, -20});
    r.setSizeDelta({100, 50});
    // 110 is the 10-unit offset plus the width and 70 is 20 plus the height; doubled to pixels
    // they put the corner at (1380, 1060).
    expectRect(r.screenRect(screen), 1600 - 110 * 2, 1200 - 70 * 2, 200, 100);

    // A child stretched over the badge with a 5-unit margin.
    SceneObject& fill = element(badge, "Fill");
    RectTransform& f = rectOf(fill);
    f.setAnchorMin({0, 0});
    f.setAnchorMax({1, 1});
    // With stretched anchors the size delta is added to the parent's size: 90 x 40 units, doubled
    // to 180 x 80 pixels.
    f.setSizeDelta({-10, -10});
    expectRect(f.screenRect(screen), 1380 + 10, 1060 + 10, 180, 80);

    // Scaling the badge shrinks both about the badge's pivot, its top-right corner.
    r.setLocalScale({0.5f, 0.5f, 1});
    // The pivot stays at (1580, 1160), so a width of 100 starts at 1480. The child's margin halves
    // with it, from 10 pixels to 5.
    expectRect(r.screenRect(screen), 1480, 1110, 100, 50);
    expectRect(f.screenRect(screen), 1485, 1115, 90, 40);

    // A wider screen keeps the corner: the badge follows the canvas edge.
    r.setLocalScale({1, 1, 1});
    // Match 1 takes the factor from the height alone, 1200 / 600 = 2; by width it would grow to 3.
    scaler.setMatchWidthOrHeight(1.0f);
    expectRect(r.screenRect({2400, 1200}), 2400 - 220, 1060, 200, 100);
}

TEST_F(LayoutTest, TheDrawListIsBackToFrontWithGroupAlphaAndDisabledTint) {
    SceneObject& back = element(*canvasObject, "Back");
    back.addComponent<Image>().setColor({1, 0, 0, 1});
    SceneObject& front = element(*canvasObject, "Front");
    auto& group = front.addComponent<CanvasGroup>();
    group.setAlpha(0.5f);
    front.addComponent<Image>().setColor({1, 1, 1, 0.8f});
    auto& slider = front.addComponent<Slider>();
    SceneObject& hidden = element(*canvasObject, "Hidden");
    hidden.addComponent<Image>().setEnabled(false);

    std::vector<UiDrawItem> items;
    world->system<UiSystem>().buildDrawList({800, 600}, items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(&items[0].graphic->sceneObject(), &back);
    EXPECT_EQ(&items[1].graphic->sceneObject(), &front);
    EXPECT_NEAR(items[1].color.a, 0.4f, 1e-5f);
    EXPECT_NEAR(items[1].graphic->displayedColor().a, 0.4f, 1e-5f);

    // A control that cannot be used is drawn with its disabled tint.
    group.setInteractable(false);
    // The image is white, so its drawn red is the tint itself, while the tint's alpha multiplies
    // the earlier 0.5 * 0.8. The vector is passed again and must be refilled, not added to.
    world->system<UiSystem>().buildDrawList({800, 600}, items);
    EXPECT_NEAR(items[1].color.r, slider.disabledColor().r, 1e-5f);
    EXPECT_NEAR(items[1].color.a, 0.4f * slider.disabledColor().a, 1e-5f);
}

} // namespace
