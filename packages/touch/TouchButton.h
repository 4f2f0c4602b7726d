#pragma once

#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <string>

namespace packages {

// An on-screen button that acts while held (fire, aim): pressing runs `onPressed`, lifting the
// finger runs `onReleased`. Readers may also poll it: held, or pressed/released in this frame.
// Disabling or hiding a held button releases it, so a hidden fire button never keeps firing.
//
//   - type: TouchButton
//     control: Fire
//     onPressed: [{target: /Player, call: Character.StartFring}]
//     onReleased: [{target: /Player, call: Character.StopFirirng}]
class TouchButton : public engine::Behaviour {
public:
    engine::AuthoredEvent onPressed;
    engine::AuthoredEvent onReleased;
    std::string control; // the on-screen control it also drives: 1 while held, else 0

    bool isHeld() const { return held_; }
    bool isDown() const;
    bool isUp() const;

    void onPointerDown();
    void onPointerUp();

    void onDisable() override;

    static void describe(engine::TypeBuilder<TouchButton>& t);

private:
    bool held_ = false;
    std::int64_t downFrame_ = -1;
    std::int64_t upFrame_ = -1;
};

} // namespace packages
