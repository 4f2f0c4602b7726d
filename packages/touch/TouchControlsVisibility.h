#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class CanvasGroup;
}

namespace packages {

// Put on the root of a group of touch controls: they fade out while the player uses keys, mouse
// or gamepad and come back at the first finger (Input::touchControlsShown), through the
// CanvasGroup on the same object (added when there is none). Only the group's opacity changes:
// the controls stay active and usable, so a faded-out pad still takes the finger that shows it.
//
//   - type: TouchControlsVisibility
class TouchControlsVisibility : public engine::Behaviour {
public:
    void onEnable() override;
    void update() override;

    static void describe(engine::TypeBuilder<TouchControlsVisibility>& t);

private:
    engine::Ref<engine::CanvasGroup> group_;
};

} // namespace packages
