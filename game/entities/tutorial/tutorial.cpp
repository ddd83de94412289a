/*
 * Shows input icons above a sign while the hero is in its area. The constructor makes the board,
 * the area and two empty rows; _ready() connects the events and tries a first build. Binding
 * changes and the game-ready event run rebuild(), which refills both rows and ends in
 * update_visibility(). The hero's coming and going and a change of device run just
 * update_visibility(), which picks the row from _player_inside and the current device name.
 */
#include "game/entities/tutorial/tutorial.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_device_service.h"
#include "engine/physics/area_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/tutorial/hero_area.h"
#include "game/entities/tutorial/name_list.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/input_manager.h"
#include "game/global/service_locator.h"
#include "game/global/touch_controls.h"

namespace game {

namespace {
bool is_player(const engine::Node* node) { return node && node->is_in_group(GameNames::GROUP_PLAYER); }
}  // namespace

Tutorial::Tutorial(std::string name) : engine::Node2D(std::move(name)) {
    set_scene_file_path(SCENE_PATH);
    auto* board = create_child<engine::Sprite2D>("Board");
    board->set_texture(engine::Assets::texture(std::string(SPRITE_SHEET) + "#sign"));
    // Lifts the picture by half its height, so that its bottom edge rests on the sign's origin.
    board->set_offset({0, -static_cast<float>(board->texture().size().y) * 0.5f});
    interact_area = make_hero_area(*this, "InteractArea", _area_size);
    keyboard_icons_container = create_child<engine::Node2D>("KeyboardIcons");
    gamepad_icons_container = create_child<engine::Node2D>("GamepadIcons");
    for (engine::Node2D* row : {keyboard_icons_container, gamepad_icons_container}) {
        row->set_position({0, -ROW_HEIGHT});
        row->hide();
    }
    plus_texture = engine::Assets::texture(PLUS_TEXTURE);
}

std::string Tutorial::actions_text() const { return join_name_list(actions); }

void Tutorial::set_actions_text(const std::string& text) {
    // Changes the list alone; the icons on screen follow at the next rebuild().
    actions = split_name_list(text);
    if (actions.size() > MAX_ACTIONS) {
        engine::warning("tutorial sign '{}': {} actions, only the first {} are shown", engine::escape_control(name()),
                        actions.size(), MAX_ACTIONS);
        actions.resize(MAX_ACTIONS);
    }
}

void Tutorial::set_area_size(engine::Vec2 size) {
    _area_size = size;
    // Works before _ready() too, since the constructor has already made the area.
    set_hero_area_size(*interact_area, size);
}

void Tutorial::_ready() {
    interact_area->body_entered.connect(this, [this](engine::Node2D* body) {
        if (!is_player(body)) return;
        _player_inside = true;
        update_visibility();
    });
    interact_area->body_exited.connect(this, [this](engine::Node2D* body) {
        if (!is_player(body)) return;
        _player_inside = false;
        update_visibility();
    });
    if (auto* bus = EventBus::instance()) {
        // The signal's argument is ignored because update_visibility() reads the device name
        // itself.
        bus->input_on_device_changed.connect(this, [this](bool) { update_visibility(); });
        bus->on_game_ready.connect(this, [this] { rebuild(); });
    }
    engine::InputDeviceService& devices = get_tree()->input_devices();
    devices.keyboard_binding_changed.connect(this, [this](const std::string&, const engine::InputBinding&) { rebuild(); });
    devices.gamepad_binding_changed.connect(this, [this](const std::string&, const engine::InputBinding&) { rebuild(); });
    devices.bindings_reloaded.connect(this, [this] { rebuild(); });
    // A sign made after the level's ready report (a rebuilt room) builds at once.
    rebuild();
}

void Tutorial::rebuild() {
    // Icons come from the input manager, so without it nothing is built; the game-ready signal
    // connected in _ready() calls this again.
    if (!ServiceLocator::input_manager_instance()) return;
    if (keyboard_icons_container) build_row(keyboard_icons_container, false);
    if (gamepad_icons_container) build_row(gamepad_icons_container, true);
    update_visibility();
}

// The row's 2n - 1 slots, each as wide as the plus image, `icon_gap` apart and centred on
// the container: an icon per action and a half-size plus between two actions.
void Tutorial::build_row(engine::Node2D* container, bool gamepad) {
    // Clearing comes before the test for an empty list, so a sign whose actions were removed loses
    // its old icons as well.
    for (engine::Node* child : container->get_children()) {
        container->remove_child(child).reset();
    }
    // Also protects the count below: it is unsigned, so 2 * 0 - 1 would wrap round to a huge
    // number.
    if (actions.empty()) return;
    InputManager* input = ServiceLocator::input_manager_instance();
    const TouchControls* touch = TouchControls::instance();
    const bool hide_icons = touch && touch->is_touch_input();
    const auto slot = static_cast<float>(plus_texture.size().x);
    const size_t count = 2 * actions.size() - 1;
    const float total = static_cast<float>(count) * slot + static_cast<float>(count - 1) * icon_gap;
    // Centre of the first slot. With two actions, a plus image 16 px wide and a gap of 8 there are
    // 3 slots and a total of 3 * 16 + 2 * 8 = 64; x starts at -32 + 8 = -24, then steps by 24 to 0
    // and 24.
    float x = -total * 0.5f + slot * 0.5f;
    for (size_t i = 0; i < count; ++i, x += slot + icon_gap) {
        auto* element = container->create_child<engine::Sprite2D>(i % 2 == 0 ? "Icon" : "Plus");
        element->set_position({x, 0});
        if (i % 2 == 1) {
            element->set_texture(plus_texture);
            element->set_scale({0.5f, 0.5f});
            continue;
        }
        // Icons take the even slots: slot 0 is action 0, slot 2 is action 1.
        const std::string& action = actions[i / 2];
        element->set_texture(gamepad ? input->get_gamepad_icon_for_action(action) : input->get_keyboard_icon_for_action(action));
        if (hide_icons) element->hide();
    }
}

void Tutorial::update_visibility() {
    // Every device name other than the keyboard's selects the gamepad row; outside the tree the
    // keyboard row is chosen.
    const bool gamepad = get_tree() && get_tree()->input_devices().device_name() != KEYBOARD_DEVICE;
    if (keyboard_icons_container) keyboard_icons_container->set_visible(_player_inside && !gamepad);
    if (gamepad_icons_container) gamepad_icons_container->set_visible(_player_inside && gamepad);
}

}  // namespace game
