/*
 * Runs the window's life and the frame loop's platform side. start() brings up SDL video, then
 * tries desktop GL, GL ES and SDL's own renderer until one opens; the rest of the class sees which
 * one won by whether presenter_ or the SDL renderer is set. Each frame goes through begin_frame
 * (time step), poll_events (window events, then the registered handlers) and end_frame, which
 * renders the tree into canvas_ and hands the image to present(). The SDL handles live in sdl_ and
 * are null before start() and after shutdown(), so the window methods test them first.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cstdlib>

#include <SDL2/SDL.h>

#include "engine/core/app_config.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/canvas_viewport.h"
#include "engine/platform/sdl/gl_presenter.h"
#include "engine/platform/stop_signals.h"

namespace engine {

namespace {

// The first window is the largest whole multiple of the canvas, up to this, that fits the
// usable part of the first screen.
constexpr int MAX_START_SCALE = 4;
// Frame length that begin_frame keeps to while vsync is off, about 16.7 ms.
constexpr double FRAME_SEC = 1.0 / 60.0;
// A longer frame (a breakpoint, a dragged window) counts as this much time.
constexpr double MAX_FRAME_SEC = 0.25;

// Alt+Enter (either Enter), the desktop's full-screen switch. Browsers keep full screen for
// their own controls, so the page's build leaves the keys to the game.
bool is_fullscreen_shortcut(const SDL_Event& event) {
#ifdef __EMSCRIPTEN__
    (void)event;
    return false;
#else
    // KMOD_ALT covers both the left and the right Alt. Key repeats match too, so a held shortcut
    // stays away from the game; poll_events toggles on the first press alone.
    if (event.type != SDL_KEYDOWN || !(event.key.keysym.mod & KMOD_ALT)) return false;
    // Scancodes name physical keys, so the keyboard layout plays no part.
    const SDL_Scancode key = event.key.keysym.scancode;
    return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
#endif
}

// Why the video driver SDL settled on shows the player nothing, or empty when it can. Without a
// display SDL falls back to its offscreen driver, whose windows nobody sees; the offscreen and
// dummy drivers count only when SDL_VIDEODRIVER asks for them (as tests do).
std::string missing_display_reason() {
    // Null until SDL's video subsystem is up, which is why start() asks after SDL_InitSubSystem.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    const char* requested_env = std::getenv("SDL_VIDEODRIVER");
    const std::string requested = requested_env ? requested_env : "";
    // A variable that is set but empty counts as not set.
    const auto is_set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // A substring search, so a request that lists several drivers, such as "wayland,offscreen",
    // still counts as asking for offscreen.
    if ((driver == "offscreen" || driver == "dummy") && requested.find(driver) == std::string::npos) {
        return "there is no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)";
    }
    if (driver == "x11" && !is_set("DISPLAY")) return "the x11 video driver has no display (DISPLAY is not set)";
    if (driver == "wayland" && !is_set("WAYLAND_DISPLAY")) {
        return "the wayland video driver has no display (WAYLAND_DISPLAY is not set)";
    }
    return {};
}

}  // namespace

// SDL's handles, kept out of the header. An open window has either a context (GL) or a renderer
// with its texture (fallback); null means not open.
struct SdlPlatform::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Set before there is a window, so that a start that fails later still gives the subsystems
    // back in shutdown().
    bool video_started = false;
};

// The handle block exists from construction on, so window methods can test its null handles even
// before start().
SdlPlatform::SdlPlatform(std::string title) : title_(std::move(title)), sdl_(std::make_unique<Sdl>()) {}

// Defined here because destroying sdl_ and presenter_ needs their complete types. After an
// explicit shutdown() the handles are null and there is nothing left to free.
SdlPlatform::~SdlPlatform() { shutdown(); }

// Every failure after SDL_InitSubSystem goes through shutdown(), which undoes however much was
// done by then.
bool SdlPlatform::start(const AppConfig&) {
    // SDL reads this hint when a texture is created, so it has to be set before open_fallback
    // makes one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The stop signals are the engine's (SDL's own handler would leave a stuck start deaf to them).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    StopSignals::install();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error("cannot open a window: {} (run with --headless to play without one)", SDL_GetError());
        return false;
    }
    sdl_->video_started = true;
    if (const std::string reason = missing_display_reason(); !reason.empty()) {
        error("cannot open a window: {} (run with --headless to play without one)", reason);
        shutdown();
        return false;
    }
    // Registered before the window opens; if no window can be made, shutdown() takes the
    // registration back.
    WindowService::set_instance(this);
#ifdef __EMSCRIPTEN__
    // A browser offers WebGL2, that is OpenGL ES 3.
    const std::string forced = "gles";
#else
    const char* choice = std::getenv("MEKKANAUT_RENDERER");
    // "sdl" skips both GL attempts and "gles" skips desktop GL. Unset or any other value tries
    // them all in turn.
    const std::string forced = choice ? choice : "";
#endif
    bool opened = false;
    // With "gles" the bracket is false at once, so open_gl(true) is the single GL attempt. Without
    // a choice, ES is tried when desktop GL fails.
    if (forced != "sdl") opened = (forced != "gles" && open_gl(false)) || open_gl(true);
    if (!opened) opened = open_fallback();
    if (!opened) {
        error("cannot open a window: {}", SDL_GetError());
        shutdown();
        return false;
    }
    // Windows are created hidden and shown once drawing is known to work, so failed attempts don't
    // flash up on the screen.
    SDL_ShowWindow(sdl_->window);
    // The first begin_frame measures from here, which leaves the time spent opening the window out
    // of the first step.
    last_counter_ = SDL_GetPerformanceCounter();
    return true;
}

// A usable area of 1366x728 holds the 256x224 canvas 5 times across but 3 times down, so the
// window opens at 768x672. On 1920x1040 the scale is 4, giving 1024x896.
Vec2i SdlPlatform::start_window_size() const {
    const Rect2i usable = usable_screen_rect(0);
    const int scale = largest_integer_scale({usable.w, usable.h}, {Canvas::WIDTH, Canvas::HEIGHT}, MAX_START_SCALE);
    return {Canvas::WIDTH * scale, Canvas::HEIGHT * scale};
}

// Makes a window of its own for each attempt, because the GL attributes must be set before the
// window is created. The handles reach sdl_ after everything has worked; until then a failure
// destroys its locals and leaves the next attempt a clean start.
bool SdlPlatform::open_gl(bool gles) {
    // Drops whatever an earlier attempt asked for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    const uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    const Vec2i size = start_window_size();
    SDL_Window* window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                          flags);
    if (!window) return false;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    auto presenter = std::make_unique<GlPresenter>();
    if (!presenter->init(gles, Canvas::WIDTH, Canvas::HEIGHT)) {
        // The presenter goes while its context still exists, so its GL clean-up has a context to
        // work in.
        presenter.reset();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return false;
    }
    sdl_->window = window;
    sdl_->context = context;
    presenter_ = std::move(presenter);
    // Must follow the assignment of sdl_->context, by which set_vsync chooses the GL path. A
    // refusal leaves vsync_ as it was, and while that is false begin_frame does the pacing.
    set_vsync(true);
    info("presenting through {} {}", gles ? "OpenGL ES 3" : "OpenGL 3.3 core", presenter_->renderer_name());
    return true;
}

bool SdlPlatform::open_fallback() {
    const uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    const Vec2i size = start_window_size();
    SDL_Window* window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                          flags);
    if (!window) return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    // The software renderer needs no graphics driver, so it is the last resort.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // RGBA32 means bytes in the order R, G, B, A on any machine, matching the 4 bytes a pixel that
    // present() uploads.
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                                        Canvas::WIDTH, Canvas::HEIGHT)
                                    : nullptr;
    // Also covers a missing renderer, since the texture is null then.
    if (!texture) {
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        return false;
    }
    sdl_->window = window;
    sdl_->renderer = renderer;
    sdl_->texture = texture;
    SDL_RendererInfo info_out;
    // Asks the renderer what it really got: the software one was created without requesting vsync,
    // and begin_frame must then pace the loop.
    vsync_ = SDL_GetRendererInfo(renderer, &info_out) == 0 && (info_out.flags & SDL_RENDERER_PRESENTVSYNC);
    warning("no OpenGL context could be made: showing the picture through SDL's renderer, without the CRT filter");
    return true;
}

// Frees things in reverse order of dependence: presenter before context, texture before renderer,
// and the window after all of them. Clearing the handles at the end makes a repeated call
// harmless, as when the destructor follows an explicit shutdown.
void SdlPlatform::shutdown() {
    // Withdraws the registration if it is this object's, leaving another window service in place.
    if (&WindowService::instance() == this) WindowService::set_instance(nullptr);
    if (!sdl_) return;
    presenter_.reset();
    if (sdl_->texture) SDL_DestroyTexture(sdl_->texture);
    if (sdl_->renderer) SDL_DestroyRenderer(sdl_->renderer);
    if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    if (sdl_->video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    *sdl_ = Sdl{};
}

// Returns the seconds since the previous call, including the wait made here when vsync is off.
double SdlPlatform::begin_frame() {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    if (!vsync_) {
        // Without vsync the loop waits for the next 60 Hz tick itself.
        const uint64_t target = last_counter_ + static_cast<uint64_t>(FRAME_SEC * static_cast<double>(freq));
        // The test also keeps the unsigned subtraction below from wrapping when the frame is
        // already late.
        if (now < target) {
            // Whole milliseconds, rounded down: with a counter of 1,000,000 ticks a second and
            // 6,666 ticks left, this waits 6 ms. The delta is measured afterwards, so it reflects
            // the real wait.
            SDL_Delay(static_cast<uint32_t>((target - now) * 1000 / freq));
            now = SDL_GetPerformanceCounter();
        }
    }
    const double delta = static_cast<double>(now - last_counter_) / static_cast<double>(freq);
    // Stores the real time, not the clamped one, so the excess of a long pause is dropped: after 3
    // seconds the game advances 0.25 and the next frame is normal again.
    last_counter_ = now;
    return std::clamp(delta, 0.0, MAX_FRAME_SEC);
}

void SdlPlatform::poll_events(SceneTree& tree) {
    const auto close = [&] {
        // Emitted before the quit, so listeners hear of the request first.
        close_requested.emit();
        if (auto_accept_quit_) tree.quit(0);
    };
    // A stop signal closes the window.
    if (StopSignals::take()) close();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            close();
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus_changed.emit(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus_changed.emit(false);
        } else if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_AC_BACK &&
                   !event.key.repeat) {
            // A phone's back button.
            back_requested.emit();
            // Follows the same setting as closing the window, but listeners get back_requested
            // instead of close_requested.
            if (auto_accept_quit_) tree.quit(0);
        } else if (is_fullscreen_shortcut(event)) {
            // The desktop's own shortcut, taken here: the game never sees it as a press of Enter.
            if (!event.key.repeat) toggle_fullscreen();
            // Skips the handlers for repeats as well as for the first press.
            continue;
        }
        // A copy, so that handlers may add or remove handlers.
        const auto handlers = handlers_;
        // A handler removed during this loop still gets the current event, and one added now
        // starts with the next event.
        for (const auto& [id, handler] : handlers) handler(event);
    }
}

void SdlPlatform::end_frame(SceneTree& tree) {
    prepare_render(renderer_, canvas_);
    renderer_.render(tree, canvas_);
    present(canvas_.image());
}

void SdlPlatform::present(const Image& canvas) {
    if (!sdl_->window) return;
    // Kept for capture_presented_frame, because the back buffer's contents are undefined after a
    // swap.
    last_presented_ = canvas;
    const Rect2i vp = viewport();
    if (presenter_) {
        const Vec2i size = drawable_size();
        // Settings are handed over on each frame, so the setters merely store them and a change
        // shows at the next present.
        presenter_->set_mode(crt_mode_);
        presenter_->parameters() = crt_parameters_;
        presenter_->draw(canvas, vp, size.x, size.y);
        SDL_GL_SwapWindow(sdl_->window);
        return;
    }
    int texture_w = 0, texture_h = 0;
    SDL_QueryTexture(sdl_->texture, nullptr, nullptr, &texture_w, &texture_h);
    // The texture has to match the image uploaded into it, so a canvas of another size gets a new
    // one.
    if (texture_w != canvas.width() || texture_h != canvas.height()) {
        SDL_Texture* resized = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                                 canvas.width(), canvas.height());
        // The old texture is destroyed after its replacement exists; on failure this frame is
        // skipped and the old one stays valid.
        if (!resized) return;
        SDL_DestroyTexture(sdl_->texture);
        sdl_->texture = resized;
    }
    // The last argument is the length of a row in bytes: 256 pixels make 1024.
    SDL_UpdateTexture(sdl_->texture, nullptr, canvas.data(), canvas.width() * 4);
    SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
    // Paints the bars around the picture black before the canvas is copied into its rectangle.
    SDL_RenderClear(sdl_->renderer);
    const SDL_Rect dst{vp.x, vp.y, vp.w, vp.h};
    SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, &dst);
    SDL_RenderPresent(sdl_->renderer);
}

// Uses the drawable size and viewport of this moment, so after a resize the capture has the new
// size rather than that of the last present.
std::optional<Image> SdlPlatform::capture_presented_frame() {
    if (!presenter_ || last_presented_.empty()) return std::nullopt;
    const Vec2i size = drawable_size();
    return presenter_->capture(last_presented_, viewport(), size.x, size.y);
}

int SdlPlatform::add_event_handler(EventHandler handler) {
    // Ids count up and are not reused, so an old id cannot remove a later handler.
    const int id = next_handler_id_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void SdlPlatform::remove_event_handler(int id) {
    // An unknown id removes nothing.
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void SdlPlatform::toggle_fullscreen() {
    const WindowMode mode = window_mode();
    if (mode == WindowMode::FULLSCREEN || mode == WindowMode::EXCLUSIVE_FULLSCREEN) {
        set_window_mode(mode_before_fullscreen_);
        return;
    }
    // A maximized window comes back maximized. Minimized is remembered as windowed, otherwise
    // leaving full screen would hide the window.
    mode_before_fullscreen_ = mode == WindowMode::MINIMIZED ? WindowMode::WINDOWED : mode;
    set_window_mode(WindowMode::FULLSCREEN);
}

void SdlPlatform::set_window_mode(WindowMode mode) {
    SDL_Window* w = sdl_->window;
    if (!w) return;
    switch (mode) {
    case WindowMode::WINDOWED:
        SDL_SetWindowFullscreen(w, 0);
        // Leaving full screen is not enough: this also undoes a minimized or maximized state.
        SDL_RestoreWindow(w);
        break;
    case WindowMode::MINIMIZED:
        SDL_MinimizeWindow(w);
        break;
    case WindowMode::MAXIMIZED:
        SDL_SetWindowFullscreen(w, 0);
        SDL_MaximizeWindow(w);
        break;
    case WindowMode::FULLSCREEN:
        // The desktop variant keeps the screen's current resolution instead of switching modes.
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
    case WindowMode::EXCLUSIVE_FULLSCREEN:
        // Null lets SDL pick the mode from the window's size and the desktop's format and refresh
        // rate.
        SDL_SetWindowDisplayMode(w, nullptr);
        if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) != 0) {
            warning("exclusive full screen refused ({}): using full screen", SDL_GetError());
            SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        break;
    }
}

WindowMode SdlPlatform::window_mode() const {
    if (!sdl_->window) return WindowMode::WINDOWED;
    const uint32_t flags = SDL_GetWindowFlags(sdl_->window);
    // Tested first, so a full-screen window that is minimized reports MINIMIZED.
    if (flags & SDL_WINDOW_MINIMIZED) return WindowMode::MINIMIZED;
    // The desktop flag contains the bit of SDL_WINDOW_FULLSCREEN. Comparing the whole mask, and
    // doing so before the plain test, keeps the two full-screen modes apart.
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return WindowMode::FULLSCREEN;
    if (flags & SDL_WINDOW_FULLSCREEN) return WindowMode::EXCLUSIVE_FULLSCREEN;
    if (flags & SDL_WINDOW_MAXIMIZED) return WindowMode::MAXIMIZED;
    return WindowMode::WINDOWED;
}

Vec2i SdlPlatform::window_size() const {
    Vec2i s;
    if (sdl_->window) SDL_GetWindowSize(sdl_->window, &s.x, &s.y);
    return s;
}

void SdlPlatform::set_window_size(Vec2i size) {
    // Sizes of zero or less are ignored.
    if (sdl_->window && size.x > 0 && size.y > 0) SDL_SetWindowSize(sdl_->window, size.x, size.y);
}

Vec2i SdlPlatform::window_position() const {
    Vec2i p;
    if (sdl_->window) SDL_GetWindowPosition(sdl_->window, &p.x, &p.y);
    return p;
}

void SdlPlatform::set_window_position(Vec2i position) {
    if (sdl_->window) SDL_SetWindowPosition(sdl_->window, position.x, position.y);
}

void SdlPlatform::center_window() {
    if (!sdl_->window) return;
    const int screen = current_screen();
    SDL_SetWindowPosition(sdl_->window, SDL_WINDOWPOS_CENTERED_DISPLAY(screen), SDL_WINDOWPOS_CENTERED_DISPLAY(screen));
}

Vec2i SdlPlatform::drawable_size() const {
    Vec2i s;
    if (!sdl_->window) return s;
    // Each drawing path has its own query, and both answer in pixels.
    if (sdl_->context) {
        SDL_GL_GetDrawableSize(sdl_->window, &s.x, &s.y);
    } else if (sdl_->renderer) {
        SDL_GetRendererOutputSize(sdl_->renderer, &s.x, &s.y);
    }
    return s;
}

bool SdlPlatform::borderless() const {
    return sdl_->window && (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_BORDERLESS);
}

void SdlPlatform::set_borderless(bool borderless) {
    if (sdl_->window) SDL_SetWindowBordered(sdl_->window, borderless ? SDL_FALSE : SDL_TRUE);
}

void SdlPlatform::set_title(const std::string& title) {
    // Stored even without a window, since the next one opened takes its title from here.
    title_ = title;
    if (sdl_->window) SDL_SetWindowTitle(sdl_->window, title.c_str());
}

// SDL reports an error as a negative number, which becomes no screens.
int SdlPlatform::screen_count() const { return sdl_->video_started ? std::max(0, SDL_GetNumVideoDisplays()) : 0; }

int SdlPlatform::current_screen() const {
    // Falls back to screen 0 when there is no window or SDL cannot tell.
    return sdl_->window ? std::max(0, SDL_GetWindowDisplayIndex(sdl_->window)) : 0;
}

void SdlPlatform::set_current_screen(int screen) {
    // Before start() the count is 0, so every index is refused.
    if (!sdl_->window || screen < 0 || screen >= screen_count()) {
        warning("no screen {}", screen);
        return;
    }
    SDL_SetWindowPosition(sdl_->window, SDL_WINDOWPOS_CENTERED_DISPLAY(screen), SDL_WINDOWPOS_CENTERED_DISPLAY(screen));
}

Rect2i SdlPlatform::screen_rect(int screen) const {
    SDL_Rect r;
    if (!sdl_->video_started || SDL_GetDisplayBounds(screen, &r) != 0) return {};
    return {r.x, r.y, r.w, r.h};
}

Rect2i SdlPlatform::usable_screen_rect(int screen) const {
    SDL_Rect r;
    // Falls back to the whole screen when SDL cannot give the part free of taskbars and the like.
    if (!sdl_->video_started || SDL_GetDisplayUsableBounds(screen, &r) != 0) return screen_rect(screen);
    return {r.x, r.y, r.w, r.h};
}

Vec2i SdlPlatform::screen_size(int screen) const {
    SDL_DisplayMode mode;
    if (!sdl_->video_started || SDL_GetCurrentDisplayMode(screen, &mode) != 0) return {};
    return {mode.w, mode.h};
}

void SdlPlatform::set_mouse_visible(bool visible) {
    if (sdl_->video_started) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// SDL_QUERY reads the cursor state without changing it.
bool SdlPlatform::mouse_visible() const { return sdl_->video_started && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

bool SdlPlatform::has_focus() const {
    return sdl_->window && (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_INPUT_FOCUS);
}

void SdlPlatform::grab_focus() {
    if (!sdl_->window) return;
    SDL_RaiseWindow(sdl_->window);
    SDL_SetWindowInputFocus(sdl_->window);
}

// vsync_ changes when the driver agrees and not otherwise, because begin_frame relies on it to
// decide whether to wait itself. Without an open window the answer is false.
bool SdlPlatform::set_vsync(bool enabled) {
    if (sdl_->context) {
        const bool ok = SDL_GL_SetSwapInterval(enabled ? 1 : 0) == 0;
        if (ok) vsync_ = enabled;
        return ok;
    }
    if (sdl_->renderer) {
        const bool ok = SDL_RenderSetVSync(sdl_->renderer, enabled ? 1 : 0) == 0;
        if (ok) vsync_ = enabled;
        return ok;
    }
    return false;
}

Rect2i SdlPlatform::viewport() const {
    const WindowMode mode = window_mode();
    const bool fullscreen = mode == WindowMode::FULLSCREEN || mode == WindowMode::EXCLUSIVE_FULLSCREEN;
    // Full screen fits the picture even when the scale mode is INTEGER: on 1920x1080 it is about
    // 1234x1080, where whole factors would stop at 1024x896.
    return canvas_viewport(drawable_size(), canvas_size(), scale_mode_ == ScaleMode::INTEGER && !fullscreen);
}

Vec2 SdlPlatform::window_to_canvas(Vec2 position) const {
    const Vec2i window = window_size();
    const Vec2i drawable = drawable_size();
    // Without a window the size is not positive, and the divisions below need it to be.
    if (window.x <= 0 || window.y <= 0) return {};
    // HiDPI: window coordinates are points, the drawable is in pixels.
    const Vec2 pixels(position.x * static_cast<real_t>(drawable.x) / static_cast<real_t>(window.x),
                      position.y * static_cast<real_t>(drawable.y) / static_cast<real_t>(window.y));
    // With a 1024x896 window over a 2048x1792 drawable, position (512, 448) becomes pixel (1024,
    // 896), the middle of the picture, which is (128, 112) on the canvas.
    return drawable_to_canvas(pixels, viewport(), canvas_size());
}

void SdlPlatform::set_crt_mode(CrtMode mode) {
    // Stored even in the fallback, where it has no effect on the picture, so crt_mode() returns
    // what was set.
    crt_mode_ = mode;
    if (!presenter_ && mode != CrtMode::OFF) warning("the CRT filter needs OpenGL: showing the picture without it");
}

bool SdlPlatform::set_crt_parameter(std::string_view name, float value) {
    if (crt_parameters_.set(name, value)) return true;
    warning("unknown CRT parameter '{}' or bad value", name);
    return false;
}

bool SdlPlatform::has_gl() const { return presenter_ != nullptr; }

std::string SdlPlatform::renderer_name() const {
    if (presenter_) return presenter_->renderer_name();
    SDL_RendererInfo info_out;
    // SDL's own renderer names itself here; before a window is open the name is empty.
    if (sdl_->renderer && SDL_GetRendererInfo(sdl_->renderer, &info_out) == 0) return info_out.name;
    return {};
}

}  // namespace engine
