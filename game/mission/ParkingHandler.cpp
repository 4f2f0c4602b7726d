/*
 * Turns trigger callbacks into parking progress. start() sets the image up as an empty filled one,
 * entering shows it, each stay callback adds to it, and leaving hides it. The image's own fill
 * amount is the progress, so there is no separate counter. The callbacks all pass through counts()
 * first, which rejects them once isFillingComplete is set.
 */
#include "game/mission/ParkingHandler.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/physics/Collider.h"

namespace game {

void ParkingHandler::describe(engine::TypeBuilder<ParkingHandler>& t) {
    t.field("comparingTag", &ParkingHandler::comparingTag)
        .field("fillingSpeed", &ParkingHandler::fillingSpeed)
        .field("parkingImage", &ParkingHandler::parkingImage)
        .field("imageBackToStartWhenExit", &ParkingHandler::imageBackToStartWhenExit)
        .field("ParkingCompleteEvent", &ParkingHandler::ParkingCompleteEvent)
        .state("isTrigger", &ParkingHandler::isTrigger)
        .state("isFillingComplete", &ParkingHandler::isFillingComplete);
}

void ParkingHandler::start() {
    if (!parkingImage) {
        engine::Console::error("No Image passed in parking handler");
        return;
    }
    if (!parkingImage->hasSprite()) {
        // Left as authored; the spot still fills and completes.
        engine::Console::error("Image Missing in parking image");
        return;
    }
    parkingImage->setType(engine::ImageType::Filled);
    parkingImage->setFillAmount(0.0f);
}

// Without its image the spot never completes (and says so once, at start).
bool ParkingHandler::counts(const engine::Collider& other) const {
    // The image is tested here on behalf of the callbacks, which use parkingImage without a check
    // of their own.
    return parkingImage && !isFillingComplete && other.sceneObject().tag() == comparingTag;
}

void ParkingHandler::onTriggerEnter(engine::Collider& other) {
    if (!counts(other)) return;
    // Only the first entry empties the image. Later ones resume: leaving at 0.4 continues from 0.4
    // unless imageBackToStartWhenExit emptied it on the way out.
    if (!isTrigger) {
        isTrigger = true;
        parkingImage->setFillAmount(0.0f);
    }
    engine::Console::log("trigger enter" + other.sceneObject().name());
    parkingImage->sceneObject().setActive(true);
}

void ParkingHandler::onTriggerStay(engine::Collider& other) {
    if (!counts(other)) return;
    parkingImage->setFillAmount(parkingImage->fillAmount() + fillingSpeed);
    if (parkingImage->fillAmount() >= 1.0f) {
        // Set before the event runs, so a trigger callback raised by the event's own actions is
        // already rejected by counts().
        isFillingComplete = true;
        parkingImage->sceneObject().setActive(false);
        ParkingCompleteEvent.invoke();
    }
}

void ParkingHandler::onTriggerExit(engine::Collider& other) {
    if (!counts(other)) return;
    parkingImage->sceneObject().setActive(false);
    if (imageBackToStartWhenExit) parkingImage->setFillAmount(0.0f);
}

} // namespace game
