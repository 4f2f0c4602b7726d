// An animator controller (controllers/*.yaml).
#include "fuzz/FuzzSupport.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerReader.h"

// A controller must come back exactly when the error list is empty, so both a null one without an
// error and one returned beside errors trap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::registerTypesOnce();
    std::vector<engine::LoadError> errors;
    auto controller = engine::AnimatorControllerReader::fromText(fuzz::text(data, size), "controllers/Fuzz.yaml", &errors);
    if (!controller == errors.empty()) __builtin_trap();
    return 0;
}
