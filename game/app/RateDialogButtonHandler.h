#pragma once

#include "engine/data/Describe.h"

namespace game {

// The two buttons of the rating dialog. Rating opens the app's store page and leaves the dialog
// open; it also sets the count back to -2, so the next prompt waits for four more net successes.
class RateDialogButtonHandler : public engine::Behaviour {
public:
    // The count after the rate button: the next prompt comes at +2, four net successes later.
    static constexpr int countAfterRating = -2;

    static void describe(engine::TypeBuilder<RateDialogButtonHandler>& t);

    void rateUsButtonClicked();
    // Closes the dialog; the count is already 0 since the dialog opened.
    void notNowButtonClicked();
};

} // namespace game
