#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/data/LayerMask.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Material;
} // namespace engine

namespace game {

class FootstepPlayer;

// One kind of ground and the steps heard on it. The ground is known by the tag of the collider's
// object (any surface's tag before any surface's material), else by the material its renderer
// draws with.
struct FootstepSurface {
    std::string name;                                       // for the developer: "Grass", "Wood"
    std::vector<std::string> tags;                          // e.g. "Metal"
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::shared_ptr<const engine::AudioClip> audioClipWalking;
    std::shared_ptr<const engine::AudioClip> audioClipRunning;

    static void describe(engine::TypeBuilder<FootstepSurface>& t);
};

// Gives the footstep player the steps of the ground underfoot: every frame a ray looks down from
// just above the feet (the object's origin) and the first surface whose tag or material matches
// the collider it meets supplies the walking and running clips. Ground that matches none, or no
// ground at all (a jump), keeps the first surface's clips (the default ground).
class FootstepSurfaces : public engine::Behaviour {
public:
    engine::Ref<FootstepPlayer> footstepPlayer;
    std::vector<FootstepSurface> surfaces;
    float probeHeight = 0.5f;   // the ray starts this far above the feet...
    float probeDistance = 1.2f; // ...and looks this far down
    engine::LayerMask layerMask{1}; // Default
    int current = -1;           // the surface underfoot (index into surfaces), -1 before the first frame

    void update() override;
    // The surface the collider's object counts as: the index of the first match, or 0 (the
    // default), or -1 when there are no surfaces.
    int surfaceOf(const engine::SceneObject& ground) const;

    static void describe(engine::TypeBuilder<FootstepSurfaces>& t);
};

} // namespace game
