#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/ui/Image.h"

#include <string>

namespace game {

// A parking spot: while the tagged object (the vehicle) stays in the trigger volume, its progress
// image fills by `fillingSpeed` per physics step; a full image completes the parking once.
class ParkingHandler : public engine::Behaviour {
public:
    std::string comparingTag;
    float fillingSpeed = 0.004f; // per physics step: 250 steps to fill
    engine::Ref<engine::Image> parkingImage; // required; used as a filled image
    bool imageBackToStartWhenExit = false;
    engine::AuthoredEvent ParkingCompleteEvent;
    bool isTrigger = false;         // the object has entered at least once
    bool isFillingComplete = false; // parked: the spot never reacts again

    static void describe(engine::TypeBuilder<ParkingHandler>& t);

    // Once before the first frame.
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    bool counts(const engine::Collider& other) const;
};

} // namespace game
