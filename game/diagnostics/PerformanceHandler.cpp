/*
 * Turns numbered parts of the environment on and off. Access by number goes through sector, which
 * checks the index, and enteredInSector records the number that the exitSector overload without an
 * argument uses.
 */
#include "game/diagnostics/PerformanceHandler.h"

#include <stdexcept>

namespace game {

// The casts pick one exitSector overload each, since its bare address would be ambiguous.
void PerformanceHandler::describe(engine::TypeBuilder<PerformanceHandler>& t) {
    t.field("environmentSectors", &PerformanceHandler::environmentSectors)
        .field("lastEnteredSector", &PerformanceHandler::lastEnteredSector)
        .method("enteredInSector", &PerformanceHandler::enteredInSector)
        .method("exitSector", static_cast<void (PerformanceHandler::*)()>(&PerformanceHandler::exitSector))
        .method("exitSector", static_cast<void (PerformanceHandler::*)(int)>(&PerformanceHandler::exitSector))
        .method("sectorsSetActive", &PerformanceHandler::sectorsSetActive);
}

engine::SceneObject& PerformanceHandler::sector(int sectorIndex) const {
    // With three sectors, 0 to 2 pass; the test for negatives comes before the cast to an unsigned
    // index.
    if (sectorIndex < 0 || sectorIndex >= static_cast<int>(environmentSectors.size()))
        throw std::out_of_range("PerformanceHandler: sector " + std::to_string(sectorIndex) + " is not one of the " +
                                std::to_string(environmentSectors.size()) + " sectors");
    return *environmentSectors[static_cast<std::size_t>(sectorIndex)].sectorObject;
}

// A bad index throws before lastEnteredSector changes.
void PerformanceHandler::enteredInSector(int sectorIndex) {
    sector(sectorIndex).setActive(true);
    lastEnteredSector = sectorIndex;
}

// After entering 1 and then 2 this switches off 2; leaving 1 takes the overload with a number.
void PerformanceHandler::exitSector() { sector(lastEnteredSector).setActive(false); }

void PerformanceHandler::exitSector(int sectorIndex) { sector(sectorIndex).setActive(false); }

void PerformanceHandler::sectorsSetActive(bool boolean) {
    for (const EnvironmentSectors& s : environmentSectors) s.sectorObject->setActive(boolean);
}

} // namespace game
