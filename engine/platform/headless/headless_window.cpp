/*
 * Window state held in memory, with the current screen worked out from position and size on each
 * call.
 */
#include "engine/platform/headless/headless_window.h"

namespace engine {

HeadlessWindow::HeadlessWindow() : screens_{Rect2i{0, 0, 1920, 1080}} {}

int HeadlessWindow::current_screen() const {
    const Vec2i centre{position_.x + size_.x / 2, position_.y + size_.y / 2};
    for (int i = 0; i < screen_count(); ++i) {
        const Rect2i& r = screens_[static_cast<size_t>(i)];
        // Right and bottom edges are exclusive, so with screens side by side, x = 1920 belongs to
        // the second one.
        if (centre.x >= r.x && centre.x < r.x + r.w && centre.y >= r.y && centre.y < r.y + r.h) return i;
    }
    return 0;
}

Rect2i HeadlessWindow::screen_rect(int screen) const {
    if (screen < 0 || screen >= screen_count()) return {};
    return screens_[static_cast<size_t>(screen)];
}

void HeadlessWindow::set_focus(bool focused) {
    // Setting the same focus again emits nothing, so listeners hear only real changes.
    if (focused_ == focused) return;
    focused_ = focused;
    focus_changed.emit(focused);
}

bool HeadlessWindow::set_crt_parameter(std::string_view name, float value) {
    return crt_parameters_.set(name, value);
}

}  // namespace engine
