#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/weak_ref.h"
#include "engine/math/rect2.h"
#include "engine/render/canvas_layer.h"
#include "game/global/service.h"

namespace engine {
class ColorRect;
class Control;
}  // namespace engine

namespace game {

class Game;
class TouchButton;
class TouchJoystick;

// The on-screen touch layer of phones (and of a desktop that asks for it): a joystick on the
// left and round buttons on the right that feed the same named actions as keys and gamepads.
// Engaged, it widens the window's logical screen to the window's shape: the 256-wide game view
// sits between two side bars that hold the controls, and the interface layers are moved onto
// the strip over the view. Key-hint icons hide while touch is the input. Switched on once,
// when it becomes ready (in a browser also at the first touch); inactive it builds nothing, is
// hidden and does nothing for the run.
class TouchControls : public engine::CanvasLayer, public Service<TouchControls> {
public:
    static constexpr int LAYER = 110;
    static constexpr float GAME_WIDTH = 256.0f;
    static constexpr float MIN_BAR_WIDTH = 56.0f;
    static constexpr float OVERLAY_PANEL_WIDTH = 108.0f;
    static constexpr float WIDE_PANEL_WIDTH = 100.0f;
    static constexpr float COLUMN_GAP = 3.0f;
    static constexpr const char* TEST_FLAG_PATH = "touch_test.flag";
    static constexpr const char* ENVIRONMENT_SWITCH = "MEKKANAUT_TOUCH";
    static constexpr int TEST_WINDOW_WIDTH = 1494;
    static constexpr int TEST_WINDOW_HEIGHT = 672;
    static constexpr std::array<const char*, 2> ICON_FOLDERS = {"sprites/ui/icons/keyboard/",
                                                                "sprites/ui/icons/gamepad/"};

    // The buttons in hit-test order.
    enum ButtonId { FIRE, JUMP, FLY, FORM, WEAPON_PREV, WEAPON_NEXT, MENU, PAUSE, BUTTON_COUNT };

    TouchControls();
    ~TouchControls() override;

    // A mobile platform, a browser with a coarse pointer, MEKKANAUT_TOUCH=1, or
    // "touch_test.flag" in the user data folder.
    static bool is_touch_device();
    // Active, engaged and no gamepad connected: hints show touch texts instead of key icons.
    bool is_touch_input() const;
    // True when the game's touch layer is active.
    static bool is_active_layer();

    // Set when the layer becomes ready, or in a browser at the first touch.
    bool active = false;
    // Width of each side bar in logical pixels, 0 without bars.
    float bar_width = 0.0f;

    bool engaged() const { return engaged_; }
    bool uses_bars() const { return use_bars_; }
    float panel_width() const { return panel_width_; }
    bool gamepad_connected() const { return gamepad_connected_; }

    // The logical screen the layer lays out on: the window's widened screen once engaged,
    // followed whenever the window changes it. Setting it lays out on that size until then.
    engine::Vec2 screen_size() const { return screen_size_; }
    void set_screen_size(engine::Vec2 size) { screen_size_ = size; }

    // The layer's parts; null on an inactive layer, which builds none of them.
    TouchButton* button(ButtonId id) const { return buttons_[id]; }
    TouchJoystick* joystick() const { return joystick_; }
    engine::Control* controls() const { return controls_; }
    engine::ColorRect* left_bar() const { return left_bar_; }
    engine::ColorRect* right_bar() const { return right_bar_; }
    // The interface layers moved onto the game's strip: the root scene's interface layer, the
    // screen layers under the window root and the layers inside those.
    std::vector<engine::CanvasLayer*> inset_layers() const;

    // Takes over the screen (once).
    void engage();
    // Lays the bars, the joystick and the buttons out on the current screen size.
    void layout();
    // Releases every held button, the joystick and the game-area fingers.
    void release_everything();
    // Removes every mouse-button binding of "fire" and "dialog_action" from the tree's input.
    void strip_mouse_bindings();

protected:
    void _ready() override;
    // Gives the window back its plain 256x224 screen.
    void _exit_tree() override;
    void _process(double delta_sec) override;
    void _input(const engine::InputEvent& event) override;

private:
    // Where a button sits as designed: its rectangle relative to the right edge of the screen
    // and to its top (`from_top`) or bottom edge.
    struct DesignPlace {
        engine::Rect2 rect;
        bool from_top;
    };
    // What a finger holds.
    struct Owner {
        TouchButton* button = nullptr;
        bool joystick = false;
        bool game_area = false;
    };

    // Builds the parts, follows the window and the game, and engages where that is at once.
    void switch_on();
    void build();
    // Takes the window's logical screen size when it has changed.
    void follow_window_screen();
    void on_register_game_component(Game* game);
    void wrap_level();
    void follow_layer(engine::CanvasLayer* layer);
    void on_interface_child(engine::Node* child);
    void narrow(engine::CanvasLayer& layer) const;
    void on_node_added(engine::Node* node);
    void place_design(ButtonId id);
    void set_gameplay_visible(bool visible);
    bool game_area_contains(engine::Vec2 point) const;
    TouchButton* button_at(engine::Vec2 point) const;
    void finger_down(int index, engine::Vec2 point);
    void finger_move(int index, engine::Vec2 point);
    void finger_up(int index);
    void press_game_area(bool pressed) const;

    engine::ColorRect* left_bar_ = nullptr;
    engine::ColorRect* right_bar_ = nullptr;
    engine::Control* game_preview_ = nullptr;
    engine::Control* controls_ = nullptr;
    TouchJoystick* joystick_ = nullptr;
    std::array<TouchButton*, BUTTON_COUNT> buttons_{};
    std::array<DesignPlace, BUTTON_COUNT> design_{};
    float design_joystick_radius_ = 28.0f;
    float joystick_design_height_ = 0.0f;

    bool engaged_ = false;
    bool gamepad_connected_ = false;
    bool use_bars_ = false;
    bool mouse_as_touch_ = false;
    bool mouse_down_ = false;
    bool wrapped_ = false;
    bool controls_shown_ = false;
    float panel_width_ = 0.0f;
    engine::Vec2 screen_size_;
    engine::Vec2 laid_out_size_;
    // The window's logical screen as last seen.
    engine::Vec2 window_screen_;
    std::map<int, Owner> owners_;
    std::vector<engine::WeakRef<engine::CanvasLayer>> followed_layers_;
};

}  // namespace game
