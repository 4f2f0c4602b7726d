/*
 * Hands the current world to the attached presenter at the draw step, doing nothing without a
 * presenter or world.
 */
#include "engine/render/Presenter.h"

#include "engine/scene/World.h"

namespace engine {

void PresentStep::attach(World& world, Presenter* presenter) { world.system<PresentStep>().presenter_ = presenter; }

void PresentStep::draw() {
    if (!presenter_) return;
    if (World* world = World::currentOrNull()) presenter_->present(*world);
}

} // namespace engine
