/*
 * Manages a renderer's material slots and its place in the world's render list. Two parallel
 * vectors carry the slots: materials_ holds the pointers and owned_ tells which are private
 * copies. The setters store shared materials and clear the flag; materialAt() replaces a shared
 * one with a copy on first access and sets it.
 */
#include "engine/render/Renderer.h"

#include "engine/data/Reflection.h"
#include "engine/render/RenderWorld.h"

#include <stdexcept>
#include <string>

namespace engine {

Renderer::~Renderer() {
    if (renderListIndex_ >= 0)
        if (RenderWorld* w = RenderWorld::existing()) w->renderers.remove(*this);
}

void Renderer::onEnable() {
    if (RenderWorld* w = RenderWorld::current()) w->renderers.add(*this);
}

void Renderer::onDisable() {
    if (RenderWorld* w = RenderWorld::current()) w->renderers.remove(*this);
}

// New slots start as shared and existing flags are kept; call it before indexing owned_, which may
// be shorter than materials_.
void Renderer::syncOwned() { owned_.resize(materials_.size(), false); }

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.push_back(nullptr);
    materials_[0] = std::move(material);
    syncOwned();
    // The slot may have held a private copy before. With the flag left set, materialAt() would
    // hand out the shared material as if it were private, and edits would reach other renderers.
    owned_[0] = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

void Renderer::setMaterialAt(int slot, std::shared_ptr<Material> material) {
    if (slot < 0 || slot >= materialCount())
        throw std::out_of_range("material slot " + std::to_string(slot) + " of renderer '" + name() + "' (it has " +
                                std::to_string(materialCount()) + ")");
    materials_[slot] = std::move(material);
    syncOwned();
    owned_[slot] = false;
}

Material& Renderer::materialAt(int slot) {
    // Slot 0 is made on demand so that material() works on a renderer without materials; other
    // missing slots throw.
    if (slot == 0 && materials_.empty()) materials_.push_back(nullptr);
    if (slot < 0 || slot >= materialCount())
        throw std::out_of_range("material slot " + std::to_string(slot) + " of renderer '" + name() + "' (it has " +
                                std::to_string(materialCount()) + ")");
    syncOwned();
    if (!owned_[slot]) {
        // The copy replaces the shared pointer in the slot, and a null slot gets a copy of a fresh
        // default material. Later calls return the same copy.
        materials_[slot] = materials_[slot] ? Material::instanceOf(*materials_[slot])
                                            : Material::instanceOf(Material("Default-Material"));
        owned_[slot] = true;
    }
    return *materials_[slot];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    // With no slots the loop does not run, so the result stays empty, unlike material(), which
    // creates slot 0.
    for (int i = 0; i < materialCount(); ++i) materialAt(i);
    return materials_;
}

Color Renderer::drawColor() const {
    const Material* m = materials_.empty() ? nullptr : materials_.front().get();
    return m ? m->color() : Color::white();
}

void Renderer::describe(TypeBuilder<Renderer>& t) {
    t.property("materials", &Renderer::sharedMaterials, &Renderer::setSharedMaterials)
        .property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::setSharedMaterial);
}

} // namespace engine
