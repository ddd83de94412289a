#include "engine/platform/web/web_platform.h"

#include <cmath>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/input/input_codes.h"
#include "engine/input/input_map.h"
#include "engine/io/translation_server.h"

namespace engine {

namespace {

// The page's one platform, for the page's questions about keys.
WebPlatform* g_page_platform = nullptr;

}  // namespace

WebPlatform::WebPlatform(std::string title) : SdlPlatform(std::move(title)) { g_page_platform = this; }

WebPlatform::~WebPlatform() {
    if (g_page_platform == this) g_page_platform = nullptr;
}

bool WebPlatform::start(const AppConfig& config) {
    if (!SdlPlatform::start(config)) return false;
    fit_canvas_to_page();
    return true;
}

void WebPlatform::set_window_size(Vec2i) { fit_canvas_to_page(); }

void WebPlatform::fit_canvas_to_page() {
    double css_w = 0.0, css_h = 0.0;
    if (emscripten_get_element_css_size("#canvas", &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    // SDL gives the drawing buffer the window size times the device pixel ratio.
    SdlPlatform::set_window_size({static_cast<int>(std::lround(css_w)), static_cast<int>(std::lround(css_h))});
}

bool WebPlatform::binds_key(const std::string& name) const {
    const std::optional<Key> key = key_from_name(name);
    if (!bindings_ || !key) return false;
    for (const InputAction& action : bindings_->actions()) {
        for (const InputBinding& binding : action.bindings) {
            const bool is_key = binding.kind == BindingKind::PHYSICAL_KEY || binding.kind == BindingKind::KEY;
            if (is_key && binding.key == *key) return true;
        }
    }
    return false;
}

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

// Asked by the page (pre.js) for the keys of a browser shortcut: 1 when the game binds the key
// of this name (the names of the input map: "F5", "Ctrl", "R", "Equal").
extern "C" EMSCRIPTEN_KEEPALIVE int mekkanaut_binds_key(const char* name) {
    return engine::g_page_platform && name && engine::g_page_platform->binds_key(name) ? 1 : 0;
}

// Asked by the page for a text it shows over the game, in the game's current language. The
// text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mekkanaut_translate(const char* key) {
    static std::string text;
    text = key ? engine::TranslationServer::instance().translate(key) : std::string();
    return text.c_str();
}
