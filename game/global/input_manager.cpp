/*
 * Tracks whether the player uses a keyboard or a gamepad, rebinds actions, and turns bindings into
 * hint texts and icons. Device reports arrive through on_device_changed, which stores them and
 * announces them on the event hub. A rebind passes its checks, swaps inputs with a clashing action
 * and then saves. Hints go from the input map to a short text, from the text to an icon name
 * through the tables below, and from there to a cached texture, so the texts double as lookup
 * keys. Outside a scene tree there is no input or device service, and the methods that need them
 * return empty or false results.
 */
#include "game/global/input_manager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <fmt/format.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/input/input_event.h"
#include "engine/render/assets.h"
#include "game/global/achievement_manager.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

namespace {

using engine::BindingKind;
using engine::BindingSide;
using engine::InputBinding;
using engine::JoyAxis;
using engine::JoyButton;

// The left column must match the labels the device service gives for keys. Letters, digits,
// function keys and arrows are not listed, since keyboard_icon_name handles them before it looks
// here. Several labels may share one icon, as both spellings of the double quote do.
constexpr std::pair<std::string_view, std::string_view> KEY_ICONS[] = {
    {"Space", "space"},         {"Escape", "escape"},           {"Tab", "tab"},
    {"Enter", "enter"},         {"Kp Enter", "numpad_enter"},   {"Backspace", "backspace"},
    {"Delete", "delete"},       {"Insert", "insert"},           {"Home", "home"},
    {"End", "end"},             {"PageUp", "page_up"},          {"PageDown", "page_down"},
    {"Shift", "shift"},         {"Ctrl", "ctrl"},               {"Alt", "alt"},
    {"Meta", "win"},            {"CapsLock", "capslock"},       {"NumLock", "numlock"},
    {"Print", "printscreen"},   {"Period", "period"},           {"Comma", "comma"},
    {"Colon", "colon"},         {"Semicolon", "semicolon"},     {"Apostrophe", "apostrophe"},
    {"QuoteDbl", "quote"},      {"Quotedbl", "quote"},          {"QuoteLeft", "tilde"},
    {"AsciiTilde", "tilde"},    {"AsciiCircum", "caret"},       {"Slash", "slash_forward"},
    {"Backslash", "slash_back"}, {"BracketLeft", "bracket_open"}, {"BracketRight", "bracket_close"},
    {"Minus", "minus"},         {"Equal", "equals"},            {"Plus", "plus"},
    {"Asterisk", "asterisk"},   {"Exclam", "exclamation"},      {"Question", "question"},
};

// Arrow keys show the movement letters.
constexpr std::pair<std::string_view, std::string_view> ARROW_ICONS[] = {
    {"Up", "w"}, {"Down", "s"}, {"Left", "a"}, {"Right", "d"},
};

// These texts are shown to the player and are also the keys of GAMEPAD_ICONS, so a text changed
// here must be changed there too or its icon is lost.
constexpr std::pair<JoyButton, std::string_view> BUTTON_TEXTS[] = {
    {JoyButton::A, "A"},
    {JoyButton::B, "B"},
    {JoyButton::X, "X"},
    {JoyButton::Y, "Y"},
    {JoyButton::BACK, "Back"},
    {JoyButton::START, "Start"},
    {JoyButton::LEFT_SHOULDER, "LB"},
    {JoyButton::RIGHT_SHOULDER, "RB"},
    {JoyButton::LEFT_STICK, "LS"},
    {JoyButton::RIGHT_STICK, "RS"},
    {JoyButton::DPAD_UP, "D-Pad Up"},
    {JoyButton::DPAD_DOWN, "D-Pad Down"},
    {JoyButton::DPAD_LEFT, "D-Pad Left"},
    {JoyButton::DPAD_RIGHT, "D-Pad Right"},
};

// Keyed by the output of gamepad_bind_text, axis texts included. A text with no row, such as "Axis
// 7", simply has no icon.
constexpr std::pair<std::string_view, std::string_view> GAMEPAD_ICONS[] = {
    {"A", "xbox_button_color_a"},
    {"B", "xbox_button_color_b"},
    {"X", "xbox_button_color_x"},
    {"Y", "xbox_button_color_y"},
    {"Back", "xbox_button_view"},
    {"Start", "xbox_button_start"},
    {"LB", "xbox_lb"},
    {"RB", "xbox_rb"},
    {"LS", "xbox_ls"},
    {"RS", "xbox_rs"},
    {"D-Pad Up", "xbox_dpad_up_outline"},
    {"D-Pad Down", "xbox_dpad_down_outline"},
    {"D-Pad Left", "xbox_dpad_left_outline"},
    {"D-Pad Right", "xbox_dpad_right_outline"},
    {"LT", "xbox_lt"},
    {"RT", "xbox_rt"},
    {"LS Left", "xbox_stick_l_left"},
    {"LS Right", "xbox_stick_l_right"},
    {"LS Up", "xbox_stick_l_up"},
    {"LS Down", "xbox_stick_l_down"},
    {"RS Left", "xbox_stick_r_left"},
    {"RS Right", "xbox_stick_r_right"},
    {"RS Up", "xbox_stick_r_up"},
    {"RS Down", "xbox_stick_r_down"},
};

// Scans in order and returns the first match, which is fast enough for tables this small. K is
// deduced from both arguments, so the key must have exactly the table's key type: a std::string
// does not compile against string_view keys.
template <class K, class V, size_t N>
std::optional<V> look_up(const std::pair<K, V> (&table)[N], const K& key) {
    for (const auto& [k, v] : table) {
        if (k == key) return v;
    }
    return std::nullopt;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is required: std::tolower has undefined behaviour for negative
    // values, which a plain char can hold for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Needs at least one digit after the F: "F12" passes, while "F" alone is left to the single-letter
// rule and "Fn" is refused.
bool is_function_key_name(std::string_view name) {
    return name.size() >= 2 && name[0] == 'F' &&
           std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_latin_letter_or_digit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

InputManager::InputManager() : engine::Node("InputManager") {
    ServiceLocator::get().InputManagerInstance = this;
}

InputManager::~InputManager() = default;

engine::Input* InputManager::tree_input() const { return is_inside_tree() ? &get_tree()->input() : nullptr; }

engine::InputDeviceService* InputManager::tree_input_devices() const {
    return is_inside_tree() ? &get_tree()->input_devices() : nullptr;
}

void InputManager::_ready() {
    // The stored bindings are asked for before the device is announced, so listeners that redraw
    // their hints on that announcement come after the request.
    EventBus::get().load_on_input_bindings.emit();
    auto* devices = tree_input_devices();
    if (!devices) {
        // Without a device service the keyboard is assumed, and listeners still get their first
        // announcement.
        on_device_changed(false, -1);
        return;
    }
    devices->device_changed.connect(this, &InputManager::on_device_changed);
    devices->set_mouse_motion_threshold(MOUSE_MOTION_THRESHOLD);
    // Applies the present state by hand, so the fields and listeners need not wait for the next
    // device change.
    on_device_changed(devices->is_gamepad(), devices->device_index());
}

// Stores both fields before emitting, so listeners can read them. The index is forced to -1 for
// the keyboard, whatever was reported, which triggers_held relies on.
void InputManager::on_device_changed(bool gamepad, int index) {
    is_gamepad = gamepad;
    device_index = gamepad ? index : -1;
    // Announced on every report, also between two gamepads.
    EventBus::get().input_on_device_changed.emit(is_gamepad);
}

// All refusals come before the first replace_binding, so a false result leaves the bindings as
// they were. Binding an input the action already holds in first place still succeeds and saves.
bool InputManager::rebind_action(std::string_view action, const engine::InputEvent& event) {
    auto* devices = tree_input_devices();
    auto* input = tree_input();
    if (!devices || !input) return false;
    if (!event.is_keyboard_side() && !event.is_gamepad_side()) return false;
    if (is_reserved_input(event)) return false;
    const auto binding = InputBinding::from_event(event);
    // Only the rebindable actions change: the others always carry their defaults.
    if (!binding || !is_rebindable(action) || !input->input_map().has_action(action)) return false;
    const BindingSide side = binding->side();

    // The first other rebindable action that holds this input on the same side.
    std::string_view clash;
    // Actions missing from the input map are skipped. The search stops at the first holder, so a
    // single action takes part in the swap.
    for (std::string_view other : REBINDABLE_ACTIONS) {
        if (other == action || !input->input_map().has_action(other)) continue;
        const auto held = devices->bindings(other, side);
        if (std::any_of(held.begin(), held.end(), [&](const InputBinding& b) { return b.matches(event); })) {
            clash = other;
            break;
        }
    }

    // Must be read before the replacement below, or the clashing action would be handed the new
    // input instead of the old one.
    const auto current = devices->bindings(action, side);
    const std::optional<InputBinding> displaced =
        current.empty() ? std::nullopt : std::optional<InputBinding>(current.front());
    // Only slot 0 of this side changes; further bindings of the action and those of the other side
    // stay.
    devices->replace_binding(action, side, 0, *binding);

    // The two actions swap; with nothing displaced, both keep the input.
    if (!clash.empty() && displaced) {
        // With "fire" on J and "jump" on K, binding "fire" to K puts J into the slot where "jump"
        // held K. That slot need not be the first, hence the search. It does find a match, because
        // the loop above picked this action for holding the input and its bindings have not been
        // touched since.
        const auto held = devices->bindings(clash, side);
        const auto taken = std::find_if(held.begin(), held.end(), [&](const InputBinding& b) { return b.matches(event); });
        devices->replace_binding(clash, side, static_cast<size_t>(taken - held.begin()), *displaced);
    }

    // Saved once, after both halves of the swap, so the file never receives a state with just one
    // of them done.
    save_inputs();
    AchievementManager::get().unlock("rebind_controls");
    return true;
}

void InputManager::save_inputs() {
    Storage::get().save_keybinding(true);
}

// Keys are compared by physical position, so the keyboard layout does not matter. Axis and mouse
// events are never reserved.
bool InputManager::is_reserved_input(const engine::InputEvent& event) {
    if (event.type == engine::InputEventType::KEY) {
        return std::find(RESERVED_KEYS.begin(), RESERVED_KEYS.end(), event.physical_key) != RESERVED_KEYS.end();
    }
    if (event.type == engine::InputEventType::JOY_BUTTON) {
        return std::find(RESERVED_JOY_BUTTONS.begin(), RESERVED_JOY_BUTTONS.end(), event.joy_button) !=
               RESERVED_JOY_BUTTONS.end();
    }
    return false;
}

bool InputManager::triggers_held() const {
    const auto* input = tree_input();
    // The index is checked as well as the flag, because an axis can be read only for a real
    // gamepad index.
    if (!is_gamepad || device_index < 0 || !input) return false;
    // Both must reach the threshold: 0.6 on the left and 0.4 on the right is not held.
    return input->get_joy_axis(device_index, JoyAxis::TRIGGER_LEFT) >= TRIGGER_HELD &&
           input->get_joy_axis(device_index, JoyAxis::TRIGGER_RIGHT) >= TRIGGER_HELD;
}

bool InputManager::is_win_shortcut(const engine::InputEvent& event) const {
    return event.type == engine::InputEventType::JOY_BUTTON && event.pressed &&
           event.joy_button == JoyButton::BACK && triggers_held();
}

// The sign of the direction picks the stick text: LEFT_X with -1 gives "LS Left", with 1 "LS
// Right". Triggers ignore it, since they travel one way only.
std::string InputManager::gamepad_bind_text(const InputBinding& binding) {
    if (binding.kind == BindingKind::JOY_BUTTON) {
        return std::string(look_up(BUTTON_TEXTS, binding.joy_button).value_or(""));
    }
    if (binding.kind != BindingKind::JOY_AXIS) return {};
    const bool negative = binding.direction < 0;
    switch (binding.joy_axis) {
        case JoyAxis::TRIGGER_LEFT: return "LT";
        case JoyAxis::TRIGGER_RIGHT: return "RT";
        case JoyAxis::LEFT_X: return negative ? "LS Left" : "LS Right";
        case JoyAxis::LEFT_Y: return negative ? "LS Up" : "LS Down";
        case JoyAxis::RIGHT_X: return negative ? "RS Left" : "RS Right";
        case JoyAxis::RIGHT_Y: return negative ? "RS Up" : "RS Down";
        default: return fmt::format("Axis {}", static_cast<int>(binding.joy_axis));
    }
}

// Walks the bindings in map order. For the keyboard, the first non-empty label wins; for the
// gamepad, a later binding overwrites an earlier one. With prefer_button, an axis no longer
// replaces a button already seen: for A followed by the right trigger, the result is "RT" by
// default and "A" with the flag.
InputManager::BindText InputManager::get_action_bind_text(std::string_view action, bool prefer_button) const {
    BindText text;
    const auto* input = tree_input();
    const auto* devices = tree_input_devices();
    if (!input || !devices) return text;
    bool keyboard_found = false;
    bool button_seen = false;
    for (const InputBinding& binding : input->input_map().bindings(action)) {
        switch (binding.kind) {
            case BindingKind::KEY:
            case BindingKind::PHYSICAL_KEY:
                if (!keyboard_found) {
                    text.keyboard = devices->key_label(binding);
                    // An empty label does not count as found, so the next key binding gets its
                    // chance.
                    keyboard_found = !text.keyboard.empty();
                }
                break;
            case BindingKind::JOY_BUTTON:
                text.gamepad = gamepad_bind_text(binding);
                button_seen = true;
                break;
            case BindingKind::JOY_AXIS:
                if (!(prefer_button && button_seen)) text.gamepad = gamepad_bind_text(binding);
                break;
            case BindingKind::MOUSE_BUTTON:
                break;
        }
    }
    return text;
}

std::optional<std::string_view> InputManager::gamepad_icon_name(std::string_view bind_text) {
    return look_up(GAMEPAD_ICONS, bind_text);
}

// The order of the tests matters: arrows come first, so "Up" gives "w"; then "A" gives "a" and
// "F5" gives "f5"; other names such as "Space" go to the table. A text that matches nothing yields
// no name.
std::optional<std::string> InputManager::keyboard_icon_name(std::string_view bind_text) {
    if (const auto arrow = look_up(ARROW_ICONS, bind_text)) return std::string(*arrow);
    if (bind_text.size() == 1 && is_latin_letter_or_digit(bind_text[0])) return lower(bind_text);
    if (is_function_key_name(bind_text)) return lower(bind_text);
    if (const auto name = look_up(KEY_ICONS, bind_text)) return std::string(*name);
    return std::nullopt;
}

engine::Texture InputManager::get_gamepad_icon_for_action(std::string_view action, bool prefer_button) {
    // The bind text is a temporary that dies at the end of this line. The name stays valid because
    // it views the constant table, not that text.
    const auto name = gamepad_icon_name(get_action_bind_text(action, prefer_button).gamepad);
    if (!name) return {};
    return cached_icon(fmt::format("{}/{}.png", GAMEPAD_ICON_FOLDER, *name));
}

engine::Texture InputManager::get_keyboard_icon_for_action(std::string_view action) {
    const auto name = keyboard_icon_name(get_action_bind_text(action).keyboard);
    if (!name) return {};
    // The keyboard files carry a prefix that the gamepad files lack: "space" becomes
    // "sprites/ui/icons/keyboard/keyboard_space.png".
    return cached_icon(fmt::format("{}/keyboard_{}.png", KEYBOARD_ICON_FOLDER, *name));
}

engine::Texture InputManager::cached_icon(const std::string& path) {
    if (const auto found = icon_cache_.find(path); found != icon_cache_.end()) return found->second;
    engine::Texture icon;
    if (engine::Assets::resolve(path)) {
        // A compiled sheet knows the icon's own frame (its atlas has padding); a plain
        // picture is the icon itself.
        const std::string sheet = path.substr(0, path.size() - std::string_view(".png").size());
        // The sheet is chosen when a .json of the same name resolves: for ".../xbox_lb.png" that
        // is ".../xbox_lb.json", and the texture is then requested without an extension.
        icon = engine::Assets::texture(engine::Assets::resolve(sheet + ".json") ? sheet : path);
    }
    // Stored even when nothing was found, so a missing icon costs one file lookup rather than one
    // per request. An icon file added later is therefore not noticed by this manager.
    icon_cache_.emplace(path, icon);
    return icon;
}

}  // namespace game
