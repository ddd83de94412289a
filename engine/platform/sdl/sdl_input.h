#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/input_codes.h"
#include "engine/math/vec2.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;

// Turns SDL events into engine input events on the Input queue: keys (physical and logical),
// mouse buttons, motion and wheel, gamepads through SDL's game-controller API with hot-plug,
// and multi-finger touch. Positions are converted from window pixels to canvas pixels.
class SdlInput {
public:
    explicit SdlInput(Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts SDL's game-controller support, adds the mappings of
    // `<user_data_dir>/gamecontrollerdb.txt` when that file exists (an empty folder skips it)
    // and opens the gamepads already connected. False (with a warning) without controller
    // support; keyboard, mouse and touch work either way.
    bool start(const std::string& user_data_dir);
    // Closes the gamepads and stops controller support.
    void shutdown();

    // Translates one SDL event; true when it was an input event (queued on Input, or a
    // gamepad arriving or leaving).
    bool handle_event(const SDL_Event& event);

    // Window pixels -> canvas pixels. The default fits the 256x224 canvas into the window,
    // keeping its shape and centring it.
    void set_window_to_canvas(std::function<Vec2(Vec2 window_pixels)> map) {
        window_to_canvas_ = std::move(map);
    }

    // The logical key the current keyboard layout gives the key at a physical position
    // (for InputDeviceService::set_keyboard_layout).
    static Key layout_key(Key physical);
    // SDL's codes as engine codes (UNKNOWN / null when the engine has no such key).
    static Key key_from_scancode(int scancode);
    static Key key_from_keycode(int32_t keycode);

private:
    struct Pad {
        _SDL_GameController* controller;
        int32_t instance_id;
        int device;
    };

    void open_controller(int joystick_index);
    void close_controller(int32_t instance_id);
    int device_of(int32_t instance_id) const;
    int finger_index(int64_t finger_id, bool allocate);
    Vec2 to_canvas(uint32_t window_id, Vec2 window_pixels) const;
    Vec2 finger_to_canvas(uint32_t window_id, float x, float y) const;

    Input& input_;
    std::function<Vec2(Vec2)> window_to_canvas_;
    std::vector<Pad> pads_;
    std::vector<int64_t> fingers_;
    // Where the last mouse event put the pointer (canvas pixels), for wheel steps.
    Vec2 mouse_position_;
    bool started_ = false;
};

}  // namespace engine
