#pragma once

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"

#include <memory>

namespace game {

// Shows the no-internet notice while no network is reachable and removes it when one returns.
// Survives scene changes; a copy met in a later scene removes itself.
class InternetCheck : public engine::Behaviour {
public:
    static inline engine::Ref<InternetCheck> Instance;

    bool isToCheckInternetConnection = false;
    std::shared_ptr<const engine::ObjectTemplate> noInternetDialog;
    engine::Ref<engine::SceneObject> netCheckDialog; // the notice shown now
    bool isDialogShown = false;

    static void describe(engine::TypeBuilder<InternetCheck>& t);

    // On creation.
    void awake() override;
    // Every frame.
    void update() override;
};

} // namespace game
