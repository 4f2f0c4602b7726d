#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/data/Describe.h"
#include "engine/ui/Text.h"

namespace game {

// Counts a coin text up to a new balance, one step per frame, with the counting sound.
class CoinCounter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text; // its own text element, looked up once before the first frame
    int currentValue = 0;
    int maxValue = 0;
    int incrementValue = 40; // the step per frame
    engine::Ref<engine::AudioSource> audioSource; // made on this object when not authored
    bool playAnimation = false;

    static void describe(engine::TypeBuilder<CoinCounter>& t);

    // Once before the first frame.
    void start() override;
    // Every frame while counting.
    void update() override;

    // Counts from `currentValue` to `maximumValue` in steps of `incrementValue`, from the start.
    void playCountingAnimation(int currentValue, int maximumValue, int incrementValue);

private:
    engine::AudioSource& countingSound();
};

} // namespace game
