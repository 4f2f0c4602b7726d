/*
 * Plays one clip at a time on a scene object, stepped by the animation system while the component
 * is enabled. The play overloads end in startClip(), which rewinds the time and, the first time it
 * sees a clip with properties, resolves them to channels of targets_. advance() then moves the
 * time, sends the events passed and only afterwards evaluates the curves and writes the fields.
 * startClip() and stop() both change plays_, which is how advance() notices that an event handler
 * interrupted its step.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Animation::describe(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .readOnly("isPlaying", &Animation::playingNow)
        .method("play", &Animation::playDefault)
        .method("play", &Animation::playNamed)
        .method("stop", &Animation::stop)
        .checkLoaded(&Animation::checkLoaded);
}

void Animation::checkLoaded(Animation& animation, LoadContext& ctx) {
    if (animation.clip) checkAnimatedProperties(animation.sceneObject(), animation.clip->properties, ctx);
    // The default clip may also be listed in `clips`; skipping it here keeps it from being checked
    // twice.
    for (const auto& c : animation.clips)
        if (c && c != animation.clip) checkAnimatedProperties(animation.sceneObject(), c->properties, ctx);
}

void Animation::startClip(const std::shared_ptr<const AnimationClip>& c) {
    playing_ = c;
    time_ = 0.0;
    ++plays_;
    playingBound_ = -1;
    if (c->properties.empty()) return;
    // Binding happens once per clip: a replay finds its entry by pointer and reuses the channels.
    for (std::size_t i = 0; i < bound_.size(); ++i)
        if (bound_[i].clip == c.get()) playingBound_ = static_cast<int>(i);
    if (playingBound_ >= 0) return;
    BoundClip b;
    b.clip = c.get();
    for (const AnimatedProperty& p : c->properties) {
        std::string message;
        // A property that fails to bind keeps its -1 entry, so `channels` stays parallel to the
        // clip's properties and writeProperties() can use one index for both.
        b.channels.push_back(targets_.bind(sceneObject(), p, message));
        if (b.channels.back() < 0)
            Console::warning("Animation on '" + sceneObject().path() + "': clip '" + c->name() + "' animates " +
                             p.fieldText() + " (" + p.place() + "): " + message);
    }
    playingBound_ = static_cast<int>(bound_.size());
    bound_.push_back(std::move(b));
}

void Animation::writeProperties(const AnimationClip& c, float seconds) {
    if (playingBound_ < 0) return;
    const BoundClip& b = bound_[static_cast<std::size_t>(playingBound_)];
    // At weight 1 the blend yields the curve's value itself. apply() waits until the loop is done
    // so that a field with several animated channels is written once.
    for (std::size_t i = 0; i < c.properties.size(); ++i)
        if (b.channels[i] >= 0) targets_.blend(b.channels[i], c.properties[i].curve.evaluate(seconds), 1.0f);
    targets_.apply();
}

Animation::~Animation() {
    // A slot below 0 means the player is in no system. Otherwise a system may still hold a raw
    // pointer to this object, which has to be cleared before the memory goes.
    if (systemSlot_ < 0) return;
    if (World* world = World::currentOrNull())
        if (AnimationSystem* system = world->findSystem<AnimationSystem>()) system->remove(*this);
}

void Animation::onEnable() {
    World::current().system<AnimationSystem>().add(*this);
    if (playAutomatically && clip) play();
}

// playing_ and time_ are left alone, so playback pauses here. Enabling again resumes it, unless
// playAutomatically restarts the default clip.
void Animation::onDisable() {
    if (World* world = World::currentOrNull()) world->system<AnimationSystem>().remove(*this);
}

// The result points at an element of `clips` or at `clip` itself, so it must not be kept across a
// change to either. On equal names `clips` wins over the default clip.
const std::shared_ptr<const AnimationClip>* Animation::find(std::string_view name) const {
    for (const auto& c : clips)
        if (c && c->name() == name) return &c;
    if (clip && clip->name() == name) return &clip;
    return nullptr;
}

bool Animation::play() {
    if (!clip) {
        Console::warning("Animation.play: the clip player on '" + sceneObject().path() + "' has no default clip");
        return false;
    }
    startClip(clip);
    return true;
}

bool Animation::play(std::string_view name) {
    const auto* found = find(name);
    if (!found) {
        Console::warning("Animation.play: no clip '" + std::string(name) + "' on '" + sceneObject().path() + "'");
        return false;
    }
    startClip(*found);
    return true;
}

bool Animation::play(const std::shared_ptr<const AnimationClip>& c) {
    if (!c) {
        Console::warning("Animation.play: no clip given to the clip player on '" + sceneObject().path() + "'");
        return false;
    }
    addClip(c);
    startClip(c);
    return true;
}

// Writes no fields, so they keep the values of the last step.
void Animation::stop() {
    playing_.reset();
    time_ = 0.0;
    ++plays_;
}

bool Animation::isPlaying(std::string_view name) const { return playing_ && playing_->name() == name; }

const AnimationClip* Animation::getClip(std::string_view name) const {
    const auto* found = find(name);
    return found ? found->get() : nullptr;
}

void Animation::addClip(std::shared_ptr<const AnimationClip> c) {
    if (c && !find(c->name())) clips.push_back(std::move(c));
}

const std::string& Animation::playingClipName() const {
    // Gives the returned reference something lasting to refer to when nothing plays.
    static const std::string none;
    return playing_ ? playing_->name() : none;
}

void Animation::advance(float deltaTime) {
    if (!playing_) return;
    // Hold the clip: an event may stop this player or play another clip.
    const std::shared_ptr<const AnimationClip> c = playing_;
    const unsigned plays = plays_;
    // Normalised time, with whole passes in the integer part: for a length of 0.5, a time of 0.4
    // and a step of 0.2 it goes from 0.8 to 1.2. time_ itself is not wrapped when a clip loops.
    const double before = time_ / c->length;
    time_ += deltaTime;
    const double after = time_ / c->length;
    const Ref<Animation> self(this);
    forEachPassedEvent(c->events, c->length, c->loop, before, after, [&](std::size_t e) {
        if (!sendAnimationEvent(*this, c->events[e]))
            Console::error("Animation event '" + c->events[e].function + "' of clip '" + c->name() +
                           "' has no receiver on '" + sceneObject().path() + "'");
        // Stop when the player is gone or has been told to play something else.
        return self.get() != nullptr && plays_ == plays;
    });
    // The order of the tests matters: plays_ is a member and may be read only once `self` shows
    // that the player still exists.
    if (!self.get() || plays_ != plays) return;
    const bool ended = !c->loop && after + 1e-6 >= 1.0;
    if (!c->properties.empty()) {
        // A looping clip turns the 1.2 above into 0.2 and reads its curves at 0.1 seconds. One
        // that does not loop is capped at 1, so its last write is taken at the full length, 0.5.
        const double pass = c->loop ? after - std::floor(after) : std::min(after, 1.0);
        writeProperties(*c, static_cast<float>(pass * c->length));
    }
    if (ended) stop(); // slack: frames that add up to the length end it
}

} // namespace engine
