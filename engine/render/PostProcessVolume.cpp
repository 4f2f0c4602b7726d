/*
 * Keeps enabled volumes in the current world's render list and picks the one that applies.
 * onEnable adds the volume, while onDisable and the destructor take it out. winning() scans that
 * list afresh on each call, so a changed priority counts at once.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/data/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

PostProcessVolume::~PostProcessVolume() {
    // An index of -1 means the volume is already out of the list, so the world is looked up only
    // when an entry remains.
    if (renderListIndex_ >= 0)
        if (RenderWorld* w = RenderWorld::existing()) w->volumes.remove(*this);
}

void PostProcessVolume::onEnable() {
    if (RenderWorld* w = RenderWorld::current()) w->volumes.add(*this);
}

void PostProcessVolume::onDisable() {
    if (RenderWorld* w = RenderWorld::existing()) w->volumes.remove(*this);
}

PostProcessVolume* PostProcessVolume::winning() {
    RenderWorld* w = RenderWorld::existing();
    if (!w) return nullptr;
    PostProcessVolume* best = nullptr;
    // The comparison is strict, so of two volumes with equal priority the one earlier in the list
    // stays; a dead entry gives null and is skipped.
    for (const Ref<PostProcessVolume>& ref : w->volumes.items())
        if (PostProcessVolume* v = ref.get(); v && (!best || v->priority > best->priority)) best = v;
    return best;
}

void DepthOfField::describe(TypeBuilder<DepthOfField>& t) {
    t.field("enabled", &DepthOfField::enabled)
        .field("focusDistance", &DepthOfField::focusDistance)
        .field("aperture", &DepthOfField::aperture)
        .field("focalLength", &DepthOfField::focalLength);
}

void PostProcessVolume::describe(TypeBuilder<PostProcessVolume>& t) {
    t.field("weight", &PostProcessVolume::weight)
        .field("priority", &PostProcessVolume::priority)
        .field("depthOfField", &PostProcessVolume::depthOfField);
}

} // namespace engine
