/*
 * Picks the walking and running clips for the ground below the object and hands them to the
 * footstep player. Each update() casts one ray, lets surfaceOf() turn the collider it meets into
 * an index, and compares that index with current, the one value carried between frames. The
 * player's clips are written only when the index changes, so between changes nothing here touches
 * them.
 */
#include "game/shooter/FootstepSurfaces.h"

#include "engine/audio/AudioClip.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/shooter/FootstepPlayer.h"
#include "game/shooter/Log.h"

#include <algorithm>

namespace game {

void FootstepSurface::describe(engine::TypeBuilder<FootstepSurface>& t) {
    t.field("name", &FootstepSurface::name)
        .field("tags", &FootstepSurface::tags)
        .field("materials", &FootstepSurface::materials)
        .field("audioClipWalking", &FootstepSurface::audioClipWalking)
        .field("audioClipRunning", &FootstepSurface::audioClipRunning);
}

void FootstepSurfaces::describe(engine::TypeBuilder<FootstepSurfaces>& t) {
    t.field("footstepPlayer", &FootstepSurfaces::footstepPlayer)
        .field("surfaces", &FootstepSurfaces::surfaces)
        .field("probeHeight", &FootstepSurfaces::probeHeight)
        .field("probeDistance", &FootstepSurfaces::probeDistance)
        .field("layerMask", &FootstepSurfaces::layerMask)
        .state("current", &FootstepSurfaces::current);
}

int FootstepSurfaces::surfaceOf(const engine::SceneObject& ground) const {
    // An empty list has no default to fall back on; with at least one surface the result is a
    // valid index.
    if (surfaces.empty()) return -1;
    // The tags of all surfaces are tried before any material, so list order decides only within a
    // pass. If surface 0 lists the ground's material and surface 2 lists its tag, the answer is 2.
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        const std::vector<std::string>& tags = surfaces[i].tags;
        if (std::find(tags.begin(), tags.end(), ground.tag()) != tags.end()) return static_cast<int>(i);
    }
    const engine::Renderer* renderer = ground.getComponent<engine::Renderer>();
    const engine::Material* material = renderer ? renderer->sharedMaterial().get() : nullptr;
    if (!material) return 0;
    // Two material objects loaded from the same asset still match through their path. The path
    // must be non-empty, or materials without one would all match each other.
    for (std::size_t i = 0; i < surfaces.size(); ++i)
        for (const auto& m : surfaces[i].materials)
            if (m && (m.get() == material || (!m->assetPath().empty() && m->assetPath() == material->assetPath())))
                return static_cast<int>(i);
    return 0;
}

void FootstepSurfaces::update() {
    FootstepPlayer* player = footstepPlayer.get();
    if (!player) {
        Log::ReferenceError(*this);
        return;
    }
    if (surfaces.empty()) return;
    const engine::Vector3 feet = transform().position();
    engine::RaycastHit hit;
    // A ray that meets nothing leaves this value: after landing on surface 2, a jump keeps 2. Only
    // before the first choice does it become 0, which differs from -1 and so gets the first clips
    // assigned.
    int underfoot = current < 0 ? 0 : current;
    // With the default 0.5 and 1.2 the ray ends 0.7 below the feet. Trigger volumes are ignored so
    // that they don't count as ground.
    if (engine::Physics::raycast(feet + engine::Vector3::up() * probeHeight, engine::Vector3::down(), hit,
                                 probeDistance, layerMask, engine::QueryTriggerInteraction::Ignore))
        if (const engine::Collider* ground = hit.collider.get()) underfoot = surfaceOf(ground->sceneObject());
    if (underfoot == current) return;
    current = underfoot;
    const FootstepSurface& s = surfaces[static_cast<std::size_t>(current)];
    player->audioClipWalking = s.audioClipWalking;
    player->audioClipRunning = s.audioClipRunning;
}

} // namespace game
