#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

// A flat picture in the world (footprints, decals): a quad of `size` in its object's x-y plane,
// facing -z, tinted by `color` times its material's colour.
class SpriteRenderer final : public Renderer {
public:
    std::string sprite; // the picture's name: textures/<sprite>.png (no such file: a plain quad of the tint)
    Color color = Color::white();
    Vector2 size{1, 1};
    bool flipX = false;
    bool flipY = false;

    Color tint() const;
    // The sprite's picture, read on first use: nullptr when no picture file has the sprite's name,
    // the stand-in when the file cannot be read.
    std::shared_ptr<const Texture> picture() const;

    Kind kind() const override { return Kind::Sprite; }
    static void describe(TypeBuilder<SpriteRenderer>& t);

private:
    mutable std::shared_ptr<const Texture> picture_;
    mutable std::string pictureOf_; // the sprite name picture_ was read for
};

} // namespace engine
