/*
 * Copies a source transform onto this object's own on each update, and does nothing while either
 * reference is empty.
 */
#include "game/shooter/CopyTransform.h"

#include "engine/data/Reflection.h"
#include "engine/scene/Transform.h"

namespace game {

void CopyTransform::describe(engine::TypeBuilder<CopyTransform>& t) { t.field("copy", &CopyTransform::copy); }

void CopyTransform::awake() { local = &transform(); }

void CopyTransform::update() {
    engine::Transform* source = copy.get();
    engine::Transform* own = local.get();
    if (!source || !own) return;
    own->setPositionAndRotation(source->position(), source->rotation());
    // Local scale ignores the parents, so the two can differ in world size under differently
    // scaled parents.
    own->setLocalScale(source->localScale());
}

} // namespace game
