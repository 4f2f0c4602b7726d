#include "support/GameFixture.h"

#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/PrefsConstants.h"
#include "game/garage/ColorPickerTester.h"
#include "game/garage/GarageManager.h"
#include "packages/color_picker/ColorPicker.h"

#include <filesystem>

using namespace engine;
using game::PrefsConstants;

namespace {

class SelectedVehicleModel : public testing_support::GameFixture {
protected:
    SelectedVehicleModel() { root = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets"; }
};

// The pickup tinted in the garage and then driven in a jeep level of the same run: the level's body
// wears the tint on its own instance, lit as paint, while the garage's shared body material keeps
// the glow the garage gave it and nothing else drawn with it changes.
TEST_F(SelectedVehicleModel, TheDrivenBodyWearsTheKeptTintOnItsOwnMaterialWithoutTheGarageGlow) {
    Prefs::set(PrefsConstants::UNLOCKED_VEHICLE("1"), 1);
    world->loadScene("Garage");
    frames(3);
    game::GarageManager& garage = *game::GarageManager::Instance;
    garage.selectCarNextBtn();
    auto& tester = *game::ColorPickerTester::Instance;
    tester.changeValue();
    const std::shared_ptr<Material> shared = garage.carsArray[1].bodyMaterial;
    const Color red{1, 0, 0, 1};
    tester.picker->setCurrentColor(red);
    tester.picker->pickShade(4); // the top row's last cell: full saturation and value, red
    ASSERT_EQ(shared->getColor("_EmissionColor"), red);
    garage.startGamePlay();

    Prefs::set(PrefsConstants::SELECTED_LEVEL, 1);
    world->loadScene("GamePlay");
    frames(3);
    auto* body = world->findPath("/Players/Hummer/Pickup/Model/Pickup/Body")->getComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->sceneObject().activeInHierarchy());
    const Material& own = body->material();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(own.color(), red);
    EXPECT_EQ(own.getColor("_EmissionColor"), Color::black());
    EXPECT_EQ(shared->getColor("_EmissionColor"), red);
}

} // namespace
