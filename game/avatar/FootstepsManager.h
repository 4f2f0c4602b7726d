#pragma once

#include "engine/data/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Routine.h"

#include <vector>

namespace game {

// A trail of footprints showing the way: taken in pairs, one footprint of every pair shows red
// at a time, the pairs' first and second alternating once a second.
class FootstepsManager : public engine::Behaviour {
public:
    engine::Color selectionColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color defaultColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    std::vector<engine::Ref<engine::SpriteRenderer>> footSteps; // collected on the first enabling
    float changeMaterialColorTime = 1.0f;
    int numberOfStepsInAChunk = 2;
    int currentStepIndex = 0;

    static void describe(engine::TypeBuilder<FootstepsManager>& t);

    void onEnable() override;
    void onDisable() override;

    engine::Routine highlight();

private:
    void paint();
    bool switchedOnBelowUs(const engine::SceneObject& object) const;
    bool collected_ = false;
};

} // namespace game
