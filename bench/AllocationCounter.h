#pragma once

#include <cstddef>

namespace bench {

// How many times the global operator new (any form) has run in this process. Read it before and after
// the measured loop; the difference is what the loop allocated.
std::size_t allocationCount();
// False where the counting functions are left out (the sanitizer build keeps its own operator new).
bool allocationsCounted();

} // namespace bench
