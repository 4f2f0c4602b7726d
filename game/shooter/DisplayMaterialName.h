#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"

namespace engine {
class Renderer;
class Text;
} // namespace engine

namespace game {

// A showcase label: the name of the shared material of `mesh`, shown once before the first frame.
class DisplayMaterialName : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> mesh;
    engine::Ref<engine::Text> materialText;

    // Once before the first frame.
    void start() override;

    static void describe(engine::TypeBuilder<DisplayMaterialName>& t);
};

} // namespace game
