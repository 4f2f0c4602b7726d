#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/scene/WorldSystem.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;

// Audio's presence in the frame. At the end of every frame it advances the playing sources by
// the frame's real time (times their pitch), so sound ignores the time scale, then hands the
// voices still playing to the backend. Sources join when they start playing and leave when
// nothing of theirs plays any more.
class AudioSystem final : public WorldSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    void endOfFrame() override;

    // The headless null backend until the front end sets its own.
    void setBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend& backend() const { return *backend_; }

    void sourceStarted(AudioSource& source);
    // A sound of a source that went with its scene, played on to its end (its volume without the
    // bus and global volumes, which apply as it plays).
    void keepTail(const AudioVoice& voice);
    std::size_t tailCount() const { return tails_.size(); }
    void listenerEnabled(AudioListener& listener);
    void listenerDisabled(AudioListener& listener);

    std::size_t playingSourceCount() const { return playing_.size(); }
    // The voices handed to the backend at the end of the last frame.
    const std::vector<AudioVoice>& voices() const { return voices_; }

private:
    std::vector<Ref<AudioSource>> playing_;
    std::vector<AudioVoice> voices_;
    std::vector<AudioVoice> tails_;
    Ref<AudioListener> listener_;
    std::shared_ptr<AudioBackend> backend_;
};

} // namespace engine
