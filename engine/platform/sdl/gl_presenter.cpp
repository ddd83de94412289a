/*
 * Puts the software-drawn canvas on screen through OpenGL. init() loads the functions, builds the
 * CRT program from one shared source text and allocates the canvas texture. After that, draw()
 * uploads the canvas and renders it for each frame, and read_pixels() copies the bound frame
 * buffer back into an Image. capture() joins the two on a temporary off-screen target. All of it,
 * the destructor included, needs the same GL context to be current.
 */
#include "engine/platform/sdl/gl_presenter.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/platform/sdl/crt_shader_source.h"

namespace engine {

GlPresenter::~GlPresenter() {
    // A null pointer here means the functions were never loaded, so no GL object was made.
    if (!gl_.DeleteProgram) return;
    if (program_) gl_.DeleteProgram(program_);
    if (texture_) gl_.DeleteTextures(1, &texture_);
    if (vao_) gl_.DeleteVertexArrays(1, &vao_);
}

namespace {

// True when a shader or program reached `status`; otherwise warns with its log.
template <class GetIv, class GetLog>
bool succeeded(unsigned object, GLenum status, GetIv get_iv, GetLog get_log, const char* failure) {
    // Starts at 0, so a query that writes nothing counts as a failure.
    GLint ok = 0;
    get_iv(object, status, &ok);
    if (ok) return true;
    char log[2048] = {};
    get_log(object, sizeof log, nullptr, log);
    warning("the CRT shader {}: {}", failure, log);
    return false;
}

}  // namespace

// Returns 0 on failure, which GL never uses as the name of a real shader. The null length argument
// tells GL that the text ends at its terminating zero.
unsigned GlPresenter::compile(unsigned type, const std::string& source) {
    const unsigned shader = gl_.CreateShader(type);
    const char* text = source.c_str();
    gl_.ShaderSource(shader, 1, &text, nullptr);
    gl_.CompileShader(shader);
    if (!succeeded(shader, GL_COMPILE_STATUS, gl_.GetShaderiv, gl_.GetShaderInfoLog, "does not compile")) {
        gl_.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GlPresenter::init(bool gles, int canvas_width, int canvas_height) {
    if (!gl_.load()) return false;
    width_ = canvas_width;
    height_ = canvas_height;
    // GLSL wants #version ahead of everything else, so the header goes first and the VERTEX or
    // FRAGMENT define after it. ES fragment shaders have no default float precision, hence the
    // precision lines.
    const std::string header = gles ? "#version 300 es\nprecision mediump float;\nprecision mediump int;\n"
                                    : "#version 330 core\n";
    const unsigned vs = compile(GL_VERTEX_SHADER, header + "#define VERTEX\n" + CRT_SHADER_SOURCE);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, header + "#define FRAGMENT\n" + CRT_SHADER_SOURCE);
    // Both stages are compiled before this check, so errors in either are logged. The one that did
    // compile must be deleted here.
    if (!vs || !fs) {
        if (vs) gl_.DeleteShader(vs);
        if (fs) gl_.DeleteShader(fs);
        return false;
    }
    const unsigned program = gl_.CreateProgram();
    gl_.AttachShader(program, vs);
    gl_.AttachShader(program, fs);
    gl_.LinkProgram(program);
    // GL only marks attached shaders for deletion and frees them along with the program, so this
    // is correct whether or not the link succeeded.
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    if (!succeeded(program, GL_LINK_STATUS, gl_.GetProgramiv, gl_.GetProgramInfoLog, "does not link")) {
        gl_.DeleteProgram(program);
        return false;
    }
    // Set only after a successful link, because ready() takes a non-zero program as its sign that
    // drawing is possible.
    program_ = program;

    // A core profile refuses to draw without a bound vertex array, even though no vertex buffer is
    // attached to this one.
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenTextures(1, &texture_);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and could not be sampled.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (gl_.GetError() != GL_NO_ERROR) {
        warning("the canvas texture cannot be made");
        return false;
    }
    return true;
}

// The viewport counts y from the top while GL counts from the bottom, so it is flipped. With a
// drawable 1000 high, y = 50 and h = 800, GL gets 1000 - 50 - 800 = 150.
void GlPresenter::draw(const Image& canvas, Rect2i viewport, int drawable_width, int drawable_height,
                       unsigned framebuffer) {
    if (!ready()) return;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Clearing ignores the viewport but obeys the scissor box, so a scissor left on would keep old
    // pixels in the borders.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Viewport(0, 0, drawable_width, drawable_height);
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    if (canvas.empty()) return;
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (canvas.width() != width_ || canvas.height() != height_) {
        // The logical screen was widened or narrowed: the texture follows the canvas.
        width_ = canvas.width();
        height_ = canvas.height();
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, canvas.data());
    // GL's viewport origin is the drawable's bottom-left corner.
    gl_.Viewport(viewport.x, drawable_height - viewport.y - viewport.h, viewport.w, viewport.h);
    gl_.UseProgram(program_);
    // GL gives -1 for a name the linked program doesn't use and ignores values set at -1, so a
    // uniform the shader drops does no harm.
    auto uniform = [&](const char* name) { return gl_.GetUniformLocation(program_, name); };
    gl_.Uniform1i(uniform("canvas_texture"), 0);
    gl_.Uniform2f(uniform("game_resolution"), static_cast<float>(width_), static_cast<float>(height_));
    gl_.Uniform1i(uniform("crt_mode"), static_cast<int>(mode_));
    gl_.Uniform1f(uniform("scanline_strength"), parameters_.scanline_strength);
    gl_.Uniform1f(uniform("grille_strength"), parameters_.grille_strength);
    gl_.Uniform1f(uniform("curvature"), parameters_.curvature);
    gl_.Uniform1f(uniform("vignette_strength"), parameters_.vignette_strength);
    gl_.Uniform1f(uniform("bloom_amount"), parameters_.bloom_amount);
    gl_.Uniform1f(uniform("brightness"), parameters_.brightness);
    gl_.BindVertexArray(vao_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
}

// draw() leaves the off-screen buffer bound, and read_pixels() relies on that to read the capture
// and not the window.
Image GlPresenter::capture(const Image& canvas, Rect2i viewport, int drawable_width,
                           int drawable_height) {
    if (!ready() || drawable_width <= 0 || drawable_height <= 0) return Image();
    unsigned framebuffer = 0;
    unsigned color = 0;
    gl_.GenFramebuffers(1, &framebuffer);
    gl_.GenTextures(1, &color);
    gl_.BindTexture(GL_TEXTURE_2D, color);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, drawable_width, drawable_height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    Image out;
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        draw(canvas, viewport, drawable_width, drawable_height, framebuffer);
        out = read_pixels(drawable_width, drawable_height);
    } else {
        warning("the off-screen frame buffer for a capture is incomplete");
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.DeleteFramebuffers(1, &framebuffer);
    gl_.DeleteTextures(1, &color);
    return out;
}

Image GlPresenter::read_pixels(int drawable_width, int drawable_height) {
    Image out(drawable_width, drawable_height);
    if (!ready() || out.empty()) return out;
    std::vector<Rgba8> rows(static_cast<size_t>(drawable_width) * drawable_height);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, drawable_width, drawable_height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL returns the bottom row first, so rows are copied in reverse. With a height of 3, output
    // row 0 comes from row 2 and output row 2 from row 0.
    for (int y = 0; y < drawable_height; ++y) {
        const Rgba8* src = rows.data() + static_cast<size_t>(drawable_height - 1 - y) * drawable_width;
        std::copy(src, src + drawable_width, out.row(y));
    }
    return out;
}

std::string GlPresenter::renderer_name() {
    if (!gl_.GetString) return {};
    const auto* s = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    return s ? s : "";
}

}  // namespace engine
