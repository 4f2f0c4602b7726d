/*
 * Builds two audio sources on its own scene object, one for clicks and one for events, and
 * subscribes the click to the buttons it finds. Clicks replace one another on their source, while
 * PlayClip uses one-shot playback on the other. Both playing methods need start() to have run,
 * since it assigns the sources.
 */
#include "game/app/SoundManager.h"

#include "engine/data/Reflection.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/app/GameSettings.h"

namespace game {

void SoundManager::describe(engine::TypeBuilder<SoundManager>& t) {
    t.state("buttonClickAudioSource", &SoundManager::buttonClickAudioSource)
        .state("eventAudioSource", &SoundManager::eventAudioSource)
        .method("playButtonClickSound", &SoundManager::playButtonClickSound)
        .method("PlayClip", &SoundManager::PlayClip)
        .method("addListenerToAllBtns", &SoundManager::addListenerToAllBtns);
}

void SoundManager::awake() { Instance = this; }

void SoundManager::start() {
    engine::AudioSource& click = sceneObject().addComponent<engine::AudioSource>();
    click.setLoop(false);
    click.setPlayOnAwake(false);
    click.setClip(GameSettings::getButtonClickSound());
    buttonClickAudioSource = &click;

    engine::AudioSource& events = sceneObject().addComponent<engine::AudioSource>();
    events.setLoop(false);
    events.setPlayOnAwake(false);
    eventAudioSource = &events;

    // Comes last so that the click source exists before a press can reach a listener.
    addListenerToAllBtns();
}

void SoundManager::playButtonClickSound() {
    engine::AudioSource& click = *buttonClickAudioSource;
    // A handler may play the click itself on top of the listener added here; the second call then
    // restarts the sound.
    if (click.isPlaying()) click.stop();
    // Fetched again at each press, so the clip GameSettings returns at that moment is the one
    // heard.
    click.setClip(GameSettings::getButtonClickSound());
    click.play();
}

void SoundManager::PlayClip(std::shared_ptr<const engine::AudioClip> clip) { eventAudioSource->playOneShot(std::move(clip)); }

void SoundManager::addListenerToAllBtns() {
    // A button's listener can outlast this manager, so it captures a Ref and tests it instead of
    // holding a bare pointer.
    engine::Ref<SoundManager> self(this);
    for (engine::Button* button : engine::World::current().findObjectsOfType<engine::Button>(true))
        button->onClick.addListener([self] {
            if (self) self->playButtonClickSound();
        });
}

} // namespace game
