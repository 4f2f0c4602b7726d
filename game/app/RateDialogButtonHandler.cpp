/*
 * Handles the two answers to the rating dialog, each starting with the click sound. Only the
 * rating answer touches the stored count that RateUsDialog works with.
 */
#include "game/app/RateDialogButtonHandler.h"

#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/app/LinkNotice.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SoundManager.h"

namespace game {

void RateDialogButtonHandler::describe(engine::TypeBuilder<RateDialogButtonHandler>& t) {
    t.method("rateUsButtonClicked", &RateDialogButtonHandler::rateUsButtonClicked)
        .method("notNowButtonClicked", &RateDialogButtonHandler::notNowButtonClicked);
}

void RateDialogButtonHandler::rateUsButtonClicked() {
    SoundManager::Instance->playButtonClickSound();
    // Set before the link is tried, so the count is put back even if the page cannot be opened.
    engine::Prefs::set(PrefsConstants::RATE_US_DIALOG_COUNT, countAfterRating);
    // This app's own page in the store, by its package identifier.
    LinkNotice::openLink(engine::Platform::current().storePageLink());
}

void RateDialogButtonHandler::notNowButtonClicked() {
    SoundManager::Instance->playButtonClickSound();
    // Destroys the object this handler sits on, so it stays the last step.
    engine::World::current().destroy(sceneObject());
}

} // namespace game
