/*
 * Raises a shown number by a fixed step per update until it meets its maximum, replaying the
 * counting sound while it runs. playCountingAnimation() sets the range and raises playAnimation,
 * without which update() does nothing.
 */
#include "game/app/CoinCounter.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "game/app/GameSettings.h"

#include <string>

namespace game {

void CoinCounter::describe(engine::TypeBuilder<CoinCounter>& t) {
    t.state("text", &CoinCounter::text)
        .state("currentValue", &CoinCounter::currentValue)
        .state("maxValue", &CoinCounter::maxValue)
        .field("incrementValue", &CoinCounter::incrementValue)
        .field("audioSource", &CoinCounter::audioSource)
        .state("playAnimation", &CoinCounter::playAnimation);
}

// Makes the audio source on first need, with play-on-awake off so that adding it makes no sound by
// itself.
engine::AudioSource& CoinCounter::countingSound() {
    if (!audioSource) {
        engine::AudioSource& made = sceneObject().addComponent<engine::AudioSource>();
        made.setPlayOnAwake(false);
        audioSource = &made;
    }
    return *audioSource;
}

void CoinCounter::start() {
    text = sceneObject().getComponent<engine::Text>();
    if (!text) engine::Console::error("CoinCounter on " + sceneObject().path() + ": no text element to count on");
    countingSound().setClip(GameSettings::getCoinsCountingSound());
}

void CoinCounter::playCountingAnimation(int current, int maximum, int increment) {
    currentValue = current;
    maxValue = maximum;
    incrementValue = increment;
    playAnimation = true;
    engine::AudioSource& sound = countingSound();
    // A counter can be added and played at once, before its start() has run, so the clip is set
    // here as well.
    sound.setClip(GameSettings::getCoinsCountingSound());
    sound.play();
}

void CoinCounter::update() {
    if (!playAnimation) return;
    engine::AudioSource& sound = countingSound();
    if (currentValue < maxValue) {
        // Added in 64 bits, since a value near the int limit plus the step could overflow. The
        // last step is cut to fit: from 100 to 150 by 40 shows 140, then 150 rather than 180.
        const long long next = static_cast<long long>(currentValue) + incrementValue;
        if (next >= maxValue) currentValue = maxValue;
        else currentValue = static_cast<int>(next);
        // Restarts a clip that ended before the count did, but not on the step that reaches the
        // maximum.
        if (currentValue < maxValue && !sound.isPlaying()) sound.play();
        if (text) text->setText(std::to_string(currentValue));
    } else if (sound.isPlaying()) {
        sound.stop();
        playAnimation = false;
    }
}

} // namespace game
