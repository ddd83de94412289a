#pragma once

#include <string>

#include "engine/platform/crt_settings.h"
#include "engine/platform/sdl/gl_functions.h"
#include "engine/render/image.h"

namespace engine {

// Draws the canvas into the current OpenGL context: uploads it to a texture (nearest
// sampling) and draws one full-screen triangle through the CRT shader into a viewport.
class GlPresenter {
public:
    GlPresenter() = default;
    ~GlPresenter();
    GlPresenter(const GlPresenter&) = delete;
    GlPresenter& operator=(const GlPresenter&) = delete;

    // Compiles the shader for the context's flavour (desktop 3.3 core or ES 3) and makes the
    // texture; false, with a warning, when anything fails.
    bool init(bool gles, int canvas_width, int canvas_height);
    bool ready() const { return program_ != 0; }

    void set_mode(CrtMode mode) { mode_ = mode; }
    CrtMode mode() const { return mode_; }
    CrtParameters& parameters() { return parameters_; }
    const CrtParameters& parameters() const { return parameters_; }

    // Clears the whole drawable to black and draws the canvas into the viewport rectangle
    // (pixels from the drawable's top-left corner).
    void draw(const Image& canvas, Rect2i viewport, int drawable_width, int drawable_height);
    // Reads the drawable's pixels back (top row first).
    Image read_pixels(int drawable_width, int drawable_height);
    // The renderer string of the context ("llvmpipe ...").
    std::string renderer_name();

private:
    unsigned compile(unsigned type, const std::string& source);

    GlFunctions gl_;
    unsigned program_ = 0;
    unsigned texture_ = 0;
    unsigned vao_ = 0;
    int width_ = 0;
    int height_ = 0;
    CrtMode mode_ = CrtMode::OFF;
    CrtParameters parameters_;
};

}  // namespace engine
