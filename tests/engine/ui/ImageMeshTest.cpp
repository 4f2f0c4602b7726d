/*
 * Builds the triangles of a UI image from its settings, a rectangle, a picture size and a canvas
 * scale, and checks them by geometry. A test sets up the image, calls mesh(), then uses area(),
 * covers() and expectUndistorted() to see how much is drawn, where, and which part of the picture
 * lands there. Settings stay on the image between calls, so later steps build on earlier ones. The
 * last test instead loads images from a template and reads the components back.
 */
#include "UiTestScene.h"
#include "support/AssetFolderFixture.h"

#include "engine/Register.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageMesh.h"
#include "engine/ui/RegisterUi.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;

namespace {

class ImageMeshTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        image = &element(*canvasObject, "Picture").addComponent<Image>();
    }
    std::vector<UiVertex> mesh(ScreenRect rect, Vector2 spriteSize = {64, 64}, float scaleFactor = 1.0f) const {
        std::vector<UiVertex> out;
        ImageMesh::build(*image, rect, spriteSize, scaleFactor, out);
        return out;
    }
    Image* image = nullptr;
};

// Takes half the cross product of two edges per triangle; the absolute value makes winding
// irrelevant. Overlaps count twice, so doubled pieces show up as too large a total.
float area(const std::vector<UiVertex>& v) {
    float total = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        total += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return total;
}

// Whether `p` lies inside one of the triangles (or on an edge).
bool covers(const std::vector<UiVertex>& v, Vector2 p) {
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        // Each value tells on which side of one edge p lies, with zero on the line itself. Three
        // equal signs put p inside, and both signs are accepted because the triangles may wind
        // either way.
        const float d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const float d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
        const float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

// A picture stretched over `r` without distortion: each corner reads the point of the picture
// under it (v runs down from the picture's top row).
void expectUndistorted(const std::vector<UiVertex>& v, ScreenRect r) {
    // Corners are enough, as texture coordinates run linearly between them. In {100, 200, 80, 80}
    // a corner at (120, 260) must read u = 20 / 80 = 0.25 and v = 1 - 60 / 80 = 0.25. An empty
    // mesh passes unchecked, so callers measure the area too.
    for (const UiVertex& x : v) {
        EXPECT_NEAR(x.uv.x, (x.position.x - r.x) / r.width, 1e-4f);
        EXPECT_NEAR(x.uv.y, 1.0f - (x.position.y - r.y) / r.height, 1e-4f);
    }
}

const ScreenRect square{100, 200, 80, 80};

TEST_F(ImageMeshTest, ASimpleImageStretchesItsPictureOrFitsItWithPreservedAspect) {
    const ScreenRect wide{0, 0, 200, 100};
    auto v = mesh(wide);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(area(v), 200.0f * 100.0f);
    expectUndistorted(v, wide);

    image->setPreserveAspect(true);
    v = mesh(wide, {32, 64}); // half as wide as tall: 50 x 100, centred
    EXPECT_FLOAT_EQ(area(v), 50.0f * 100.0f);
    expectUndistorted(v, {75, 0, 50, 100});

    EXPECT_TRUE(mesh({0, 0, 0, 40}).empty()) << "a rectangle without width draws nothing";
}

TEST_F(ImageMeshTest, ASlicedImageKeepsItsCornersAtTheirSizeAndShrinksThemInASmallRectangle) {
    image->setType(ImageType::Sliced);
    image->setSpriteBorder(16);
    // A 64-pixel picture with 16-pixel borders, on a canvas at twice the size: 32-pixel corners.
    auto v = mesh({0, 0, 300, 100}, {64, 64}, 2.0f);
    ASSERT_EQ(v.size(), 9u * 6u);
    EXPECT_FLOAT_EQ(area(v), 300.0f * 100.0f);
    // The bottom-left corner piece: the picture's bottom-left quarter of its border, unstretched.
    EXPECT_EQ(v[0].position, (Vector2{0, 0}));
    // Vertex 0 is the piece's bottom-left and vertex 2 its opposite corner. The border takes 16 of
    // 64 pixels, which gives u = 0.25 and v = 1 - 0.25 = 0.75 there.
    EXPECT_EQ(v[0].uv, (Vector2{0, 1}));
    EXPECT_EQ(v[2].position, (Vector2{32, 32}));
    EXPECT_EQ(v[2].uv, (Vector2{0.25f, 0.75f}));

    // The drawn border is its size times the canvas scale, divided by the multiplier: 16 * 2 / 4 =
    // 8 pixels.
    image->setPixelsPerUnitMultiplier(4.0f); // the same picture drawn with thinner borders
    v = mesh({0, 0, 300, 100}, {64, 64}, 2.0f);
    EXPECT_EQ(v[2].position, (Vector2{8, 8}));

    image->setPixelsPerUnitMultiplier(1.0f);
    // Two 32-pixel borders need 64 pixels but find 40 across and 20 up, so they are cut to 20 and
    // 10. The middle row and column shrink to nothing, which leaves the four corners.
    v = mesh({0, 0, 40, 20}, {64, 64}, 2.0f); // smaller than both borders: each side takes half
    EXPECT_FLOAT_EQ(area(v), 40.0f * 20.0f);
    EXPECT_EQ(v[2].position, (Vector2{20, 10}));
    EXPECT_EQ(v.size(), 4u * 6u) << "the pieces between the borders have no size";

    // The hole runs from x 32 to 268 and from y 32 to 68, so (150, 50) falls in it and (150, 10)
    // on the bottom strip.
    image->setFillCenter(false); // a frame
    v = mesh({0, 0, 300, 100}, {64, 64}, 2.0f);
    EXPECT_EQ(v.size(), 8u * 6u);
    EXPECT_FALSE(covers(v, {150, 50}));
    EXPECT_TRUE(covers(v, {150, 10}));

    EXPECT_EQ(mesh({0, 0, 300, 100}, {0, 0}).size(), 6u) << "without a picture: one plain rectangle";
}

TEST_F(ImageMeshTest, BordersAndTheirScaleRefuseWhatWouldBreakTheLayout) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float given, border, multiplier;
    };
    // Each value goes to both setters. Negative, NaN and zero end at the lower limits; the
    // multiplier's is above zero because the border is divided by it. Infinity ends at maxScale,
    // and 12 passes unchanged.
    const Case cases[] = {{-4, 0, 0.01f}, {nan, 0, 0.01f}, {0, 0, 0.01f}, {12, 12, 12}, {inf, Image::maxScale, Image::maxScale}};
    image->setType(ImageType::Sliced);
    for (const Case& c : cases) {
        image->setSpriteBorder(c.given);
        image->setPixelsPerUnitMultiplier(c.given);
        EXPECT_EQ(image->spriteBorder(), c.border) << c.given;
        EXPECT_EQ(image->pixelsPerUnitMultiplier(), c.multiplier) << c.given;
        // Whatever was given, the pieces still cover the rectangle exactly.
        EXPECT_NEAR(area(mesh({0, 0, 300, 100}, {64, 64}, 2.0f)), 300.0f * 100.0f, 0.01f) << c.given;
    }
    // NaN compares false with everything, so a plain test for width <= 0 would let it through; it
    // must count as no width.
    EXPECT_TRUE(mesh({0, 0, nan, 40}).empty());
}

