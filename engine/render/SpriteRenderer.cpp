#include "engine/render/SpriteRenderer.h"

#include "engine/data/Reflection.h"

namespace engine {

Color SpriteRenderer::tint() const {
    const Color m = drawColor();
    return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

std::shared_ptr<const Texture> SpriteRenderer::picture() const {
    if (sprite.empty()) return nullptr;
    if (pictureOf_ != sprite) {
        // A sprite name with no picture file behind it is drawn as its tint, as before pictures were read.
        std::string problem;
        picture_ = Texture::exists(sprite) ? Texture::find(sprite, "sprite renderer on '" + sceneObject().path() + "'", problem)
                                           : nullptr;
        pictureOf_ = sprite;
    }
    return picture_;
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
