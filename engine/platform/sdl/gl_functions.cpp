/*
 * Fills a GlFunctions table by asking SDL for the address of each OpenGL entry point by name. The
 * addresses belong to an OpenGL context, so one has to be current before load() runs. A single
 * missing name makes the whole load fail, and GlPresenter::init() then gives up before it creates
 * any GL object.
 */
#include "engine/platform/sdl/gl_functions.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace engine {

namespace {

// F is deduced from the member passed in, so the cast always matches that member's declared
// pointer type. A failed lookup overwrites the member with null.
template <class F>
bool look_up(F& fn, const char* name) {
    fn = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (!fn) warning("OpenGL function {} is missing", name);
    return fn != nullptr;
}

}  // namespace

bool GlFunctions::load() {
    // The results are joined with &= and not &&, because && would stop at the first failure. This
    // way every lookup runs and one attempt logs all the missing names.
    bool ok = true;
    ok &= look_up(GetString, "glGetString");
    ok &= look_up(GetError, "glGetError");
    ok &= look_up(Viewport, "glViewport");
    ok &= look_up(Scissor, "glScissor");
    ok &= look_up(Enable, "glEnable");
    ok &= look_up(Disable, "glDisable");
    ok &= look_up(ClearColor, "glClearColor");
    ok &= look_up(Clear, "glClear");
    ok &= look_up(GenTextures, "glGenTextures");
    ok &= look_up(DeleteTextures, "glDeleteTextures");
    ok &= look_up(BindTexture, "glBindTexture");
    ok &= look_up(TexParameteri, "glTexParameteri");
    ok &= look_up(TexImage2D, "glTexImage2D");
    ok &= look_up(TexSubImage2D, "glTexSubImage2D");
    ok &= look_up(PixelStorei, "glPixelStorei");
    ok &= look_up(ReadPixels, "glReadPixels");
    ok &= look_up(DrawArrays, "glDrawArrays");
    ok &= look_up(ActiveTexture, "glActiveTexture");
    ok &= look_up(CreateShader, "glCreateShader");
    ok &= look_up(ShaderSource, "glShaderSource");
    ok &= look_up(CompileShader, "glCompileShader");
    ok &= look_up(GetShaderiv, "glGetShaderiv");
    ok &= look_up(GetShaderInfoLog, "glGetShaderInfoLog");
    ok &= look_up(DeleteShader, "glDeleteShader");
    ok &= look_up(CreateProgram, "glCreateProgram");
    ok &= look_up(AttachShader, "glAttachShader");
    ok &= look_up(LinkProgram, "glLinkProgram");
    ok &= look_up(GetProgramiv, "glGetProgramiv");
    ok &= look_up(GetProgramInfoLog, "glGetProgramInfoLog");
    ok &= look_up(DeleteProgram, "glDeleteProgram");
    ok &= look_up(UseProgram, "glUseProgram");
    ok &= look_up(GetUniformLocation, "glGetUniformLocation");
    ok &= look_up(Uniform1i, "glUniform1i");
    ok &= look_up(Uniform1f, "glUniform1f");
    ok &= look_up(Uniform2f, "glUniform2f");
    ok &= look_up(GenVertexArrays, "glGenVertexArrays");
    ok &= look_up(BindVertexArray, "glBindVertexArray");
    ok &= look_up(DeleteVertexArrays, "glDeleteVertexArrays");
    ok &= look_up(BindFramebuffer, "glBindFramebuffer");
    return ok;
}

}  // namespace engine
