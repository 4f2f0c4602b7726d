#pragma once

#include "engine/data/EnumMember.h"
#include "engine/data/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

#include <memory>
#include <span>

namespace game {

// One vehicle of the garage; its place in the garage's list is the vehicle index.
struct CarWithProperties {
    engine::Ref<engine::SceneObject> carModel; // the display model
    int price = 0;                             // coins; 0 or less: free
    std::shared_ptr<engine::Material> bodyMaterial; // tinted by the colour picker
    engine::Color defaultColor = engine::Color::white();

    static void describe(engine::TypeBuilder<CarWithProperties>& t) {
        t.field("carModel", &CarWithProperties::carModel)
            .field("price", &CarWithProperties::price)
            .field("bodyMaterial", &CarWithProperties::bodyMaterial)
            .field("defaultColor", &CarWithProperties::defaultColor);
    }
};

// What a confirmed purchase buys.
enum class PurchasingObject : int { Vehicle = 0, Color = 1 };

inline std::span<const engine::EnumMember<PurchasingObject>> enumMembers(PurchasingObject) {
    static constexpr engine::EnumMember<PurchasingObject> m[] = {{"Vehicle", PurchasingObject::Vehicle},
                                                                 {"Color", PurchasingObject::Color}};
    return m;
}

} // namespace game
