/*
 * Sets up one shared vehicle rig as the vehicle chosen in the garage. On awake the stored index
 * selects a record, the matching model is shown, the rig takes over that record's handling,
 * collider and camera values, and the body parts receive the stored tint. The index also forms the
 * key of the tint, so the vehicles here must be in the same order as in the garage.
 */
#include "game/garage/SelectedVehicleModel.h"

#include "engine/log/Console.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "game/app/PrefsConstants.h"
#include "game/garage/ColorPickerTester.h"
#include "packages/vehicle/VehicleController.h"

#include <string>

namespace game {

void DrivenVehicle::describe(engine::TypeBuilder<DrivenVehicle>& t) {
    t.field("model", &DrivenVehicle::model)
        .field("bodyParts", &DrivenVehicle::bodyParts)
        .field("wheels", &DrivenVehicle::wheels)
        .field("colliderCenter", &DrivenVehicle::colliderCenter)
        .field("colliderSize", &DrivenVehicle::colliderSize)
        .field("mass", &DrivenVehicle::mass)
        .field("maxEngineForce", &DrivenVehicle::maxEngineForce)
        .field("topSpeed", &DrivenVehicle::topSpeed)
        .field("cameraDistance", &DrivenVehicle::cameraDistance)
        .field("cameraHeight", &DrivenVehicle::cameraHeight)
        .field("cameraLookHeight", &DrivenVehicle::cameraLookHeight);
}

void SelectedVehicleModel::describe(engine::TypeBuilder<SelectedVehicleModel>& t) {
    t.field("vehicles", &SelectedVehicleModel::vehicles)
        .field("chaseCamera", &SelectedVehicleModel::chaseCamera)
        .state("drivenVehicle", &SelectedVehicleModel::drivenVehicle)
        .state("tinted", &SelectedVehicleModel::tinted)
        .state("appliedTint", &SelectedVehicleModel::appliedTint);
}

void SelectedVehicleModel::awake() {
    // With no vehicles the rig stays as authored; this also guarantees that the fallback to
    // vehicle 0 below has a record to use.
    if (vehicles.empty()) return;
    const int selected = engine::Prefs::get(PrefsConstants::SELECTED_PLAYER);
    drivenVehicle = selected;
    // The stored index may not fit this scene's list: 5 with three vehicles falls back to 0. The
    // stored preference itself is not changed.
    if (selected < 0 || selected >= static_cast<int>(vehicles.size())) {
        engine::Console::warning("SelectedVehicle " + std::to_string(selected) + " is not one of the " +
                                 std::to_string(vehicles.size()) + " vehicles of " + sceneObject().name() +
                                 "; driving vehicle 0");
        drivenVehicle = 0;
    }
    // Each model is switched on or off explicitly, so it does not matter which ones were left
    // active in the scene.
    for (std::size_t i = 0; i < vehicles.size(); ++i)
        if (vehicles[i].model) vehicles[i].model->setActive(static_cast<int>(i) == drivenVehicle);
    const DrivenVehicle& v = vehicles[static_cast<std::size_t>(drivenVehicle)];
    fitRig(v);
    // Needs the final drivenVehicle, since paint looks up the tint by that index; after a fallback
    // it is vehicle 0's tint.
    paint(v);
}

// Each component is optional and skipped when absent, so the others are still fitted.
void SelectedVehicleModel::fitRig(const DrivenVehicle& v) {
    if (auto* controller = getComponent<packages::VehicleController>()) {
        // A record without wheels keeps the wheels the controller already has.
        if (!v.wheels.empty()) controller->wheels = v.wheels;
        controller->maxEngineForce = v.maxEngineForce;
        controller->topSpeed = v.topSpeed;
    }
    if (auto* chassis = getComponent<engine::BoxCollider>()) {
        chassis->setCenter(v.colliderCenter);
        chassis->setSize(v.colliderSize);
    }
    if (auto* body = getComponent<engine::Rigidbody>()) body->setMass(v.mass);
    if (chaseCamera) {
        chaseCamera->distance = v.cameraDistance;
        chaseCamera->height = v.cameraHeight;
        chaseCamera->lookHeight = v.cameraLookHeight;
    }
}

void SelectedVehicleModel::paint(const DrivenVehicle& v) {
    // Empty when the stored text is not a readable colour; the parts then keep their own base
    // colour.
    const auto tint = ColorPickerTester::fromHex(engine::Prefs::get(PrefsConstants::VEHICLE_COLOR_PREF(std::to_string(drivenVehicle))));
    for (const auto& part : v.bodyParts) {
        if (!part) continue;
        // The part's own instance, lit as paint: the glow the garage gives the shared body
        // material while tinting it is not carried onto the road.
        engine::Material& own = part->material();
        own.setColor("_EmissionColor", engine::Color::black());
        if (tint) own.setColor(*tint);
    }
    // Tells whether appliedTint holds a colour from this call; without a tint that field is left
    // unchanged.
    tinted = tint.has_value();
    if (tint) appliedTint = *tint;
}

} // namespace game
