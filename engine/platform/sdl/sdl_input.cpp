/*
 * Turns SDL events into the engine's InputEvents and hands them to Input. Keys are looked up
 * twice, by physical position and by the character the layout gives, while mouse and touch
 * positions are converted from window to canvas coordinates. Gamepads and fingers get small,
 * reusable indexes in place of SDL's ids, kept in pads_ and fingers_. start() must succeed before
 * gamepads can be opened, and shutdown() closes them before it releases the SDL subsystem.
 * handle_event() is where these pieces meet.
 */
#include "engine/platform/sdl/sdl_input.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// The canvas size assumed by to_canvas() when no window_to_canvas_ function is set, and by
// finger_to_canvas() when the window can't be found.
constexpr float CANVAS_WIDTH = 256.0f;
constexpr float CANVAS_HEIGHT = 224.0f;

// Physical positions: SDL scancodes and the engine keys named after a US layout.
constexpr std::array<std::pair<SDL_Scancode, Key>, 101> SCANCODES = {{
    {SDL_SCANCODE_A, Key::A}, {SDL_SCANCODE_B, Key::B}, {SDL_SCANCODE_C, Key::C},
    {SDL_SCANCODE_D, Key::D}, {SDL_SCANCODE_E, Key::E}, {SDL_SCANCODE_F, Key::F},
    {SDL_SCANCODE_G, Key::G}, {SDL_SCANCODE_H, Key::H}, {SDL_SCANCODE_I, Key::I},
    {SDL_SCANCODE_J, Key::J}, {SDL_SCANCODE_K, Key::K}, {SDL_SCANCODE_L, Key::L},
    {SDL_SCANCODE_M, Key::M}, {SDL_SCANCODE_N, Key::N}, {SDL_SCANCODE_O, Key::O},
    {SDL_SCANCODE_P, Key::P}, {SDL_SCANCODE_Q, Key::Q}, {SDL_SCANCODE_R, Key::R},
    {SDL_SCANCODE_S, Key::S}, {SDL_SCANCODE_T, Key::T}, {SDL_SCANCODE_U, Key::U},
    {SDL_SCANCODE_V, Key::V}, {SDL_SCANCODE_W, Key::W}, {SDL_SCANCODE_X, Key::X},
    {SDL_SCANCODE_Y, Key::Y}, {SDL_SCANCODE_Z, Key::Z},
    {SDL_SCANCODE_0, Key::NUM_0}, {SDL_SCANCODE_1, Key::NUM_1}, {SDL_SCANCODE_2, Key::NUM_2},
    {SDL_SCANCODE_3, Key::NUM_3}, {SDL_SCANCODE_4, Key::NUM_4}, {SDL_SCANCODE_5, Key::NUM_5},
    {SDL_SCANCODE_6, Key::NUM_6}, {SDL_SCANCODE_7, Key::NUM_7}, {SDL_SCANCODE_8, Key::NUM_8},
    {SDL_SCANCODE_9, Key::NUM_9},
    {SDL_SCANCODE_F1, Key::F1}, {SDL_SCANCODE_F2, Key::F2}, {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4}, {SDL_SCANCODE_F5, Key::F5}, {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7}, {SDL_SCANCODE_F8, Key::F8}, {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10}, {SDL_SCANCODE_F11, Key::F11}, {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_ESCAPE, Key::ESCAPE}, {SDL_SCANCODE_TAB, Key::TAB},
    {SDL_SCANCODE_BACKSPACE, Key::BACKSPACE}, {SDL_SCANCODE_RETURN, Key::ENTER},
    {SDL_SCANCODE_KP_ENTER, Key::KP_ENTER}, {SDL_SCANCODE_INSERT, Key::INSERT},
    {SDL_SCANCODE_DELETE, Key::DELETE}, {SDL_SCANCODE_HOME, Key::HOME},
    {SDL_SCANCODE_END, Key::END}, {SDL_SCANCODE_PAGEUP, Key::PAGE_UP},
    {SDL_SCANCODE_PAGEDOWN, Key::PAGE_DOWN}, {SDL_SCANCODE_LEFT, Key::LEFT},
    {SDL_SCANCODE_RIGHT, Key::RIGHT}, {SDL_SCANCODE_UP, Key::UP}, {SDL_SCANCODE_DOWN, Key::DOWN},
    {SDL_SCANCODE_LSHIFT, Key::SHIFT}, {SDL_SCANCODE_RSHIFT, Key::SHIFT},
    {SDL_SCANCODE_LCTRL, Key::CTRL}, {SDL_SCANCODE_RCTRL, Key::CTRL},
    {SDL_SCANCODE_LALT, Key::ALT}, {SDL_SCANCODE_RALT, Key::ALT},
    {SDL_SCANCODE_LGUI, Key::META}, {SDL_SCANCODE_RGUI, Key::META},
    {SDL_SCANCODE_CAPSLOCK, Key::CAPS_LOCK}, {SDL_SCANCODE_NUMLOCKCLEAR, Key::NUM_LOCK},
    {SDL_SCANCODE_SCROLLLOCK, Key::SCROLL_LOCK}, {SDL_SCANCODE_PRINTSCREEN, Key::PRINT},
    {SDL_SCANCODE_PAUSE, Key::PAUSE}, {SDL_SCANCODE_APPLICATION, Key::MENU},
    {SDL_SCANCODE_SPACE, Key::SPACE}, {SDL_SCANCODE_APOSTROPHE, Key::APOSTROPHE},
    {SDL_SCANCODE_COMMA, Key::COMMA}, {SDL_SCANCODE_MINUS, Key::MINUS},
    {SDL_SCANCODE_PERIOD, Key::PERIOD}, {SDL_SCANCODE_SLASH, Key::SLASH},
    {SDL_SCANCODE_SEMICOLON, Key::SEMICOLON}, {SDL_SCANCODE_EQUALS, Key::EQUAL},
    {SDL_SCANCODE_LEFTBRACKET, Key::BRACKET_LEFT}, {SDL_SCANCODE_BACKSLASH, Key::BACKSLASH},
    {SDL_SCANCODE_RIGHTBRACKET, Key::BRACKET_RIGHT}, {SDL_SCANCODE_GRAVE, Key::QUOTE_LEFT},
    {SDL_SCANCODE_KP_0, Key::KP_0}, {SDL_SCANCODE_KP_1, Key::KP_1}, {SDL_SCANCODE_KP_2, Key::KP_2},
    {SDL_SCANCODE_KP_3, Key::KP_3}, {SDL_SCANCODE_KP_4, Key::KP_4}, {SDL_SCANCODE_KP_5, Key::KP_5},
    {SDL_SCANCODE_KP_6, Key::KP_6}, {SDL_SCANCODE_KP_7, Key::KP_7}, {SDL_SCANCODE_KP_8, Key::KP_8},
    {SDL_SCANCODE_KP_9, Key::KP_9},
}};

