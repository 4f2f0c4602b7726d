/*
 * Runs the garage screen around one selected index. Paging changes the index, and showSelectedCar
 * then copies that vehicle's record, shows its model and decides between the purchase and the
 * next-screen button. A purchase goes from purchaseVehicle through the dialog to
 * purchaseDialogYesBtn, which asks the wallet before anything is unlocked. Leaving for level
 * selection or gameplay stores the index, which SelectedVehicleModel reads to choose the driven
 * vehicle.
 */
#include "game/garage/GarageManager.h"

#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdsHandler.h"
#include "game/app/CoinManager.h"
#include "game/app/GameSettings.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundManager.h"

namespace game {

void GarageManager::describe(engine::TypeBuilder<GarageManager>& t) {
    t.field("carsArray", &GarageManager::carsArray)
        .field("totalCoinsText", &GarageManager::totalCoinsText)
        .field("nextScreenButton", &GarageManager::nextScreenButton)
        .field("purchaseBtn", &GarageManager::purchaseBtn)
        .field("purchaseDialog", &GarageManager::purchaseDialog)
        .field("notEnoughCoinsDialog", &GarageManager::notEnoughCoinsDialog)
        .field("purchaseConfirmationDialog", &GarageManager::purchaseConfirmationDialog)
        .field("colorPicker", &GarageManager::colorPicker)
        .field("rotatingCam", &GarageManager::rotatingCam)
        .state("totalCoins", &GarageManager::totalCoins)
        .state("selectedCarIndex", &GarageManager::selectedCarIndex)
        .state("purchasingObject", &GarageManager::purchasingObject)
        .method("selectCarNextBtn", &GarageManager::selectCarNextBtn)
        .method("selectCarPrevBtn", &GarageManager::selectCarPrevBtn)
        .method("purchaseVehicle", &GarageManager::purchaseVehicle)
        .method("purchaseDialogYesBtn", &GarageManager::purchaseDialogYesBtn)
        .method("purchaseDialogNoBtn", &GarageManager::purchaseDialogNoBtn)
        .method("purchaseConfirmationDialogOkBtn", &GarageManager::purchaseConfirmationDialogOkBtn)
        .method("toggleColorSelection", &GarageManager::toggleColorSelection)
        .method("startLevelSelection", &GarageManager::startLevelSelection)
        .method("startGamePlay", &GarageManager::startGamePlay)
        .method("backToMainMenu", &GarageManager::backToMainMenu)
        .method("showSelectedCar", &GarageManager::showSelectedCar)
        .method("checkVehiclePurchaseStatus", &GarageManager::checkVehiclePurchaseStatus)
        .method("showPurchaseDialog", &GarageManager::showPurchaseDialog)
        .method("vehiclePurchased", &GarageManager::vehiclePurchased)
        .method("playSuccessfulEventSound", &GarageManager::playSuccessfulEventSound);
}

std::string GarageManager::priceLabel(int price) { return "Purchase\n" + std::to_string(price) + "$"; }

void GarageManager::awake() { Instance = this; }

void GarageManager::click() { SoundManager::Instance->playButtonClickSound(); }

void GarageManager::start() {
    nextScreenButton->setActive(false);
    purchaseBtn->setActive(false);
    totalCoins = engine::Prefs::get(PrefsConstants::TOTAL_COINS);
    totalCoinsText->setText(std::to_string(totalCoins));
    // Every model starts hidden, because showSelectedCar turns on just the selected one and the
    // paging methods hide just the one they leave.
    for (const CarWithProperties& car : carsArray) {
        car.carModel->setActive(false);
        // A model with a rigid body is taken out of the simulation so that it stays where it is
        // displayed instead of falling; a model without one needs nothing.
        if (auto* body = car.carModel->getComponent<engine::Rigidbody>()) {
            body->setIsKinematic(true);
            body->setUseGravity(false);
        }
    }
    showSelectedCar();
}

void GarageManager::showSelectedCar() {
    // This is a copy of the record, but its model and material still refer to the shared objects.
    // The at call throws for an index outside the list, so the garage needs at least one vehicle.
    selectedCarWithProps = carsArray.at(static_cast<std::size_t>(selectedCarIndex));
    selectedCarWithProps.carModel->setActive(true);
    // The camera object moves to the model's position, so models may stand at different places in
    // the scene.
    rotatingCam->transform().setPosition(selectedCarWithProps.carModel->transform().position());
    checkVehiclePurchaseStatus();
}

void GarageManager::selectCarNextBtn() {
    // The old model must be hidden before showSelectedCar replaces the record, or two vehicles
    // would be visible at once.
    selectedCarWithProps.carModel->setActive(false);
    // Wraps past the end: with three vehicles, index 2 would become 3, which is not below the
    // size, so it goes to 0.
    selectedCarIndex = selectedCarIndex + 1 >= static_cast<int>(carsArray.size()) ? 0 : selectedCarIndex + 1;
    showSelectedCar();
    click();
}

void GarageManager::selectCarPrevBtn() {
    selectedCarWithProps.carModel->setActive(false);
    // Wraps the other way: with three vehicles, index 0 would become -1 and goes to 2 instead.
    selectedCarIndex = selectedCarIndex - 1 < 0 ? static_cast<int>(carsArray.size()) - 1 : selectedCarIndex - 1;
    showSelectedCar();
    click();
}

// Switches both buttons off first and then turns on exactly one, so nothing is left over from the
// vehicle shown before.
void GarageManager::checkVehiclePurchaseStatus() {
    purchaseBtn->setActive(false);
    nextScreenButton->setActive(false);
    // Ownership is stored by list position, so reordering carsArray would hand a stored unlock to
    // a different vehicle.
    const bool owned = engine::Prefs::get(PrefsConstants::UNLOCKED_VEHICLE(std::to_string(selectedCarIndex))) == 1;
    // A free vehicle needs no stored unlock: price 0 passes here even when nothing was ever
    // bought.
    if (selectedCarWithProps.price <= 0 || owned) {
        nextScreenButton->setActive(true);
        return;
    }
    // The label is optional: without a child, or without text on the first one, the button still
    // appears. A price of 500 reads "Purchase" and below it "500$".
    if (purchaseBtn->transform().childCount() > 0)
        if (auto* label = purchaseBtn->transform().child(0).sceneObject().getComponent<engine::Text>())
            label->setText(priceLabel(selectedCarWithProps.price));
    purchaseBtn->setActive(true);
}

void GarageManager::purchaseVehicle() {
    // Recorded before the dialog opens, because the Yes button serves both kinds of purchase and
    // branches on this value.
    purchasingObject = PurchasingObject::Vehicle;
    showPurchaseDialog();
}

void GarageManager::showPurchaseDialog() {
    purchaseDialog->setActive(true);
    click();
}

void GarageManager::purchaseDialogYesBtn() {
    purchaseDialog->setActive(false);
    CoinManager& wallet = *CoinManager::Instance;
    // The balance is checked when the player confirms, not when the dialog opens, against the
    // price of the vehicle now selected.
    if (wallet.hasCoins(selectedCarWithProps.price, false)) {
        purchaseConfirmationDialog->setActive(true);
        if (purchasingObject == PurchasingObject::Vehicle) vehiclePurchased();
        else wallet.RemoveCoins(selectedCarWithProps.price);
    } else {
        notEnoughCoinsDialog->setActive(true);
    }
    click();
}

// Does not check the balance itself; purchaseDialogYesBtn does so before calling it.
void GarageManager::vehiclePurchased() {
    // The ownership and the coins as one transaction: a failed write leaves both as they were.
    engine::Prefs::transaction([&] {
        engine::Prefs::set(PrefsConstants::UNLOCKED_VEHICLE(std::to_string(selectedCarIndex)), 1);
        CoinManager::Instance->RemoveCoins(selectedCarWithProps.price);
    });
    // The same button state checkVehiclePurchaseStatus would choose for an owned vehicle, set
    // directly without reading the preference again.
    nextScreenButton->setActive(true);
    purchaseBtn->setActive(false);
    playSuccessfulEventSound();
}

void GarageManager::playSuccessfulEventSound() {
    SoundManager::Instance->PlayClip(GameSettings::getSuccessfulEventSound());
}

void GarageManager::purchaseDialogNoBtn() {
    purchaseDialog->setActive(false);
    click();
}

void GarageManager::purchaseConfirmationDialogOkBtn() {
    purchaseConfirmationDialog->setActive(false);
    click();
}

void GarageManager::toggleColorSelection() { colorPicker->setActive(!colorPicker->activeSelf()); }

void GarageManager::startLevelSelection() {
    click();
    // Stored before the scene change, so the choice is already in place when the next scene's
    // objects read it.
    engine::Prefs::set(PrefsConstants::SELECTED_PLAYER, selectedCarIndex);
    SceneFlow::changeScene(PrefsConstants::LEVEL_SELECTION_SCENE_NAME());
}

void GarageManager::startGamePlay() {
    engine::Prefs::set(PrefsConstants::SELECTED_PLAYER, selectedCarIndex);
    SceneFlow::changeScene(PrefsConstants::GAMEPLAY_SCENE_NAME());
    click();
}

// Stores no selection, so going back leaves the previously chosen vehicle as it was.
void GarageManager::backToMainMenu() {
    SceneFlow::changeScene(PrefsConstants::MAIN_MENU_SCENE_NAME());
    click();
    // The ads handler may be absent, and the way back to the menu works without it.
    if (AdsHandler::Instance) AdsHandler::Instance->showBackToHomeAd();
}

} // namespace game
