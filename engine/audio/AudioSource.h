#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Plays audio clips from a scene object. Playback runs in real time multiplied by the pitch, so
// the paused game (time scale 0.01) still hears its clicks to the end; a clip that does not loop
// stops at its end. Besides the main clip a source plays up to `maxOneShots` one-shots at once
// (a further one replaces the oldest). A disabled source, or one whose object is inactive, plays
// nothing: disabling stops it, and enabling it again starts its clip when playOnAwake is set.
class AudioSource : public Behaviour {
public:
    static constexpr int maxOneShots = 8;
    static void describe(TypeBuilder<AudioSource>& t);

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Giving a playing source another clip stops it; the same clip changes nothing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    bool loop() const { return loop_; }
    void setLoop(bool v) { loop_ = v; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool v) { playOnAwake_ = v; }
    bool mute() const { return mute_; }
    void setMute(bool v) { mute_ = v; }
    float volume() const { return volume_; }
    void setVolume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void setPitch(float v);   // -3..3; negative plays backwards
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float v); // 0 (flat) .. 1 (positional)
    float minDistance() const { return minDistance_; }
    void setMinDistance(float v) { minDistance_ = v < 0.0f ? 0.0f : v; }
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float v) { maxDistance_ = v < 0.0f ? 0.0f : v; }
    // The mix group the source plays into (Effects unless authored otherwise).
    AudioBus bus() const { return bus_; }
    void setBus(AudioBus bus) { bus_ = bus; }

    // Starts the clip from its beginning (restarting it when it plays).
    void play();
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // Plays `clip` once beside whatever plays, at volume x `volumeScale`.
    void playOneShot(std::shared_ptr<const AudioClip> clip) { playOneShot(std::move(clip), 1.0f); }
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale);
    // The clip or a one-shot is playing (paused sources are not).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip (0 when stopped).
    float time() const { return static_cast<float>(main_.position); }
    void setTime(float seconds);

    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;
        float volumeScale = 1.0f;
        std::int64_t startFrame = 0;
        std::uint64_t id = 0;
        bool active = false;
    };

    bool canPlay(const char* what) const;
    void startVoice(Voice& v, std::shared_ptr<const AudioClip> clip, float volumeScale);
    void listInAudioSystem();
    // One frame of real time; returns whether anything still plays. Called by the AudioSystem.
    bool advance(float realDt, std::int64_t frame);
    void collectVoices(std::vector<AudioVoice>& out, float globalVolume) const;

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioBus bus_ = AudioBus::Effects;

    Voice main_;
    std::array<Voice, maxOneShots> oneShots_;
    bool paused_ = false;
    bool listed_ = false; // in the AudioSystem's list of sources to advance
};

} // namespace engine
