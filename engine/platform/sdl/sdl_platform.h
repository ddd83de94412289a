#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "engine/math/vec2i.h"
#include "engine/platform/crt_settings.h"
#include "engine/platform/platform.h"
#include "engine/platform/window_service.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

union SDL_Event;

namespace engine {

class GlPresenter;

// How the 256x224 canvas fills the drawable area. Either way pixels are sampled nearest and
// the rest of the window is black.
enum class ScaleMode {
    // The largest whole factor (x2, x3, x4...) that fits, centred.
    INTEGER,
    // As large as fits while keeping the aspect ratio (full screen).
    FIT,
};

// The desktop backend: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3 where
// that is what the system offers), the canvas drawn each frame through the CRT presenter,
// and the event pump. Without any GL context it falls back to SDL's own renderer (plain
// nearest scaling, no CRT filter) with a warning; MEKKANAUT_RENDERER=sdl forces that path.
//
// Every SDL event is first handled here (quit, window events) and then handed to each
// registered handler in registration order; input translation and the audio device plug in
// through add_event_handler. The window is HiDPI-aware: window_to_canvas() maps window
// coordinates (as in mouse events) to canvas pixels.
class SdlPlatform : public Platform, public WindowService {
public:
    explicit SdlPlatform(std::string title);
    ~SdlPlatform() override;

    bool start(const AppConfig& config) override;
    double begin_frame() override;
    void poll_events(SceneTree& tree) override;
    // Renders the tree onto the canvas and presents it.
    void end_frame(SceneTree& tree) override;
    void shutdown() override;
    bool is_headless() const override { return false; }

    // ---- Events ----

    using EventHandler = std::function<void(const SDL_Event&)>;
    // Returns an id for remove_event_handler.
    int add_event_handler(EventHandler handler);
    void remove_event_handler(int id);
    // When on (the default) a close request quits the tree at once; otherwise only
    // close_requested is emitted and the game decides.
    void set_auto_accept_quit(bool enabled) override { auto_accept_quit_ = enabled; }
    bool auto_accept_quit() const override { return auto_accept_quit_; }

    // ---- Window ----

    void set_window_mode(WindowMode mode) override;
    WindowMode window_mode() const override;
    // Alt+Enter on the desktop: full screen, and back to the mode it left (windowed when it
    // started full screen).
    void toggle_fullscreen();
    // Size of the window in window coordinates (not pixels on HiDPI screens).
    Vec2i window_size() const override;
    void set_window_size(Vec2i size) override;
    Vec2i window_position() const override;
    void set_window_position(Vec2i position) override;
    void center_window();
    // Size of the drawable area in pixels.
    Vec2i drawable_size() const;
    bool borderless() const override;
    void set_borderless(bool borderless) override;
    void set_title(const std::string& title);
    int screen_count() const override;
    // The screen the window is on.
    int current_screen() const override;
    // Moves the window to the centre of another screen.
    void set_current_screen(int screen);
    // Size of a screen in window coordinates (its current mode).
    Vec2i screen_size(int screen) const;
    Rect2i screen_rect(int screen) const override;
    Rect2i usable_screen_rect(int screen) const override;
    void set_mouse_visible(bool visible) override;
    bool mouse_visible() const override;
    bool has_focus() const override;
    // Raises the window and asks for input focus.
    void grab_focus();
    // False when the driver refuses the change.
    bool set_vsync(bool enabled);
    bool vsync() const { return vsync_; }

    // ---- Picture ----

    void set_scale_mode(ScaleMode mode) { scale_mode_ = mode; }
    ScaleMode scale_mode() const { return scale_mode_; }
    // Where the canvas lands in the drawable area, in pixels from its top-left corner.
    Rect2i viewport() const;
    // A window position (as in mouse events) in canvas pixels; outside the picture the
    // coordinates fall outside 0..256 / 0..224.
    Vec2 window_to_canvas(Vec2 window_position) const;

    void set_crt_mode(CrtMode mode) override;
    CrtMode crt_mode() const override { return crt_mode_; }
    // Sets one of the six named parameters (see CrtParameters); false for an unknown name.
    bool set_crt_parameter(std::string_view name, float value) override;
    const CrtParameters& crt_parameters() const { return crt_parameters_; }

    // True when frames go through the GL presenter (the CRT filter works).
    bool has_gl() const;
    // The GL renderer's name, or the SDL renderer's in the fallback.
    std::string renderer_name() const;
    Renderer& renderer() { return renderer_; }
    // The canvas of the last frame.
    const Canvas& canvas() const { return canvas_; }
    // Presents a finished canvas now (end_frame renders the tree and calls this).
    void present(const Image& canvas);
    // Draws the last presented canvas again into the back buffer and reads the drawable back
    // (GL only; nothing in the fallback).
    std::optional<Image> capture_presented_frame();

private:
    // Size of the window as it first opens.
    Vec2i start_window_size() const;
    bool open_gl(bool gles);
    bool open_fallback();

    std::string title_;
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<GlPresenter> presenter_;
    Renderer renderer_;
    Canvas canvas_;
    Image last_presented_;
    std::vector<std::pair<int, EventHandler>> handlers_;
    int next_handler_id_ = 1;
    bool auto_accept_quit_ = true;
    bool vsync_ = false;
    ScaleMode scale_mode_ = ScaleMode::INTEGER;
    CrtMode crt_mode_ = CrtMode::OFF;
    CrtParameters crt_parameters_;
    uint64_t last_counter_ = 0;
    WindowMode mode_before_fullscreen_ = WindowMode::WINDOWED;
};

}  // namespace engine
