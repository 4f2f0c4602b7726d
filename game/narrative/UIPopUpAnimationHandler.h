#pragma once

#include "engine/data/Describe.h"
#include "engine/ui/RectTransform.h"

namespace game {

// A pulse for an interface element: its scale grows by a step every frame up to the limit, then
// shrinks by the same step down to 1, and again. Frame-stepped, so pauses do not slow it.
class UIPopUpAnimationHandler : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> originalSize; // the element's own, looked up before the first frame
    float limitOfScale = 1.5f;
    float speedOfScalling = 0.05f; // scale change per frame
    bool limitReached = false;     // true while shrinking
    bool isStartMoving = true;     // whether the pulse runs

    static void describe(engine::TypeBuilder<UIPopUpAnimationHandler>& t);

    // Once before the first frame.
    void start() override;
    // Every frame.
    void update() override;

    // Resumes the pulse from the current scale and direction.
    void startMoving();
    // Stops the pulse at scale 1.
    void stopMoving();

private:
    bool reported_ = false;
};

} // namespace game
