#pragma once

#include "engine/anim/AnimatedTargets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class AnimationSystem;

// The legacy clip player: plays one of its clips by name at a time, in scaled time, sending the
// clip's events to the components of its scene object, and writing the fields the clip animates
// below its object (bound when the clip first plays; a clip that ends writes its last values). A clip
// that does not loop stops at its end.
class Animation : public Behaviour {
public:
    static void describe(TypeBuilder<Animation>& t);
    ~Animation() override;

    std::shared_ptr<const AnimationClip> clip; // the default clip
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    bool playAutomatically = true; // play the default clip whenever enabled

    // Starts the default clip / the clip called `name` from its beginning; false (with a warning)
    // when there is no such clip.
    bool play();
    bool play(std::string_view name);
    // Plays a clip held in a field of the caller (adding it to `clips` when it is not there yet).
    bool play(const std::shared_ptr<const AnimationClip>& clip);
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view name) const;
    // The clip called `name` among `clips` (or the default clip), or nullptr.
    const AnimationClip* getClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips.size()); }
    void addClip(std::shared_ptr<const AnimationClip> clip);
    // The clip playing and the seconds it has played; empty / 0 when stopped.
    const std::string& playingClipName() const;
    float time() const { return static_cast<float>(time_); }

    // One step of `deltaTime` seconds (the animation system calls it every frame).
    void advance(float deltaTime);

    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;
    bool playDefault() { return play(); }
    bool playNamed(const std::string& name) { return play(std::string_view(name)); }
    bool playingNow() const { return isPlaying(); }
    const std::shared_ptr<const AnimationClip>* find(std::string_view name) const;
    void startClip(const std::shared_ptr<const AnimationClip>& clip);
    void writeProperties(const AnimationClip& clip, float seconds);
    static void checkLoaded(Animation& animation, LoadContext& ctx);

    // The fields of every clip played so far: per clip, the channel of each of its properties.
    struct BoundClip {
        const AnimationClip* clip = nullptr; // kept alive by `clips` / `clip`, compared only
        std::vector<int> channels;
    };
    AnimatedTargets targets_;
    std::vector<BoundClip> bound_;
    int playingBound_ = -1;

    std::shared_ptr<const AnimationClip> playing_;
    double time_ = 0.0;
    unsigned plays_ = 0; // counts play and stop calls, so a step can tell it was interrupted
    int systemSlot_ = -1;
};

} // namespace engine