TEST_F(ImageMeshTest, ATiledImageRepeatsItsPictureAndCutsTheLastPieces) {
    image->setType(ImageType::Tiled);
    auto v = mesh({0, 0, 25, 10}, {10, 10});
    ASSERT_EQ(v.size(), 3u * 6u);
    EXPECT_FLOAT_EQ(area(v), 250.0f);
    // The last piece is the cut one, 5 of 10 pixels wide. Its final vertex lies on its left edge
    // and the fifth from the end on its right, so these checks rely on the order of the corners.
    EXPECT_FLOAT_EQ(v.back().uv.x, 0.0f);
    EXPECT_FLOAT_EQ(v[v.size() - 5].uv.x, 0.5f) << "the last column shows half the picture";
    EXPECT_EQ(mesh({0, 0, 4000, 4000}, {2, 2}).size(), 6u) << "too many pieces: stretched instead";
}

TEST_F(ImageMeshTest, ABarFillShowsItsAmountFromItsOrigin) {
    image->setType(ImageType::Filled);
    image->setFillAmount(0.25f);
    struct Case {
        FillMethod method;
        int origin;
        Vector2 inside, outside;
    };
    // A quarter of 80 is a strip of 20: x from 100 to 120 for Horizontal from origin 0, 160 to 180
    // from origin 1. Each outside point lies in the opposite origin's strip, so swapped origins
    // fail.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {110, 240}, {170, 240}}, // from the left
        {FillMethod::Horizontal, 1, {170, 240}, {110, 240}}, // from the right
        {FillMethod::Vertical, 0, {140, 210}, {140, 270}},   // from the bottom
        {FillMethod::Vertical, 1, {140, 270}, {140, 210}},   // from the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin);
        image->setFillMethod(c.method);
        image->setFillOrigin(c.origin);
        const auto v = mesh(square);
        EXPECT_FLOAT_EQ(area(v), 0.25f * 80 * 80);
        EXPECT_TRUE(covers(v, c.inside));
        EXPECT_FALSE(covers(v, c.outside));
        // Compared with the whole square, not the strip: a fill cuts the picture and must not
        // squeeze it into the part shown.
        expectUndistorted(v, square);
    }
}

