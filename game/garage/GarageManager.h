#pragma once

#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/garage/CarWithProperties.h"

#include <vector>

namespace game {

// The garage: the vehicles one at a time on a turntable, paged through; a locked one bought with
// coins (the coins taken and the ownership stored as one transaction), the shown one tinted, and
// the ways out. Ownership is kept per vehicle index; the vehicle shown when leaving forwards is
// stored as the selected one.
class GarageManager : public engine::Behaviour {
public:
    static inline engine::Ref<GarageManager> Instance;

    std::vector<CarWithProperties> carsArray;
    engine::Ref<engine::Text> totalCoinsText;
    engine::Ref<engine::SceneObject> nextScreenButton;
    engine::Ref<engine::SceneObject> purchaseBtn; // its first child carries the price text
    engine::Ref<engine::SceneObject> purchaseDialog;
    engine::Ref<engine::SceneObject> notEnoughCoinsDialog;
    engine::Ref<engine::SceneObject> purchaseConfirmationDialog;
    engine::Ref<engine::SceneObject> colorPicker;
    engine::Ref<engine::SceneObject> rotatingCam;
    int totalCoins = 0;
    int selectedCarIndex = 0;
    CarWithProperties selectedCarWithProps;
    PurchasingObject purchasingObject = PurchasingObject::Vehicle;

    static void describe(engine::TypeBuilder<GarageManager>& t);
    // "Purchase" and the price with a dollar sign, on two lines.
    static std::string priceLabel(int price);

    // On creation.
    void awake() override;
    // Once before the first frame.
    void start() override;

    void selectCarNextBtn();
    void selectCarPrevBtn();
    void purchaseVehicle();
    void purchaseDialogYesBtn();
    void purchaseDialogNoBtn();
    void purchaseConfirmationDialogOkBtn();
    void toggleColorSelection();
    void startLevelSelection();
    void startGamePlay();
    void backToMainMenu();
    void showSelectedCar();
    void checkVehiclePurchaseStatus();
    void showPurchaseDialog();
    void vehiclePurchased();
    void playSuccessfulEventSound();

private:
    void click();
};

} // namespace game
