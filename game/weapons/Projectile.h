#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class ObjectTemplate;
struct Collision;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A flying round: it passes through the player's body and other rounds, leaves an impact effect that
// suits the surface it strikes ("Blood", "Metal", "Dirt", "Concrete"), knocks down targets and sets
// off barrels and gas tanks. Every value is authored.
class Projectile : public engine::Behaviour {
public:
    using Templates = std::vector<std::shared_ptr<const engine::ObjectTemplate>>;

    float destroyAfter = 0.0f; // lifetime, seconds from the first frame
    bool destroyOnImpact = false;
    float minDestroyTime = 0.0f, maxDestroyTime = 0.0f; // the delay after a collision otherwise
    Templates bloodImpactTemplates, metalImpactTemplates, dirtImpactTemplates, concreteImpactTemplates;

    static void describe(engine::TypeBuilder<Projectile>& t);

    // Once before the first frame: no collisions with the player's body; the lifetime started.
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine DestroyAfter();
    engine::Routine DestroyTimer();
    void destroySelf();
};

} // namespace game
