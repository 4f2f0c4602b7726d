/*
 * Registers the garage's reflected types, along with those that set up the driven vehicle, and
 * adds a reset step. The step clears two static references, which are set in awake and would
 * otherwise outlast the world they belong to.
 */
#include "game/garage/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/garage/CarWithProperties.h"
#include "game/garage/ColorPickerTester.h"
#include "game/garage/GarageManager.h"
#include "game/garage/SelectedVehicleModel.h"

namespace game {

void registerGarageTypes(engine::TypeRegistry& registry) {
    registry.add<CarWithProperties>();
    registry.add<GarageManager>();
    registry.add<ColorPickerTester>();
    registry.add<DrivenVehicle>();
    registry.add<SelectedVehicleModel>();

    // A new world starts as a new process would: no instances.
    engine::ResetRegistry::add([] {
        GarageManager::Instance.reset();
        ColorPickerTester::Instance.reset();
    });
}

} // namespace game
