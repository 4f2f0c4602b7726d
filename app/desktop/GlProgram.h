#pragma once

#include "app/desktop/GlApi.h"

#include <string>

namespace app {

// A GL program linked from a vertex and a fragment shader's source; 0 with `error` saying which
// step failed and the driver's log.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

} // namespace app
