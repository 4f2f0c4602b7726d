/*
 * Keeps a running score of successes and failures in the preference store and opens the rating
 * dialog once it is high enough. Because the score is stored, it carries over between scenes and
 * runs.
 */
#include "game/app/RateUsDialog.h"

#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "game/app/PrefsConstants.h"

namespace game {

void RateUsDialog::describe(engine::TypeBuilder<RateUsDialog>& t) {
    t.field("rateUsDialogTemplate", &RateUsDialog::rateUsDialogTemplate)
        .state("rateUsDialog", &RateUsDialog::rateUsDialog)
        .method("addRateUsCount", &RateUsDialog::addRateUsCount)
        .method("subtractRateUsCount", &RateUsDialog::subtractRateUsCount);
}

void RateUsDialog::awake() { Instance = this; }

void RateUsDialog::addRateUsCount() {
    const int count = engine::Prefs::get(PrefsConstants::RATE_US_DIALOG_COUNT) + 1;
    engine::Prefs::set(PrefsConstants::RATE_US_DIALOG_COUNT, count);
    engine::Console::log("Add Rate Us Count");
    // From 0, success, failure, success, success gives 1, 0, 1, 2 and prompts on the last. The
    // test is not for equality, since a kept count can pass 2.
    if (count < promptAtCount) return;
    // Without a dialog the count is kept, so the prompt comes with the next success instead.
    if (!rateUsDialogTemplate) {
        engine::Console::error("RateUsDialog on " + sceneObject().path() + ": no rate-us dialog template is set");
        return;
    }
    engine::SceneObject* copy = engine::instantiate(*rateUsDialogTemplate);
    if (!copy) return; // the template's errors are reported by the instantiation
    rateUsDialog = copy;
    // Cleared only once a copy exists; a failed instantiation leaves the count, and the next
    // success tries again.
    engine::Prefs::set(PrefsConstants::RATE_US_DIALOG_COUNT, 0);
}

void RateUsDialog::subtractRateUsCount() {
    engine::Prefs::set(PrefsConstants::RATE_US_DIALOG_COUNT,
                          engine::Prefs::get(PrefsConstants::RATE_US_DIALOG_COUNT) - 1);
    engine::Console::log("Subtract Rate Us Count");
}

} // namespace game
