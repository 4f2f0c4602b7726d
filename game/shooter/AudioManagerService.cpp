/*
 * Plays each sound on an object of its own. Immediate and delayed requests meet in
 * PlayOneShot_Internal, the delayed ones through a routine that carries clip and settings along.
 * With automatic cleanup a second routine polls the source until it stops playing and then
 * destroys the object.
 */
#include "game/shooter/AudioManagerService.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Reflection.h"
#include "engine/scene/World.h"

namespace game {

void AudioManagerService::describe(engine::TypeBuilder<AudioManagerService>& t) {
    t.state("oneShotsStarted", &AudioManagerService::oneShotsStarted);
}

void AudioManagerService::PlayOneShot(std::shared_ptr<const engine::AudioClip> clip, AudioSettings settings) {
    PlayOneShot_Internal(std::move(clip), settings);
}

void AudioManagerService::PlayOneShotDelayed(std::shared_ptr<const engine::AudioClip> clip, AudioSettings settings,
                                             float delay) {
    // The routine takes its parameter by value, so the clip stays owned by the coroutine
    // throughout the wait.
    startRoutine("PlayOneShotAfterDelay", PlayOneShotAfterDelay(DelayedOneShot(std::move(clip), settings, delay)));
}

engine::Routine AudioManagerService::PlayOneShotAfterDelay(DelayedOneShot oneShot) {
    co_await engine::seconds(oneShot.Delay());
    PlayOneShot_Internal(oneShot.Clip(), oneShot.Settings());
}

void AudioManagerService::PlayOneShot_Internal(std::shared_ptr<const engine::AudioClip> clip, AudioSettings settings) {
    // Leaving before the count keeps oneShotsStarted to sounds that reach a source, and the clip's
    // name is read just below.
    if (!clip) return;
    ++oneShotsStarted;
    engine::SceneObject& object = engine::World::current().createObject("Audio Source -> " + clip->name());
    auto& source = object.addComponent<engine::AudioSource>();
    source.setVolume(settings.volume);
    source.setSpatialBlend(settings.spatialBlend);
    source.playOneShot(std::move(clip));
    if (settings.automaticCleanup)
        startRoutine("DestroySourceWhenFinished", DestroySourceWhenFinished(engine::Ref<engine::AudioSource>(source)));
}

bool AudioManagerService::IsPlayingSource(const engine::Ref<engine::AudioSource>& source) {
    const engine::AudioSource* s = source.get();
    return s && s->isPlaying();
}

engine::Routine AudioManagerService::DestroySourceWhenFinished(engine::Ref<engine::AudioSource> source) {
    co_await engine::whileTrue([source] { return IsPlayingSource(source); });
    // The wait also ends when the source was destroyed meanwhile, so the reference is resolved
    // again before its object is used.
    if (engine::AudioSource* s = source.get()) engine::World::current().destroyImmediate(s->sceneObject());
}

} // namespace game
