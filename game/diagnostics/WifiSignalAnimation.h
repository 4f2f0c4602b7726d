#pragma once

#include "engine/data/Reflection.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"

namespace game {

// The no-internet notice's signal icon: fills up frame by frame, empties, rests a moment in real
// time (the game may be paused behind the notice) and fills again, while enabled.
class WifiSignalAnimation : public engine::Behaviour {
public:
    float fillSpeed = 0.03f; // fill added per frame
    float wait = 0.5f;       // real seconds the icon stays empty between two fills
    engine::Ref<engine::Image> wifiSprite;
    bool isPlayAnimation = false;

    static void describe(engine::TypeBuilder<WifiSignalAnimation>& t);

    void onEnable() override;
    void onDisable() override;

    engine::Routine playAnimation();
};

} // namespace game