// Searched only after SCANCODES has no match. The array size is part of the type, so adding a row
// means raising the number too.
constexpr std::array<std::pair<SDL_Scancode, Key>, 12> EXTRA_SCANCODES = {{
    {SDL_SCANCODE_KP_MULTIPLY, Key::KP_MULTIPLY}, {SDL_SCANCODE_KP_DIVIDE, Key::KP_DIVIDE},
    {SDL_SCANCODE_KP_MINUS, Key::KP_SUBTRACT}, {SDL_SCANCODE_KP_PLUS, Key::KP_ADD},
    {SDL_SCANCODE_KP_PERIOD, Key::KP_PERIOD}, {SDL_SCANCODE_VOLUMEUP, Key::VOLUME_UP},
    {SDL_SCANCODE_VOLUMEDOWN, Key::VOLUME_DOWN}, {SDL_SCANCODE_MUTE, Key::VOLUME_MUTE},
    {SDL_SCANCODE_AUDIOPLAY, Key::MEDIA_PLAY}, {SDL_SCANCODE_AUDIOSTOP, Key::MEDIA_STOP},
    {SDL_SCANCODE_AUDIONEXT, Key::MEDIA_NEXT}, {SDL_SCANCODE_AUDIOPREV, Key::MEDIA_PREVIOUS},
}};

