#pragma once

#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec2i.h"
#include "engine/platform/crt_settings.h"
#include "engine/render/image.h"

namespace engine {

class Canvas;
class Node;
class Renderer;

// How the window is shown.
enum class WindowMode {
    WINDOWED,
    MINIMIZED,
    MAXIMIZED,
    // Borderless window over the whole screen at the desktop's resolution.
    FULLSCREEN,
    // The screen switched to the window's own display mode.
    EXCLUSIVE_FULLSCREEN,
};

// The window as the game sees it: mode, size, place, screens, focus, pointer, close requests
// and the CRT look. The desktop backend implements it over its real window; without one a
// HeadlessWindow stands in and simply remembers what it is told, so game code and its tests
// run the same with or without a display.
class WindowService {
public:
    virtual ~WindowService();

    // The backend's window, or the headless stand-in when none has been installed.
    static WindowService& instance();
    // Installs `service` (null: back to the stand-in). The backend does this as it starts.
    static void set_instance(WindowService* service);

    virtual void set_window_mode(WindowMode mode) = 0;
    virtual WindowMode window_mode() const = 0;
    virtual Vec2i window_size() const = 0;
    virtual void set_window_size(Vec2i size) = 0;
    virtual Vec2i window_position() const = 0;
    virtual void set_window_position(Vec2i position) = 0;
    virtual bool borderless() const = 0;
    virtual void set_borderless(bool borderless) = 0;

    virtual int screen_count() const = 0;
    // The screen the window is on.
    virtual int current_screen() const = 0;
    // A screen's place and size on the desktop, in window coordinates; empty for no such screen.
    virtual Rect2i screen_rect(int screen) const = 0;
    // The part of a screen that windows may use (without task bars and docks), in window
    // coordinates; the whole screen where the system does not tell.
    virtual Rect2i usable_screen_rect(int screen) const { return screen_rect(screen); }

    virtual void set_mouse_visible(bool visible) = 0;
    virtual bool mouse_visible() const = 0;
    virtual bool has_focus() const = 0;

    // When on (the default) a close request quits at once; off, only close_requested is
    // emitted and the game decides.
    virtual void set_auto_accept_quit(bool enabled) = 0;
    virtual bool auto_accept_quit() const = 0;

    virtual void set_crt_mode(CrtMode mode) = 0;
    virtual CrtMode crt_mode() const = 0;
    // Sets one of the CRT shader's named parameters; false for an unknown name.
    virtual bool set_crt_parameter(std::string_view name, float value) = 0;

    // ---- The logical screen ----

    // Off (the default), the logical screen is the game's 256x224 canvas, scaled into the
    // window. On, it keeps the game's height and widens to the window's aspect ratio (a
    // narrower window letterboxes it), and the game's own 256x224 view of the world sits in
    // it (see game_view()); the rest of the screen is the interface's.
    void set_canvas_widened(bool widened) { canvas_widened_ = widened; }
    bool canvas_widened() const { return canvas_widened_; }
    // The logical screen's size in pixels, from the window's size now.
    Vec2i canvas_size() const;
    // Where the game view's left edge sits on a widened screen, logical pixels; negative (the
    // default) centres it.
    void set_game_view_x(int x) { game_view_x_ = x; }
    // The game's 256x224 view of the world on the logical screen (the whole of it unless
    // widened).
    Rect2i game_view() const;
    // Canvas layers under this node draw into the game view with the world (a level's own
    // layers); the others draw on the whole screen. Null: only the world.
    void set_game_view_root(Node* root) { game_view_root_ = root; }
    Node* game_view_root() const { return game_view_root_.get(); }
    // Sizes `canvas` to the logical screen and points `renderer` at the game view, before a
    // frame or a screenshot is drawn.
    void prepare_render(Renderer& renderer, Canvas& canvas) const;

    // The window's close button (or the system's quit request).
    Signal<> close_requested;
    // The platform's back request (a phone's back button).
    Signal<> back_requested;
    // The window gained (true) or lost (false) input focus.
    Signal<bool> focus_changed;

private:
    bool canvas_widened_ = false;
    int game_view_x_ = -1;
    WeakRef<Node> game_view_root_;
};

}  // namespace engine
