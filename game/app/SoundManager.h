#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/data/Describe.h"

#include <memory>

namespace game {

// Plays the interface click and one-shot event sounds of a scene. One in every scene that has
// interface buttons; its Instance is replaced by the next scene's.
class SoundManager : public engine::Behaviour {
public:
    static inline engine::Ref<SoundManager> Instance;

    engine::Ref<engine::AudioSource> buttonClickAudioSource;
    // Other screens play their success, failure and coin sounds on it directly.
    engine::Ref<engine::AudioSource> eventAudioSource;

    static void describe(engine::TypeBuilder<SoundManager>& t);

    // On creation.
    void awake() override;
    // Once before the first frame: makes both sources and hooks every button's click.
    void start() override;

    // Restarts the click rather than layering a second one over it.
    void playButtonClickSound();
    void PlayClip(std::shared_ptr<const engine::AudioClip> clip);
    // Every button loaded now, active or not, clicks when pressed.
    void addListenerToAllBtns();
};

} // namespace game
