#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/shooter/AudioSettings.h"
#include "game/shooter/IAudioManagerService.h"

namespace engine {
class AudioClip;
class AudioSource;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// Plays one-shot sounds, each on a temporary root object "Audio Source -> " + the clip's name with an
// audio source of its own. Lives on the "Sound Manager" object that survives scene loads, so a sound
// waiting to be played still plays after a scene change; the temporary objects themselves belong to
// the scene that is active when they start.
class AudioManagerService : public engine::Behaviour, public IAudioManagerService {
public:
    static void describe(engine::TypeBuilder<AudioManagerService>& t);

    // Plays at once.
    void PlayOneShot(std::shared_ptr<const engine::AudioClip> clip, AudioSettings settings) override;
    // Plays `delay` seconds of scaled game time from now (a hundred times later in real time while the
    // game is paused at a time scale of 0.01).
    void PlayOneShotDelayed(std::shared_ptr<const engine::AudioClip> clip, AudioSettings settings,
                            float delay) override;

    // Nothing without a clip. Otherwise a new root object at the world origin, its source set to the
    // settings' volume and spatial blend, the clip played once on it; with automatic cleanup the object
    // is destroyed once the sound has ended, without it stays until its scene is unloaded.
    void PlayOneShot_Internal(std::shared_ptr<const engine::AudioClip> clip, AudioSettings settings);
    // False when the source is absent or destroyed, otherwise whether it plays.
    static bool IsPlayingSource(const engine::Ref<engine::AudioSource>& source);

    // How many one-shots have started since the app started (for scenarios and diagnostics).
    int oneShotsStarted = 0;

private:
    // A one-shot waiting for its time.
    class DelayedOneShot {
    public:
        DelayedOneShot(std::shared_ptr<const engine::AudioClip> clip, AudioSettings settings, float delay)
            : clip_(std::move(clip)), settings_(settings), delay_(delay) {}
        const std::shared_ptr<const engine::AudioClip>& Clip() const { return clip_; }
        const AudioSettings& Settings() const { return settings_; }
        float Delay() const { return delay_; }

    private:
        std::shared_ptr<const engine::AudioClip> clip_;
        AudioSettings settings_;
        float delay_;
    };

    engine::Routine PlayOneShotAfterDelay(DelayedOneShot oneShot);
    engine::Routine DestroySourceWhenFinished(engine::Ref<engine::AudioSource> source);
};

} // namespace game
