#pragma once
// Small helpers around OpenGL objects for the renderers of this folder (epoxy loads the
// functions). Only .cpp files here include it.
#include <epoxy/gl.h>

#include <string>

namespace ph::gl {

// A linked program from GLSL 3.30 sources; 0 with `error` holding the compiler's log.
GLuint program(const char* vertex, const char* fragment, const char* name, std::string& error);

// Attribute `index` reads `size` floats at `offset` bytes into each `stride`-byte record
// of the bound array buffer, once per vertex (divisor 0) or per instance (1).
void floatAttribute(GLuint index, int size, size_t stride, size_t offset, GLuint divisor = 0);

}  // namespace ph::gl
