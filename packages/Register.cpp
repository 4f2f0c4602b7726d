#include "packages/Register.h"

namespace packages {

void registerPackageTypes(engine::TypeRegistry&) {}

} // namespace packages
