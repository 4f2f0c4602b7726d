/*
 * Binds the curve set's stored fields to reflection by name; the read accessors are not bound, so
 * a new field stays unknown there until it is added.
 */
#include "game/feel/ACurves.h"

#include "engine/data/Reflection.h"

namespace game {

void ACurves::describe(engine::TypeBuilder<ACurves>& t) {
    t.field("locationMultiplier", &ACurves::locationMultiplier)
        .field("locationSpring", &ACurves::locationSpring)
        .field("locationCurves", &ACurves::locationCurves)
        .field("rotationMultiplier", &ACurves::rotationMultiplier)
        .field("rotationSpring", &ACurves::rotationSpring)
        .field("rotationCurves", &ACurves::rotationCurves);
}

} // namespace game
