#pragma once

#include "engine/data/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "packages/vehicle/VehicleCamera.h"
#include "packages/vehicle/VehicleWheel.h"

#include <vector>

namespace game {

// One garage vehicle as the jeep levels drive it: its model under the rig, the parts painted in
// its kept tint, and what differs in its handling. The place in the rig's list is the garage's
// vehicle index.
struct DrivenVehicle {
    engine::Ref<engine::SceneObject> model;
    std::vector<engine::Ref<engine::Renderer>> bodyParts;
    std::vector<packages::VehicleWheel> wheels; // the suspension, in the rig's space
    engine::Vector3 colliderCenter{0, 0.95f, 0};
    engine::Vector3 colliderSize{1.9f, 0.7f, 4.2f};
    float mass = 1500.0f;
    float maxEngineForce = 3000.0f; // newtons per driven wheel
    float topSpeed = 28.0f;         // units per second
    // The chase camera: behind, above, and the height above the rig it looks at.
    float cameraDistance = 7.5f;
    float cameraHeight = 3.0f;
    float cameraLookHeight = 1.2f;

    static void describe(engine::TypeBuilder<DrivenVehicle>& t);
};

// On the drivable rig of the levels: when the rig is first switched on, shows the model of the
// vehicle selected in the garage ("SelectedVehicle"), hides the others, gives the rig's vehicle
// controller, collider and body that vehicle's wheels, size, mass and engine (and the chase camera
// its distance), and paints its body parts in the tint the garage kept for it ("VehicleColorPref"
// and the index) on their own material instances, so nothing else drawn with the body material
// changes (and lit as paint, without the glow the garage gives the shared material). An index the
// rig does not have drives vehicle 0; no kept tint leaves the vehicle's own colour.
class SelectedVehicleModel : public engine::Behaviour {
public:
    std::vector<DrivenVehicle> vehicles;
    engine::Ref<packages::VehicleCamera> chaseCamera; // set back and up to the vehicle's size
    int drivenVehicle = -1; // the index driven, once chosen
    bool tinted = false;    // a kept tint was applied
    engine::Color appliedTint = engine::Color::white();

    static void describe(engine::TypeBuilder<SelectedVehicleModel>& t);

    // On creation (before the vehicle controller builds its wheels, once before the first frame).
    void awake() override;

private:
    void fitRig(const DrivenVehicle& v);
    void paint(const DrivenVehicle& v);
};

} // namespace game
