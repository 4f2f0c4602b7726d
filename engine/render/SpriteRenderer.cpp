#include "engine/render/SpriteRenderer.h"

#include "engine/data/Reflection.h"

namespace engine {

Color SpriteRenderer::tint() const {
    const Color m = drawColor();
    return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.base<Renderer>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

} // namespace engine
