#pragma once

#include <functional>
#include <string>

#include "engine/platform/sdl/sdl_platform.h"

namespace engine {

// The browser backend: the SDL2 backend built for WebAssembly, whose window is the page's
// canvas (sized by the page, the picture integer-scaled inside it) with a WebGL2 context, and
// whose main loop runs on the browser's animation frames. Keyboard, mouse, gamepad and touch
// come through SDL's events as on the desktop.
class WebPlatform : public SdlPlatform {
public:
    explicit WebPlatform(std::string title);

    // Hands `frame` to the browser, which calls it once per animation frame; when it returns
    // false the loop stops and `done` runs. Never returns: main()'s locals stay alive.
    void run_loop(const std::function<bool()>& frame, const std::function<void()>& done) override;

private:
    static void tick(void* self);

    std::function<bool()> frame_;
    std::function<void()> done_;
};

}  // namespace engine