TEST_F(ImageMeshTest, ARadialFillSweepsFromItsOriginInItsDirection) {
    image->setType(ImageType::Filled);
    // Half of a square, from each origin, both ways: the half the sweep has passed shows.
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        Vector2 inside, outside;
    };
    const Vector2 left{105, 240}, right{175, 240}, bottom{140, 205}, top{140, 275};
    // These lie on either side of the diagonal where a quarter turn around a corner stands at
    // half. Measured from the bottom-left corner, (10, 65) is above it and (70, 15) below.
    const Vector2 nearTopLeft{110, 265}, nearBottomRight{170, 215};
    // The origin picks the side where the sweep starts in Radial360, the edge it turns about in
    // Radial180 and the corner in Radial90. An amount of 0.5 is thus 180, 90 or 45 degrees, and
    // each covers half of a square.
    const Case cases[] = {
        {FillMethod::Radial360, 0, true, left, right},   // from the bottom, clockwise: through the left
        {FillMethod::Radial360, 0, false, right, left},
        {FillMethod::Radial360, 1, true, bottom, top},   // from the right, clockwise: down first
        {FillMethod::Radial360, 2, true, right, left},   // from the top: through the right
        {FillMethod::Radial360, 3, true, top, bottom},   // from the left: up first
        {FillMethod::Radial180, 0, true, left, right},   // around the bottom edge from the left
        {FillMethod::Radial180, 1, true, top, bottom},   // around the left edge from the top
        {FillMethod::Radial180, 2, true, right, left},
        {FillMethod::Radial180, 3, true, bottom, top},
        {FillMethod::Radial90, 0, true, nearTopLeft, nearBottomRight}, // around the bottom-left corner from the top
        {FillMethod::Radial90, 0, false, nearBottomRight, nearTopLeft},
        {FillMethod::Radial90, 2, true, nearBottomRight, nearTopLeft},  // around the top-right from the bottom
    };
    image->setFillAmount(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << (c.clockwise ? " clockwise" : " anticlockwise"));
        image->setFillMethod(c.method);
        image->setFillOrigin(c.origin);
        image->setFillClockwise(c.clockwise);
        const auto v = mesh(square);
        EXPECT_NEAR(area(v), 0.5f * 80 * 80, 0.01f);
        EXPECT_TRUE(covers(v, c.inside));
        EXPECT_FALSE(covers(v, c.outside));
        expectUndistorted(v, square);
    }

    image->setFillMethod(FillMethod::Radial360);
    image->setFillOrigin(0);
    for (float amount : {0.1f, 0.6f, 1.0f}) {
        image->setFillAmount(amount);
        const auto v = mesh({0, 0, 300, 100});
        // Swept area grows with the amount and the whole rectangle is the end.
        EXPECT_LE(area(v), 300.0f * 100.0f + 0.01f) << amount;
        if (amount == 1.0f) EXPECT_NEAR(area(v), 300.0f * 100.0f, 0.05f);
        // A full turn from the middle of the bottom edge passes four corners, which makes five
        // triangles; the limit is six.
        EXPECT_LE(v.size(), 6u * 3u) << "a fan through the corners, not a ring of slices";
    }
    image->setFillAmount(0.0f);
    EXPECT_TRUE(mesh(square).empty());
}

class ImageFileTest : public testing_support::AssetFolderFixture {
protected:
    ImageFileTest() : AssetFolderFixture({"scenes", "templates"}) {}
    void SetUp() override {
        AssetFolderFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        registerUiTypes(TypeRegistry::instance());
    }
};

TEST_F(ImageFileTest, AFileSetsTheImageTypeAsImageTypeAndAnOverrideAsEither) {
    // In a component entry the key type already names the component, so the image's own type needs
    // the key imageType. An override path has picked the component before the dot, so type can
    // mean the image's there.
    write("templates/Bar.yaml", R"(
name: Bar
components: [{ type: RectTransform }]
children:
  - name: Fill
    components:
      - { type: RectTransform }
      - { type: Image, imageType: Sliced, spriteBorder: 12, fillCenter: false, pixelsPerUnitMultiplier: 2 }
)");
    runScene(R"(
objects:
  - name: Canvas
    components: [{ type: RectTransform }, { type: Canvas }]
    children:
      - { template: templates/Bar.yaml, name: Sliced }
      - { template: templates/Bar.yaml, name: Filled, overrides: { "Fill:Image.type": Filled } }
      - { template: templates/Bar.yaml, name: Tiled, overrides: { "Fill:Image.imageType": Tiled } }
)");
    const auto* sliced = world->find("/Canvas/Sliced/Fill")->getComponent<Image>();
    EXPECT_EQ(sliced->type(), ImageType::Sliced);
    EXPECT_FLOAT_EQ(sliced->spriteBorder(), 12.0f);
    EXPECT_FALSE(sliced->fillCenter());
    EXPECT_FLOAT_EQ(sliced->pixelsPerUnitMultiplier(), 2.0f);
    EXPECT_EQ(world->find("/Canvas/Filled/Fill")->getComponent<Image>()->type(), ImageType::Filled);
    EXPECT_EQ(world->find("/Canvas/Tiled/Fill")->getComponent<Image>()->type(), ImageType::Tiled);
}

} // namespace