// Characters a layout may produce that have no position of their own on a US board.
constexpr std::array<std::pair<SDL_Keycode, Key>, 8> CHARACTER_KEYS = {{
    {SDLK_EXCLAIM, Key::EXCLAM}, {SDLK_QUOTEDBL, Key::QUOTE_DBL}, {SDLK_ASTERISK, Key::ASTERISK},
    {SDLK_PLUS, Key::PLUS}, {SDLK_COLON, Key::COLON}, {SDLK_QUESTION, Key::QUESTION},
    {SDLK_CARET, Key::ASCII_CIRCUM}, {'~', Key::ASCII_TILDE},
}};

// A linear search that returns the first match, or Key::UNKNOWN when the table has none. The
// tables are short, so their order matters only where a key appears twice.
template <class Table>
Key find_key(const Table& table, int scancode) {
    for (const auto& [code, key] : table) {
        if (int(code) == scancode) return key;
    }
    return Key::UNKNOWN;
}

// The reverse lookup. Where two positions share a key the first row wins, so Key::SHIFT gives the
// left Shift and Key::CTRL the left Ctrl.
SDL_Scancode scancode_of(Key key) {
    for (const auto& [code, k] : SCANCODES) {
        if (k == key) return code;
    }
    for (const auto& [code, k] : EXTRA_SCANCODES) {
        if (k == key) return code;
    }
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

// Key::UNKNOWN from the first table means "not here" and leads on to the second; from the second
// it is the final answer.
Key SdlInput::key_from_scancode(int scancode) {
    const Key key = find_key(SCANCODES, scancode);
    return key != Key::UNKNOWN ? key : find_key(EXTRA_SCANCODES, scancode);
}

Key SdlInput::key_from_keycode(int32_t keycode) {
    // These characters must be tested first. They lie in the printable ASCII range handled below,
    // where they would end up in the default case as unknown.
    for (const auto& [code, key] : CHARACTER_KEYS) {
        if (code == keycode) return key;
    }
    // Letters, digits and punctuation of a US board produce the key named after them.
    const SDL_Scancode us = SDL_GetScancodeFromKey(keycode);
    if (keycode < 128 && keycode >= 32) {
        // Relies on Key::A to Key::Z being consecutive and in alphabetical order, as the digits
        // must be from Key::NUM_0. For example, 'c' is 2 past 'a' and so gives Key::A + 2, which
        // is Key::C. SDL reports letter keys in lower case, so capitals need no case here.
        if (keycode >= 'a' && keycode <= 'z') return Key(size_t(Key::A) + size_t(keycode - 'a'));
        if (keycode >= '0' && keycode <= '9') {
            return Key(size_t(Key::NUM_0) + size_t(keycode - '0'));
        }
        switch (keycode) {
            case ' ': return Key::SPACE;
            case '\'': return Key::APOSTROPHE;
            case ',': return Key::COMMA;
            case '-': return Key::MINUS;
            case '.': return Key::PERIOD;
            case '/': return Key::SLASH;
            case ';': return Key::SEMICOLON;
            case '=': return Key::EQUAL;
            case '[': return Key::BRACKET_LEFT;
            case '\\': return Key::BACKSLASH;
            case ']': return Key::BRACKET_RIGHT;
            case '`': return Key::QUOTE_LEFT;
            default: return Key::UNKNOWN;
        }
    }
    // Keys that produce no character (arrows, F-keys, modifiers) name their position.
    if (keycode & SDLK_SCANCODE_MASK) return key_from_scancode(keycode & ~SDLK_SCANCODE_MASK);
    // Control codes such as Enter (13) and Tab (9) get here, as do characters beyond ASCII. A
    // letter such as é has no key named after it, so it takes the name of the position where the
    // current layout puts it.
    switch (keycode) {
        case SDLK_RETURN: return Key::ENTER;
        case SDLK_ESCAPE: return Key::ESCAPE;
        case SDLK_BACKSPACE: return Key::BACKSPACE;
        case SDLK_TAB: return Key::TAB;
        case SDLK_DELETE: return Key::DELETE;
        default: return key_from_scancode(us);
    }
}

// Tells which key the current layout has at a US position, going from key to scancode to keycode
// and back to a key. On a French AZERTY board, Key::Q leads to the keycode 'a' and so returns
// Key::A.
Key SdlInput::layout_key(Key physical) {
    const SDL_Scancode scancode = scancode_of(physical);
    if (scancode == SDL_SCANCODE_UNKNOWN) return Key::UNKNOWN;
    return key_from_keycode(SDL_GetKeyFromScancode(scancode));
}

SdlInput::SdlInput(Input& input) : input_(input) {}

// Closing the gamepads still reports them as disconnected through input_, which therefore has to
// be usable at this point.
SdlInput::~SdlInput() { shutdown(); }

// Calling it again after a success does nothing and returns true. On failure started_ stays false,
// so a later call tries again.
bool SdlInput::start(const std::string& user_data_dir) {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        warning("input: no gamepad support ({})", SDL_GetError());
        return false;
    }
    started_ = true;
    // The mappings have to be added before any gamepad is opened, because SDL_IsGameController()
    // accepts only joysticks that have a mapping.
    if (!user_data_dir.empty()) {
        const std::string db = user_data_dir + "/gamecontrollerdb.txt";
        std::error_code ec;
        // The overload with an error code does not throw. A file that is absent or can't be
        // examined counts as no file and is skipped without a warning.
        if (std::filesystem::is_regular_file(db, ec)) {
            const int added = SDL_GameControllerAddMappingsFromFile(db.c_str());
            if (added < 0) {
                warning("input: gamepad mappings in {} could not be read ({})", db, SDL_GetError());
            } else {
                info("input: {} gamepad mappings added from {}", added, db);
            }
        }
    }
    // Picks up the gamepads that are already plugged in. SDL may announce the same ones again with
    // added events, which open_controller() recognises and ignores.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open_controller(i);
    return true;
}

