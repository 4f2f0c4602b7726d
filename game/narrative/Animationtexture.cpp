#include "game/narrative/Animationtexture.h"

#include "engine/time/Time.h"

namespace game {

void Animationtexture::describe(engine::TypeBuilder<Animationtexture>& t) {
    t.field("Animationspeed", &Animationtexture::Animationspeed).state("uvOffset", &Animationtexture::uvOffset);
}

void Animationtexture::lateUpdate() {
    uvOffset = uvOffset + Animationspeed * engine::Time::deltaTime();
    if (!renderer_) renderer_ = getComponent<engine::Renderer>();
    // The renderer's own material instance: other props with the same material keep theirs.
    if (renderer_->enabled()) renderer_->material().setMainTextureOffset(uvOffset);
}

} // namespace game
