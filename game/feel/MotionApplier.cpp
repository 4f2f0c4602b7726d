/*
 * Sums the weighted output of the subscribed motions and writes it to one pivot. Motions join
 * through Subscribe. Each lateUpdate then ticks them in turn and applies the two sums once.
 */
#include "game/feel/MotionApplier.h"

#include "engine/data/Reflection.h"
#include "engine/scene/Transform.h"
#include "game/feel/Motion.h"

namespace game {

using engine::Vector3;

void MotionApplier::describe(engine::TypeBuilder<MotionApplier>& t) {
    t.field("applyMode", &MotionApplier::applyMode);
}

void MotionApplier::Subscribe(Motion& motion) { motions.emplace_back(&motion); }

void MotionApplier::awake() { thisTransform = &transform(); }

void MotionApplier::lateUpdate() {
    Vector3 location, angles;
    for (const engine::Ref<Motion>& ref : motions) {
        Motion* motion = ref.get();
        if (!motion) continue; // gone with its scene object
        // Tick goes first because it sets the targets and settings that the getters use to advance
        // the springs.
        motion->Tick();
        location = location + motion->GetLocation() * motion->Alpha();
        angles = angles + motion->GetEulerAngles() * motion->Alpha();
    }
    engine::Transform& pivot = thisTransform ? *thisTransform : transform();
    switch (applyMode) {
    case ApplyMode::Override:
        pivot.setLocalPosition(location);
        pivot.setLocalEulerAngles(angles);
        break;
    case ApplyMode::Add:
        // Builds on whatever the pivot holds now, so the sum accumulates over frames unless
        // something else rewrites the pivot in between.
        pivot.setLocalPosition(pivot.localPosition() + location);
        pivot.setLocalEulerAngles(pivot.localEulerAngles() + angles);
        break;
    }
}

} // namespace game
