/*
 * Writes a renderer's material name into a text element a single time, so a material assigned
 * later is not shown.
 */
#include "game/shooter/DisplayMaterialName.h"

#include "engine/data/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace game {

void DisplayMaterialName::describe(engine::TypeBuilder<DisplayMaterialName>& t) {
    t.field("mesh", &DisplayMaterialName::mesh).field("materialText", &DisplayMaterialName::materialText);
}

void DisplayMaterialName::start() {
    engine::Text* text = materialText.get();
    const engine::Renderer* renderer = mesh.get();
    if (!text || !renderer) return;
    const auto material = renderer->sharedMaterial();
    // A renderer without a material clears the label instead of leaving the authored text.
    text->setText(material ? material->name() : std::string());
}

} // namespace game
