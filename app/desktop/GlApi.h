#pragma once

// OpenGL 3.3 core, called straight through libGL (which exports every core entry point).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
