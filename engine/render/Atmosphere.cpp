/*
 * Lists the component with the current RenderWorld while it is enabled, and gives its fields the
 * names used in scene data.
 */
#include "engine/render/Atmosphere.h"

#include "engine/data/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Atmosphere::~Atmosphere() {
    // The index starts at -1, so a component that never joined the list skips the world lookup
    // when it is destroyed.
    if (renderListIndex_ >= 0)
        if (RenderWorld* w = RenderWorld::existing()) w->atmospheres.remove(*this);
}

void Atmosphere::onEnable() {
    if (RenderWorld* w = RenderWorld::current()) w->atmospheres.add(*this);
}

void Atmosphere::onDisable() {
    if (RenderWorld* w = RenderWorld::current()) w->atmospheres.remove(*this);
}

void Atmosphere::describe(TypeBuilder<Atmosphere>& t) {
    t.field("skyHorizon", &Atmosphere::skyHorizon)
        .field("skyZenith", &Atmosphere::skyZenith)
        .field("skyGround", &Atmosphere::skyGround)
        .field("fogStart", &Atmosphere::fogStart)
        .field("fogEnd", &Atmosphere::fogEnd)
        .field("ambient", &Atmosphere::ambient);
}

} // namespace engine
