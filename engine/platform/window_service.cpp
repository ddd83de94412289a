/*
 * Keeps the pointer to the installed window and derives the logical screen, and the game's place
 * on it, from the window's current size. Nothing is cached, so prepare_render() has to run before
 * each drawing to pick up a resize.
 */
#include "engine/platform/window_service.h"

#include <algorithm>

#include "engine/platform/canvas_viewport.h"
#include "engine/platform/headless/headless_window.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
WindowService* installed = nullptr;
}

WindowService::~WindowService() {
    // Destroying a window that has since been replaced must not uninstall its successor.
    if (installed == this) installed = nullptr;
}

WindowService& WindowService::instance() {
    if (installed) return *installed;
    static HeadlessWindow stand_in;
    return stand_in;
}

void WindowService::set_instance(WindowService* service) { installed = service; }

Vec2i WindowService::canvas_size() const {
    const Vec2i game{Canvas::WIDTH, Canvas::HEIGHT};
    return canvas_widened_ ? widened_canvas_size(window_size(), game) : game;
}

Rect2i WindowService::game_view() const {
    const Vec2i screen = canvas_size();
    const int room = screen.x - Canvas::WIDTH;
    // On a 400 pixel wide screen room is 144: a negative setting gives 72, and 200 is held at 144.
    const int x = game_view_x_ < 0 ? room / 2 : std::min(game_view_x_, room);
    return {x, 0, Canvas::WIDTH, Canvas::HEIGHT};
}

void WindowService::prepare_render(Renderer& renderer, Canvas& canvas) const {
    const Vec2i size = canvas_size();
    if (canvas.width() != size.x || canvas.height() != size.y) canvas = Canvas(size.x, size.y);
    if (canvas_widened_) {
        renderer.set_game_view(game_view(), game_view_root_.get());
    } else {
        renderer.set_game_view(std::nullopt);
    }
}

}  // namespace engine
