#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/data/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

#include <memory>

namespace game {

// The jeep wash: holding the wash button sprays water and, after a delay, washes the dirt layer
// off (its "_Cutoff" rises to 1); the clean jeep switches on the timed object that follows. A
// mirror effect can fade in beside it.
class JeepWash : public engine::Behaviour {
public:
    static constexpr float delayCounterPerSecond = 0.4f; // cleanStart gained per second of holding
    static constexpr float mirrorStepPerFrame = 0.005f;

    engine::Ref<engine::AudioSource> Water;
    engine::Ref<engine::SceneObject> waterParticle;
    std::shared_ptr<engine::Material> Dirty;
    float value = 0.1f;
    float increment = 0.05f; // cut-off gained per second of washing
    bool isCleaning = false;
    bool isChangeMirror = false;
    engine::Ref<engine::SceneObject> CleaningBtn;
    engine::Ref<engine::SceneObject> EndingCamera; // authored; nothing uses it
    float waitforClean = 0.0f;
    float cleanStart = 0.0f;
    std::shared_ptr<engine::Material> ChangeMirror;
    float changemirrorValue = 0.05f;
    engine::Ref<engine::SceneObject> TimedObjectHandler;
    std::shared_ptr<engine::Material> BrokenMirror;
    engine::Color Transparency;
    engine::Color Notrans;

    static void describe(engine::TypeBuilder<JeepWash>& t);

    // Once before the first frame.
    void start() override;
    // Every frame.
    void update() override;

    void WashStart();
    void WashStop();
    void MirrorChangingStart(bool start);
    void FadeBrokenMirror();
    void MirrorApply();
};

} // namespace game
