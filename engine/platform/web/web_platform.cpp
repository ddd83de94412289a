#include "engine/platform/web/web_platform.h"

#include <emscripten.h>

namespace engine {

WebPlatform::WebPlatform(std::string title) : SdlPlatform(std::move(title)) {}

void WebPlatform::run_loop(const std::function<bool()>& frame, const std::function<void()>& done) {
    frame_ = frame;
    done_ = done;
    // 0 frames per second: the browser's animation frames pace the loop.
    emscripten_set_main_loop_arg(&WebPlatform::tick, this, 0, 1);
}

void WebPlatform::tick(void* self) {
    auto* platform = static_cast<WebPlatform*>(self);
    if (platform->frame_()) return;
    emscripten_cancel_main_loop();
    platform->done_();
}

}  // namespace engine
