#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void Animation::describe(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .readOnly("isPlaying", &Animation::playingNow)
        .method("play", &Animation::playDefault)
        .method("play", &Animation::playNamed)
        .method("stop", &Animation::stop);
}

Animation::~Animation() {
    if (systemSlot_ < 0) return;
    if (World* world = World::currentOrNull())
        if (AnimationSystem* system = world->findSystem<AnimationSystem>()) system->remove(*this);
}

void Animation::onEnable() {
    World::current().system<AnimationSystem>().add(*this);
    if (playAutomatically && clip) play();
}

void Animation::onDisable() {
    if (World* world = World::currentOrNull()) world->system<AnimationSystem>().remove(*this);
}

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
    playing_ = clip;
    time_ = 0.0;
    ++plays_;
    return true;
}

bool Animation::play(std::string_view name) {
    const auto* found = find(name);
    if (!found) {
        Console::warning("Animation.play: no clip '" + std::string(name) + "' on '" + sceneObject().path() + "'");
        return false;
    }
    playing_ = *found;
    time_ = 0.0;
    ++plays_;
    return true;
}

bool Animation::play(const std::shared_ptr<const AnimationClip>& c) {
    if (!c) {
        Console::warning("Animation.play: no clip given to the clip player on '" + sceneObject().path() + "'");
        return false;
    }
    addClip(c);
    playing_ = c;
    time_ = 0.0;
    ++plays_;
    return true;
}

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
    static const std::string none;
    return playing_ ? playing_->name() : none;
}

void Animation::advance(float deltaTime) {
    if (!playing_) return;
    // Hold the clip: an event may stop this player or play another clip.
    const std::shared_ptr<const AnimationClip> c = playing_;
    const unsigned plays = plays_;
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
    if (!self.get() || plays_ != plays) return;
    if (!c->loop && after + 1e-6 >= 1.0) stop(); // slack: frames that add up to the length end it
}

} // namespace engine
