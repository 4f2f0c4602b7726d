/*
 * Pulses an element's scale by adding or subtracting one step per update() and flipping
 * limitReached at either end. From scale 1 with the default values it takes ten frames up to 1.5
 * and ten back. update() works on the RectTransform that start() looked up, while stopMoving()
 * goes through transform() and needs no such lookup.
 */
#include "game/narrative/UIPopUpAnimationHandler.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"

namespace game {

namespace {

// Steps of 0.05 added in floats land a hair short of 1.5 (1.4999995 after ten), which would take
// an extra frame and overshoot to 1.55; the ends are met within this tolerance instead.
constexpr float endTolerance = 1e-4f;

} // namespace

void UIPopUpAnimationHandler::describe(engine::TypeBuilder<UIPopUpAnimationHandler>& t) {
    t.state("originalSize", &UIPopUpAnimationHandler::originalSize)
        .field("limitOfScale", &UIPopUpAnimationHandler::limitOfScale)
        .field("speedOfScalling", &UIPopUpAnimationHandler::speedOfScalling)
        .state("limitReached", &UIPopUpAnimationHandler::limitReached)
        .field("isStartMoving", &UIPopUpAnimationHandler::isStartMoving)
        .method("startMoving", &UIPopUpAnimationHandler::startMoving)
        .method("stopMoving", &UIPopUpAnimationHandler::stopMoving);
}

// The cast gives null when the object's transform is not a RectTransform; update() tests for that.
void UIPopUpAnimationHandler::start() { originalSize = dynamic_cast<engine::RectTransform*>(&transform()); }

void UIPopUpAnimationHandler::update() {
    if (!isStartMoving) return;
    engine::RectTransform* rect = originalSize.get();
    if (!rect) {
        // update() comes back here each frame, so the flag limits the error to one message.
        if (!reported_)
            engine::Console::error("UIPopUpAnimationHandler on '" + sceneObject().path() +
                                   "' needs an interface element (a RectTransform); the pulse does nothing");
        reported_ = true;
        return;
    }
    const engine::Vector3 step{speedOfScalling, speedOfScalling, speedOfScalling};
    if (!limitReached) {
        rect->setLocalScale(rect->localScale() + step);
        // Testing x is enough, as the step is equal on all axes. With a limit of 1.5 the tenth
        // step, 1.4999995, passes 1.4999 and turns the pulse round.
        if (rect->localScale().x >= limitOfScale - endTolerance) limitReached = true;
    } else {
        rect->setLocalScale(rect->localScale() - step);
        if (rect->localScale().x <= 1.0f + endTolerance) limitReached = false;
    }
}

void UIPopUpAnimationHandler::startMoving() { isStartMoving = true; }

void UIPopUpAnimationHandler::stopMoving() {
    isStartMoving = false;
    transform().setLocalScale({1.0f, 1.0f, 1.0f});
}

} // namespace game
