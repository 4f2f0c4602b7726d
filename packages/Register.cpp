#include "packages/Register.h"

#include "packages/touch/RegisterTouch.h"

namespace packages {

void registerPackageTypes(engine::TypeRegistry& registry) { registerTouchTypes(registry); }

} // namespace packages
