/*
 * Looks up the hit object's transform at call time, through a reference that may be empty.
 */
#include "engine/physics/ControllerColliderHit.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Transform* ControllerColliderHit::transform() const {
    SceneObject* o = gameObject.get();
    return o ? &o->transform() : nullptr;
}

} // namespace engine
