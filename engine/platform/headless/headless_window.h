#pragma once

#include <vector>

#include "engine/platform/window_service.h"

namespace engine {

// A window that exists only as state: it remembers every setting, has the screens it is
// given (one 1920x1080 screen by default) and has focus unless told otherwise. Headless runs
// and tests use it in place of a real window.
class HeadlessWindow : public WindowService {
public:
    HeadlessWindow();

    void set_window_mode(WindowMode mode) override { mode_ = mode; }
    WindowMode window_mode() const override { return mode_; }
    Vec2i window_size() const override { return size_; }
    void set_window_size(Vec2i size) override { size_ = size; }
    Vec2i window_position() const override { return position_; }
    void set_window_position(Vec2i position) override { position_ = position; }
    bool borderless() const override { return borderless_; }
    void set_borderless(bool borderless) override { borderless_ = borderless; }

    int screen_count() const override { return static_cast<int>(screens_.size()); }
    // The first screen holding the window's centre, else the first.
    int current_screen() const override;
    Rect2i screen_rect(int screen) const override;
    void set_screens(std::vector<Rect2i> screens) { screens_ = std::move(screens); }

    void set_mouse_visible(bool visible) override { mouse_visible_ = visible; }
    bool mouse_visible() const override { return mouse_visible_; }
    bool has_focus() const override { return focused_; }
    // Changes the focus and reports it as a real window would.
    void set_focus(bool focused);

    void set_auto_accept_quit(bool enabled) override { auto_accept_quit_ = enabled; }
    bool auto_accept_quit() const override { return auto_accept_quit_; }

    void set_crt_mode(CrtMode mode) override { crt_mode_ = mode; }
    CrtMode crt_mode() const override { return crt_mode_; }
    bool set_crt_parameter(std::string_view name, float value) override;
    const CrtParameters& crt_parameters() const { return crt_parameters_; }

private:
    WindowMode mode_ = WindowMode::WINDOWED;
    Vec2i size_{512, 448};
    Vec2i position_{0, 0};
    bool borderless_ = false;
    std::vector<Rect2i> screens_;
    bool mouse_visible_ = true;
    bool focused_ = true;
    bool auto_accept_quit_ = true;
    CrtMode crt_mode_ = CrtMode::OFF;
    CrtParameters crt_parameters_;
};

}  // namespace engine
