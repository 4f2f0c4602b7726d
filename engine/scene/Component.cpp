/*
 * Passes a component's queries on to its owning scene object; name() alone copes without an owner,
 * using name_.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::compareTag(std::string_view tag) const { return owner_->compareTag(tag); }

const std::string& Component::name() const { return owner_ ? owner_->name() : name_; }

} // namespace engine
