#pragma once

namespace engine {

// The text of assets/shaders/crt.glsl, built into the program so that the presenter never
// depends on finding a file at run time.
extern const char* const CRT_SHADER_SOURCE;

}  // namespace engine
