/*
 * Reduces the UI's draw list and the window size to one signature and feeds it to FrameIdler,
 * which asks for a draw when the signature differs from the previous one or the caller insists.
 * The table changes one property of a small menu at a time, always after two equal frames have
 * brought the idler to rest.
 */
#include "app/desktop/FrameIdler.h"

#include "support/WorldFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <functional>

using namespace engine;

namespace {

// A menu of a picture and a text; each case changes one thing and says whether it shows.
class FrameIdlerTest : public testing_support::WorldFixture {
protected:
    // Also called by hand between table cases, so it has to build everything anew and point
    // picture and label at the new components.
    void SetUp() override {
        WorldFixture::SetUp();
        SceneObject& canvas = world->createObject("Canvas");
        canvas.useTransform<RectTransform>();
        canvas.addComponent<Canvas>();
        SceneObject& pictureObject = canvas.createChild("Picture");
        pictureObject.useTransform<RectTransform>();
        picture = &pictureObject.addComponent<Image>();
        SceneObject& labelObject = canvas.createChild("Label");
        labelObject.useTransform<RectTransform>();
        label = &labelObject.addComponent<Text>();
        label->setText("PLAY");
    }
    // Builds the list from the live scene on every call, so a change made through picture or label
    // reaches the next signature. The size goes into both the layout and the signature.
    std::uint64_t shown(int width = 1280, int height = 720) {
        std::vector<UiDrawItem> items;
        world->system<UiSystem>().buildDrawList({static_cast<float>(width), static_cast<float>(height)}, items);
        return app::FrameIdler::signature(items, width, height);
    }

public:
    // Public because the table's lambdas reach them through a FrameIdlerTest&, which protected
    // access from a derived test would not allow.
    Image* picture = nullptr;
    Text* label = nullptr;
};

TEST_F(FrameIdlerTest, AFrameIsDrawnOnlyWhenWhatItShowsChanged) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument so the pointers are read when the case runs; copies
        // captured here would dangle after the first TearDown.
        std::function<void(FrameIdlerTest&)> change;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing", [](FrameIdlerTest&) {}, false},
        {"a colour", [](FrameIdlerTest& t) { t.picture->setColor({1, 0, 0, 1}); }, true},
        {"a text", [](FrameIdlerTest& t) { t.label->setText("PLAY!"); }, true},
        {"a fill", [](FrameIdlerTest& t) { t.picture->setFillAmount(0.5f); }, true},
        {"a picture", [](FrameIdlerTest& t) { t.picture->setSprite("textures/ui/Button.png"); }, true},
        {"a place", [](FrameIdlerTest& t) {
             dynamic_cast<RectTransform&>(t.picture->transform()).setSizeDelta({10, 10});
         }, true},
        {"something hidden", [](FrameIdlerTest& t) { t.label->setEnabled(false); }, true},
        {"a text set to what it was", [](FrameIdlerTest& t) { t.label->setText("PLAY"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh idler per case remembers no earlier signature, which is what the first
        // expectation relies on.
        app::FrameIdler idler;
        EXPECT_TRUE(idler.needsDrawing(shown(), false)); // the first frame is always drawn
        EXPECT_FALSE(idler.needsDrawing(shown(), false));
        EXPECT_TRUE(idler.idle());
        c.change(*this);
        EXPECT_EQ(idler.needsDrawing(shown(), false), c.drawn);
        EXPECT_EQ(idler.idle(), !c.drawn);
        // Rebuilding the world keeps one case's change out of the next. Ending on SetUp leaves a
        // live world for the TearDown that GoogleTest runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(FrameIdlerTest, AFrameThatMustBeDrawnIsDrawnThoughNothingChanged) {
    app::FrameIdler idler;
    // The answer is dropped: this call only stores the signature, so the next, equal frame is
    // drawn for no reason but the forced flag.
    idler.needsDrawing(shown(), false);
    EXPECT_TRUE(idler.needsDrawing(shown(), true));
    EXPECT_FALSE(idler.idle());
    // A new window size is a new picture.
    EXPECT_TRUE(idler.needsDrawing(shown(1920, 1080), false));
    EXPECT_FALSE(idler.needsDrawing(shown(1920, 1080), false));
}

} // namespace
