#pragma once

#include <memory>

#include "game/shooter/AudioSettings.h"
#include "game/shooter/IGameService.h"

namespace engine {
class AudioClip;
} // namespace engine

namespace game {

// Plays one-shot sounds on temporary sound sources.
class IAudioManagerService : public IGameService {
public:
    virtual void PlayOneShot(std::shared_ptr<const engine::AudioClip> clip, AudioSettings settings) = 0;
    // Plays it `delay` seconds of game time from now.
    virtual void PlayOneShotDelayed(std::shared_ptr<const engine::AudioClip> clip, AudioSettings settings,
                                    float delay) = 0;
};

} // namespace game
