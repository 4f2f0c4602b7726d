#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/shooter/ScopeBehaviour.h"

namespace engine {
class Material;
class MeshRenderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A scope: aiming offsets, field-of-view and sensitivity factors, and a lens that shows its own
// material only while aiming.
class Scope : public ScopeBehaviour {
public:
    float multiplierMouseSensitivity = 0.8f;
    float multiplierSpread = 0.1f;
    std::string sprite;
    float swayMultiplier = 1.0f;
    engine::Vector3 offsetAimingLocation{};
    engine::Vector3 offsetAimingRotation{}; // Euler angles, degrees
    float fieldOfViewMultiplierAim = 0.9f;
    float fieldOfViewMultiplierAimWeapon = 0.7f;
    int materialIndex = 3; // the lens slot on the scope's mesh
    std::shared_ptr<engine::Material> materialHidden; // the lens while not aiming

    static void describe(engine::TypeBuilder<Scope>& t);

    // On creation: the first mesh renderer at or below the scope and its lens material.
    void awake() override;
    // Once before the first frame: the lens as when not aiming.
    void start() override;

    float GetMultiplierMouseSensitivity() const override { return multiplierMouseSensitivity; }
    float GetMultiplierSpread() const override { return multiplierSpread; }
    engine::Vector3 GetOffsetAimingLocation() const override { return offsetAimingLocation; }
    engine::Vector3 GetOffsetAimingRotation() const override { return offsetAimingRotation; }
    float GetFieldOfViewMultiplierAim() const override { return fieldOfViewMultiplierAim; }
    float GetFieldOfViewMultiplierAimWeapon() const override { return fieldOfViewMultiplierAimWeapon; }
    const std::string& GetSprite() const override { return sprite; }
    float GetSwayMultiplier() const override { return swayMultiplier; }
    // The lens material back in its slot.
    void OnAim() override;
    // The hidden material in the lens slot.
    void OnAimStop() override;

    // A mesh renderer exists and materialIndex is one of its slots.
    bool HasMaterialIndex() const;

private:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<engine::Material> materialDefault;
};

} // namespace game
