/*
 * Each time the animator enters the state, this looks up the audio service and hands it the
 * authored clip and settings; with no such service registered, the lookup throws.
 */
#include "game/shooter/PlaySoundBehaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/data/Reflection.h"
#include "game/shooter/IAudioManagerService.h"
#include "game/shooter/ServiceLocator.h"

namespace game {

void PlaySoundBehaviour::describe(engine::TypeBuilder<PlaySoundBehaviour>& t) {
    t.field("clip", &PlaySoundBehaviour::clip).field("settings", &PlaySoundBehaviour::settings);
}

void PlaySoundBehaviour::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    ServiceLocator::Current().Get<IAudioManagerService>().PlayOneShot(clip, settings);
}

} // namespace game