// Each close_controller() call removes the pad it is given, which is what ends the loop. The pads
// must go first, because their handles are no use once the subsystem has been shut down. A second
// call finds nothing to do.
void SdlInput::shutdown() {
    while (!pads_.empty()) close_controller(pads_.back().instance_id);
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        started_ = false;
    }
}

// Takes SDL's joystick index, which can shift as devices come and go. It is used only to open the
// pad; the instance id is what gets stored, since later events carry that.
void SdlInput::open_controller(int joystick_index) {
    if (!SDL_IsGameController(joystick_index)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(joystick_index);
    if (device_of(id) >= 0) return;  // already open (start-up and its added event)
    SDL_GameController* controller = SDL_GameControllerOpen(joystick_index);
    if (!controller) {
        warning("input: gamepad {} could not be opened ({})", joystick_index, SDL_GetError());
        return;
    }
    // The lowest device index not in use, so a gamepad plugged back in gets its old number.
    int device = 0;
    // With devices 0, 1 and 2 open and 1 unplugged, the next gamepad finds 0 taken and 1 free, so
    // it becomes device 1 and the others keep their numbers.
    while (std::any_of(pads_.begin(), pads_.end(), [device](const Pad& p) { return p.device == device; })) {
        ++device;
    }
    pads_.push_back(Pad{controller, id, device});
    const char* name = SDL_GameControllerName(controller);
    // SDL may have no name for the gamepad and return null, which is passed on as an empty name.
    input_.set_joy_connected(device, true, name ? name : "");
}

void SdlInput::close_controller(int32_t instance_id) {
    auto it = std::find_if(pads_.begin(), pads_.end(),
                           [instance_id](const Pad& p) { return p.instance_id == instance_id; });
    // An id that was never opened, or is already closed, is ignored.
    if (it == pads_.end()) return;
    // Copied first, because the erase below invalidates the iterator and the number is still
    // needed for the report.
    const int device = it->device;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    input_.set_joy_connected(device, false);
}

// Returns -1 for a gamepad that isn't open. handle_event() uses that to drop its events, and
// open_controller() to detect duplicates.
int SdlInput::device_of(int32_t instance_id) const {
    for (const Pad& pad : pads_) {
        if (pad.instance_id == instance_id) return pad.device;
    }
    return -1;
}

// Maps SDL's finger ids to small indexes that stay fixed while the finger is down; -1 marks a free
// slot. If fingers 7 and 9 hold slots 0 and 1 and finger 7 lifts, the next finger takes slot 0
// while finger 9 keeps slot 1.
int SdlInput::finger_index(int64_t finger_id, bool allocate) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == finger_id) return int(i);
    }
    // Only a touch-down may claim a slot. Without this, a motion or lift from an unknown finger
    // would occupy one.
    if (!allocate) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == -1) {
            fingers_[i] = finger_id;
            return int(i);
        }
    }
    fingers_.push_back(finger_id);
    return int(fingers_.size() - 1);
}

