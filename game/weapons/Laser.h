#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/shooter/AudioSettings.h"
#include "game/shooter/LaserBehaviour.h"
#include "game/weapons/LaserType.h"

namespace engine {
class AudioClip;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A laser sight or flashlight whose beam is stretched every frame to what it hits.
class Laser : public LaserBehaviour {
public:
    std::string sprite;
    LaserType laserType = LaserType::Lasersight;
    bool active = true;
    bool turnOffWhileRunning = true;
    bool turnOffWhileAiming = true;
    std::shared_ptr<const engine::AudioClip> toggleClip;
    AudioSettings toggleAudioSettings;
    engine::Ref<engine::Transform> laserTransform; // the beam
    float beamThickness = 1.2f;
    float beamMaxDistance = 500.0f;

    static void describe(engine::TypeBuilder<Laser>& t);

    // On creation: the beam's parent, the transform that is stretched.
    void awake() override;
    // Every frame: a ray along the beam, against all layers; the beam's parent scaled to
    // (thickness, thickness, length), where the length is the hit distance x 5 on a hit and the
    // maximum distance otherwise.
    void update() override;

    const std::string& GetSprite() const override { return sprite; }
    bool GetTurnOffWhileRunning() const override { return turnOffWhileRunning; }
    bool GetTurnOffWhileAiming() const override { return turnOffWhileAiming; }
    // Switches the beam on or off, with the toggle sound.
    void Toggle() override;
    // The beam is shown exactly while active.
    void Reapply() override;
    void Hide() override;

private:
    engine::Ref<engine::Transform> beamParent;
};

} // namespace game
