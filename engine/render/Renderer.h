#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// What the mesh, picture and line renderers share: an enabled flag and material slots.
//
// `sharedMaterial` / `sharedMaterials` are the materials as authored: changing one changes
// every renderer that uses it. `material()` / `materialAt(i)` give this renderer its own copy of
// the slot, made on first access and put into the slot, so later `sharedMaterial` reads see
// the copy too.
class Renderer : public Behaviour {
public:
    enum class Kind { Mesh, Sprite, Line };

    ~Renderer() override;
    // Which renderer this is, so the presenter sorts them without casting.
    virtual Kind kind() const = 0;

    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    int materialCount() const { return static_cast<int>(materials_.size()); }
    // Puts `material` into slot `slot` as a shared material; out of range is an error.
    void setMaterialAt(int slot, std::shared_ptr<Material> material);

    // This renderer's own copy of the first slot (a default white material when there is none).
    Material& material() { return materialAt(0); }
    // This renderer's own copy of slot `slot` (out of range is an error, thrown).
    Material& materialAt(int slot);
    // Own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();

    // The colour the presenter draws with: the first material's colour, white without one.
    Color drawColor() const;

    static void describe(TypeBuilder<Renderer>& t);

    // --- engine internals ---
    std::int32_t& renderListIndex() { return renderListIndex_; }
    void onEnable() override;
    void onDisable() override;

private:
    void syncOwned();
    std::vector<std::shared_ptr<Material>> materials_;
    // owned_[i]: slot i holds this renderer's own copy (copies are not shared on cloning).
    std::vector<bool> owned_;
    std::int32_t renderListIndex_ = -1;
};

} // namespace engine
