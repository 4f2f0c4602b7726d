#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

// A flat picture in the world (footprints, decals): a quad of `size` in its object's x-y plane,
// facing -z, tinted by `color` times its material's colour.
class SpriteRenderer final : public Renderer {
public:
    std::string sprite; // the picture's name; pictures are drawn as their tint only
    Color color = Color::white();
    Vector2 size{1, 1};
    bool flipX = false;
    bool flipY = false;

    Color tint() const;

    Kind kind() const override { return Kind::Sprite; }
    static void describe(TypeBuilder<SpriteRenderer>& t);
};

} // namespace engine
