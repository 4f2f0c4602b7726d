#pragma once

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Describe.h"

#include <memory>

namespace game {

// Counts level results in the result scene under "RateUsDialogCount" (+1 for a success, -1 for a
// failure) and opens the rating dialog on every second net success.
class RateUsDialog : public engine::Behaviour {
public:
    static inline engine::Ref<RateUsDialog> Instance;
    // The count at which the dialog opens.
    static constexpr int promptAtCount = 2;

    std::shared_ptr<const engine::ObjectTemplate> rateUsDialogTemplate;
    engine::Ref<engine::SceneObject> rateUsDialog; // the last copy created

    static void describe(engine::TypeBuilder<RateUsDialog>& t);

    // On creation.
    void awake() override;

    void addRateUsCount();
    // The count has no lower bound: every failure delays the prompt by one success.
    void subtractRateUsCount();
};

} // namespace game
