#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Vector3.h"
#include "game/feel/Spring.h"
#include "game/feel/SpringSettings.h"

namespace game {

class MotionApplier;

// One procedural motion of a pivot (the view's or the arms'): every frame its applier calls
// Tick() (the motion sets its springs' targets from the character's state and its feel data),
// then GetLocation() and GetEulerAngles() (the springs evaluated), and adds them up weighted by
// `alpha`. On creation a motion subscribes to `motionApplier`, or to the applier on its own scene
// object when none is authored; a motion with neither never runs.
class Motion : public engine::Behaviour {
public:
    float alpha = 1.0f;
    engine::Ref<MotionApplier> motionApplier;

    float Alpha() const { return alpha; }

    // On creation.
    void awake() override;

    virtual void Tick() = 0;
    virtual engine::Vector3 GetLocation() = 0;
    virtual engine::Vector3 GetEulerAngles() = 0; // degrees

    static void describe(engine::TypeBuilder<Motion>& t);

protected:
    // The getters' common pattern: (0, 0, 0) without touching the spring when the settings' asset
    // is missing, else the spring evaluated with those settings.
    static engine::Vector3 evaluate(Spring& spring, const SpringSettings* settings) {
        return settings ? spring.Evaluate(*settings) : engine::Vector3{};
    }
    // A missing authored reference: reported (every frame it is missing), and the tick is skipped.
    void reportMissing() const;
};

} // namespace game