// Without a window_to_canvas_ function, the canvas is taken to be scaled to fit and centred. In a
// 1024x672 window the scale is min(4, 3) = 3 and the offset (128, 0), so window point (512, 336)
// becomes (128, 112). Points in the borders are not clamped: window x = 0 gives about -42.7.
Vec2 SdlInput::to_canvas(uint32_t window_id, Vec2 p) const {
    if (window_to_canvas_) return window_to_canvas_(p);
    int w = 0;
    int h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(window_id)) SDL_GetWindowSize(window, &w, &h);
    // With no window or an empty one the scale would be zero, so the point is returned unchanged
    // rather than divided by it.
    if (w <= 0 || h <= 0) return p;
    const float scale = std::min(float(w) / CANVAS_WIDTH, float(h) / CANVAS_HEIGHT);
    const Vec2 offset((float(w) - CANVAS_WIDTH * scale) * 0.5f,
                      (float(h) - CANVAS_HEIGHT * scale) * 0.5f);
    return (p - offset) / scale;
}

// SDL gives finger positions as fractions of the window, so they are turned into window pixels
// first. If the window can't be found, the canvas size stands in: x = 0.5 becomes 128, which the
// fallback in to_canvas() then leaves as it is.
Vec2 SdlInput::finger_to_canvas(uint32_t window_id, float x, float y) const {
    int w = int(CANVAS_WIDTH);
    int h = int(CANVAS_HEIGHT);
    if (SDL_Window* window = SDL_GetWindowFromID(window_id)) SDL_GetWindowSize(window, &w, &h);
    return to_canvas(window_id, Vec2(x * float(w), y * float(h)));
}

