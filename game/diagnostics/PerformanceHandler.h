#pragma once

#include "engine/data/Reflection.h"

#include <string>
#include <vector>

namespace game {

// One part of the environment that can be switched off when the player is elsewhere.
struct EnvironmentSectors {
    std::string desc; // for the author
    engine::Ref<engine::SceneObject> sectorObject;

    static void describe(engine::TypeBuilder<EnvironmentSectors>& t) {
        t.field("desc", &EnvironmentSectors::desc).field("sectorObject", &EnvironmentSectors::sectorObject);
    }
};

// Switches environment sectors on and off from triggers at their borders.
class PerformanceHandler : public engine::Behaviour {
public:
    static inline engine::Ref<PerformanceHandler> Instance;

    std::vector<EnvironmentSectors> environmentSectors; // by sector number
    int lastEnteredSector = 0;

    static void describe(engine::TypeBuilder<PerformanceHandler>& t);

    // On creation.
    void awake() override { Instance = this; }

    void enteredInSector(int sectorIndex);
    void exitSector();
    void exitSector(int sectorIndex);
    void sectorsSetActive(bool boolean);

private:
    engine::SceneObject& sector(int sectorIndex) const;
};

} // namespace game
