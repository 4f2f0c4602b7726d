#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/data/Reflection.h"
#include "game/audio/Audio_Type.h"

#include <memory>
#include <vector>

namespace game {

// One catalogue entry: the clip filed under a sound type.
struct SoundsDetails {
    Audio_Type audio_Type = Audio_Type::None;
    std::shared_ptr<const engine::AudioClip> audioClip;

    static void describe(engine::TypeBuilder<SoundsDetails>& t);
};

// A sequence of effects played back to back, with an optional silence after each.
struct SoundsAnimations {
    bool isToAddCommonGap = false;
    float commonGap = 0.0f; // seconds, added after each effect when isToAddCommonGap is set
    std::vector<Audio_Type> audio_Types;

    static void describe(engine::TypeBuilder<SoundsAnimations>& t);
};

// One effect played `loopTimes` times in a row.
struct SoundsLoops {
    Audio_Type audioType = Audio_Type::None;
    int loopTimes = 0;

    static void describe(engine::TypeBuilder<SoundsLoops>& t);
};

// The level's catalogue of scripted sound effects (a door, a scream, a keypad click). Effects share
// one source, so a new effect cuts off the one playing; background clips play on a second source.
// Waits between effects run in scaled time: a paused game stretches the gaps, not the clips.
class SoundsHandler : public engine::Behaviour {
public:
    static inline engine::Ref<SoundsHandler> Instance;

    engine::Ref<engine::AudioSource> mainAudioSource; // background
    engine::Ref<engine::AudioSource> audioSource;     // effects
    std::vector<std::shared_ptr<const engine::AudioClip>> mainAudioClips;
    std::vector<SoundsDetails> soundsDetails; // a type listed twice: the first entry counts
    std::vector<SoundsLoops> soundsLoopsAnim;
    std::vector<SoundsAnimations> soundsAnimations;
    bool isInAnim = false;
    float currentGapTime = 0.0f;

    static void describe(engine::TypeBuilder<SoundsHandler>& t);

    // On creation.
    void awake() override;

    // The clip of the first catalogue entry of that type; nullptr when there is none.
    std::shared_ptr<const engine::AudioClip> getAudioClipOfType(Audio_Type audio_Type) const;
    void playClip(std::shared_ptr<const engine::AudioClip> toPlayClip);
    void playAudio(int index);
    void playAudio(Audio_Type audio_Type);
    // A sequence started while another plays ends it and every repeated effect.
    void playAnimationOfSounds(int index);
    void startSoundLoop(int index);
    std::shared_ptr<const engine::AudioClip> getRandomMainClip() const;
    void setRandomAudioClip();
    // Stops the effects and the background and ends every sequence and repeated effect.
    void stopAllSounds();

private:
    engine::Routine soundsAnimation(SoundsAnimations sequence);
    engine::Routine soundLoop(SoundsLoops loop);
};

} // namespace game
