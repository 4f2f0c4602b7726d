/*
 * Runs the real garage scene and presses its buttons by calling the manager's handlers directly.
 * Each test stores a coin balance, loads the scene, lets three frames pass and then works through
 * the scene's singletons. Results are read back from the preferences, from which canvas objects
 * are visible, and from the colours of the body material.
 */
#include "support/GameFixture.h"

#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "game/app/PrefsConstants.h"
#include "game/garage/ColorPickerTester.h"
#include "game/garage/GarageManager.h"
#include "packages/color_picker/ColorPicker.h"

#include <filesystem>

using namespace engine;
using game::GarageManager;
using game::PrefsConstants;

namespace {

// The shipped garage: vehicles at 0, 2000 and 5000 coins.
class Garage : public testing_support::GameFixture {
protected:
    Garage() { root = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets"; }
    // The balance goes into the preferences before the scene loads, so it is already in place when
    // the manager starts up.
    GarageManager& open(int coins) {
        Prefs::set(PrefsConstants::TOTAL_COINS, coins);
        world->loadScene("Garage");
        frames(3);
        return *GarageManager::Instance;
    }
    bool shown(const char* path) { return world->findPath(path)->activeInHierarchy(); }
};

TEST_F(Garage, LeavingForwardStoresTheShownVehicleAndLeavingForTheMenuStoresNothing) {
    GarageManager& g = open(0);
    g.selectCarNextBtn();
    g.backToMainMenu();
    EXPECT_FALSE(Prefs::has(PrefsConstants::SELECTED_PLAYER));
    EXPECT_EQ(Prefs::get(PrefsConstants::AFTER_LOADING_SCENE_NAME), PrefsConstants::MAIN_MENU_SCENE_NAME());
    // Vehicle 1 is stored although it costs 2000 and the balance is 0: the selection kept is the
    // one on show, bought or not.
    g.startGamePlay();
    EXPECT_EQ(Prefs::getInt("SelectedVehicle", -1), 1);
    EXPECT_EQ(Prefs::get(PrefsConstants::AFTER_LOADING_SCENE_NAME), PrefsConstants::GAMEPLAY_SCENE_NAME());
}

TEST_F(Garage, ANegativePriceIsFreeAndAColourPurchaseTakesThePriceWithoutUnlocking) {
    GarageManager& g = open(3000);
    g.carsArray[1].price = -5;
    g.selectCarNextBtn();
    EXPECT_TRUE(shown("/Canvas/Play"));
    EXPECT_FALSE(shown("/Canvas/Purchase"));
    g.carsArray[1].price = 2000;
    // The price changed while vehicle 1 was already on show, so stepping away and back makes the
    // manager handle it again at 2000.
    g.selectCarPrevBtn();
    g.selectCarNextBtn();
    g.purchasingObject = game::PurchasingObject::Color;
    g.showPurchaseDialog();
    g.purchaseDialogYesBtn();
    EXPECT_EQ(Prefs::get(PrefsConstants::TOTAL_COINS), 1000); // taken once
    EXPECT_FALSE(Prefs::has(PrefsConstants::UNLOCKED_VEHICLE("1")));
    EXPECT_TRUE(shown("/Canvas/PurchaseConfirmationDialog"));
}

TEST_F(Garage, TheTintGoesToTheShownBodyAndComesBackForThatVehicle) {
    GarageManager& g = open(0);
    auto& tester = *game::ColorPickerTester::Instance;
    ASSERT_TRUE(tester.material);
    EXPECT_EQ(tester.material, g.carsArray[0].bodyMaterial);
    EXPECT_EQ(tester.material->color(), g.carsArray[0].defaultColor);
    auto& picker = *tester.picker;
    picker.sceneObject().transform().parent()->sceneObject().setActive(true);
    frames(1);
    picker.pickHue(4);
    picker.pickShade(4);
    // Hue 4 of 12 is a third of the circle, 120 degrees, which at full saturation and value is
    // pure green.
    const Color tint = packages::ColorPicker::fromHsv(4 / 12.0f, 1, 1);
    EXPECT_EQ(tester.material->color(), tint);
    EXPECT_EQ(tester.material->getColor("_EmissionColor"), tint);
    EXPECT_EQ(Prefs::get(PrefsConstants::VEHICLE_COLOR_PREF("0")), game::ColorPickerTester::toHex(tint));

    // Back in the garage another time: the kept tint in place of the jeep's own colour.
    tester.material->setColor(g.carsArray[0].defaultColor);
    world->loadScene("Garage");
    frames(3);
    // Compared as hex, the form in which the preference keeps the tint, so rounding in that
    // conversion cannot fail the check.
    EXPECT_EQ(game::ColorPickerTester::toHex(game::ColorPickerTester::Instance->material->color()),
              game::ColorPickerTester::toHex(tint));
}

} // namespace
