#pragma once
// The OpenGL entry points, declared by the system headers (Mesa exports the whole core API from
// libOpenGL, so no loader is needed).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
