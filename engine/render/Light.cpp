/*
 * Adds the light to the current RenderWorld's list on enable, takes it out on disable, and
 * describes its authored fields.
 */
#include "engine/render/Light.h"

#include "engine/data/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Light::~Light() {
    // Covers a light destroyed while still listed; one that was never enabled keeps -1 and skips
    // this.
    if (renderListIndex_ >= 0)
        if (RenderWorld* w = RenderWorld::existing()) w->lights.remove(*this);
}

void Light::onEnable() {
    if (RenderWorld* w = RenderWorld::current()) w->lights.add(*this);
}

void Light::onDisable() {
    if (RenderWorld* w = RenderWorld::current()) w->lights.remove(*this);
}

void Light::describe(TypeBuilder<Light>& t) {
    t.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

} // namespace engine
