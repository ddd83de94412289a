#pragma once

#include <functional>
#include <string>

#include "engine/platform/sdl/sdl_platform.h"

namespace engine {

class InputMap;

// The browser backend: the SDL2 backend built for WebAssembly, whose window is the page's
// canvas (sized by the page, the picture integer-scaled inside it) with a WebGL2 context, and
// whose main loop runs on the browser's animation frames. Keyboard, mouse, gamepad and touch
// come through SDL's events as on the desktop.
class WebPlatform : public SdlPlatform {
public:
    explicit WebPlatform(std::string title);
    ~WebPlatform() override;

    // Opens the canvas and gives it the page's size in device pixels at once.
    bool start(const AppConfig& config) override;
    // The page sizes the canvas: a requested window size (the stored screen scale, a test
    // window) keeps it at the page's size instead of stretching a picture of another size.
    void set_window_size(Vec2i size) override;

    // Hands `frame` to the browser, which calls it once per animation frame; when it returns
    // false the loop stops and `done` runs. Never returns: main()'s locals stay alive.
    void run_loop(const std::function<bool()>& frame, const std::function<void()>& done) override;

    // The bindings the page asks about: a browser shortcut (reload, zoom, developer tools)
    // reaches the game only when the game binds its keys (mekkanaut_binds_key).
    void set_bindings(const InputMap* bindings) { bindings_ = bindings; }
    bool binds_key(const std::string& name) const;

private:
    static void tick(void* self);
    // Sizes the canvas's drawing buffer to its size on the page.
    void fit_canvas_to_page();

    std::function<bool()> frame_;
    std::function<void()> done_;
    const InputMap* bindings_ = nullptr;
};

}  // namespace engine