// Returns true when the event was dealt with here, and false when it was ignored or is left for
// the caller to handle as well.
bool SdlInput::handle_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            // Each key event carries the position and the layout's character key, so bindings can
            // use either one. Repeats are passed on with a flag, not dropped.
            InputEvent key = InputEvent::make_key(key_from_scancode(e.key.keysym.scancode),
                                                  key_from_keycode(e.key.keysym.sym),
                                                  e.key.state == SDL_PRESSED, e.key.repeat != 0);
            // Shift is left out on purpose of the test: only Alt, Ctrl or the GUI key sets the
            // flag.
            key.command_modifier = (e.key.keysym.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) != 0;
            input_.parse_input_event(key);
            return true;
        }
        case SDL_TEXTINPUT:
            input_.parse_input_event(InputEvent::make_text(e.text.text));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // touch comes as touch
            MouseButton button = MouseButton::NONE;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT: button = MouseButton::LEFT; break;
                case SDL_BUTTON_RIGHT: button = MouseButton::RIGHT; break;
                case SDL_BUTTON_MIDDLE: button = MouseButton::MIDDLE; break;
                case SDL_BUTTON_X1: button = MouseButton::X1; break;
                case SDL_BUTTON_X2: button = MouseButton::X2; break;
                // Leaves before mouse_position_ is updated, so an unknown button changes nothing.
                default: return false;
            }
            mouse_position_ = to_canvas(e.button.windowID, Vec2(float(e.button.x), float(e.button.y)));
            input_.parse_input_event(
                InputEvent::make_mouse_button(button, e.button.state == SDL_PRESSED, mouse_position_));
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            const Vec2 at = to_canvas(e.motion.windowID, Vec2(float(e.motion.x), float(e.motion.y)));
            // Rebuilds the previous position and converts both ends, so the motion comes out in
            // canvas units. At a scale of 3, a move of 6 window pixels is reported as 2.
            const Vec2 from = to_canvas(e.motion.windowID, Vec2(float(e.motion.x - e.motion.xrel),
                                                                float(e.motion.y - e.motion.yrel)));
            mouse_position_ = at;
            input_.parse_input_event(InputEvent::make_mouse_motion(at, at - from));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // The wheel uses the position stored by the last button or motion event.
            const Vec2 at = mouse_position_;
            // A wheel has no held state, so each step is sent as a press followed at once by a
            // release. An event yields at most one step per axis, however large its amount.
            auto step = [this, at](MouseButton button) {
                input_.parse_input_event(InputEvent::make_mouse_button(button, true, at));
                input_.parse_input_event(InputEvent::make_mouse_button(button, false, at));
            };
            // With flipped scrolling SDL reports the opposite sign, so it is turned back. A
            // flipped y of 1 counts as -1 and gives WHEEL_DOWN.
            const int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            if (e.wheel.y * sign > 0) step(MouseButton::WHEEL_UP);
            if (e.wheel.y * sign < 0) step(MouseButton::WHEEL_DOWN);
            if (e.wheel.x * sign > 0) step(MouseButton::WHEEL_RIGHT);
            if (e.wheel.x * sign < 0) step(MouseButton::WHEEL_LEFT);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device "which" is a joystick index, but for a removed one it is the
            // instance id, so the two calls take different kinds of number.
            open_controller(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            close_controller(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int device = device_of(e.cbutton.which);
            // The range check comes before the cast, so a button the engine has no name for never
            // becomes a JoyButton.
            if (device < 0 || e.cbutton.button >= uint8_t(JoyButton::COUNT)) return false;
            // SDL's button order is the engine's.
            input_.parse_input_event(InputEvent::make_joy_button(
                device, JoyButton(e.cbutton.button), e.cbutton.state == SDL_PRESSED));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int device = device_of(e.caxis.which);
            if (device < 0 || e.caxis.axis >= uint8_t(JoyAxis::COUNT)) return false;
            // Scales SDL's 16-bit value so that 32767 becomes 1.0 and 16384 about 0.5. No dead
            // zone is applied here.
            input_.parse_input_event(InputEvent::make_joy_axis(device, JoyAxis(e.caxis.axis),
                                                               float(e.caxis.value) / 32767.0f));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            const int index = finger_index(e.tfinger.fingerId, down);
            if (index < 0) return false;
            // The slot is freed before the event is sent, but index still holds its number, so the
            // lift is reported under the same index as the press.
            if (!down) fingers_[size_t(index)] = -1;
            input_.parse_input_event(InputEvent::make_touch(
                index, down, finger_to_canvas(e.tfinger.windowID, e.tfinger.x, e.tfinger.y)));
            return true;
        }
        case SDL_FINGERMOTION: {
            const int index = finger_index(e.tfinger.fingerId, false);
            if (index < 0) return false;
            const Vec2 at = finger_to_canvas(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
            // The finger's dx and dy are fractions of the window too, so the previous point is
            // converted in the same way before the two are subtracted.
            const Vec2 from = finger_to_canvas(e.tfinger.windowID, e.tfinger.x - e.tfinger.dx,
                                               e.tfinger.y - e.tfinger.dy);
            input_.parse_input_event(InputEvent::make_touch_drag(index, at, at - from));
            return true;
        }
        case SDL_WINDOWEVENT:
            // Keys let go while another window had the focus would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.release_all();
            // False even after the keys were released, so the caller can still react to the window
            // event itself.
            return false;
        default:
            return false;
    }
}

}  // namespace engine
