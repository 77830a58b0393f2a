#pragma once

#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// Compiles and links a shader program from the bodies of its two shaders (the version line of
// GlShaders.h goes first); 0 with the compiler's reason when either fails.
GLuint LinkProgram(const char* vertex, const char* fragment, std::string* error);

}  // namespace engine
