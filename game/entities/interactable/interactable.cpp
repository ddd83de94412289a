/*
 * Lets the hero trigger something by standing in an area and pressing one action, while an icon
 * shows the input to use. build_area() makes the area and icon, and _ready() wires them to track
 * whether the hero is inside; _unhandled_input() checks that flag before it calls try_interact().
 * Bus and device signals are connected on entering the tree and dropped on leaving it, so the node
 * can enter again without doubled handlers.
 */
#include "game/entities/interactable/interactable.h"

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"
#include "game/entities/player/player.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/input_manager.h"
#include "game/global/object_tag.h"
#include "game/global/service_locator.h"
#include "game/global/touch_controls.h"

namespace game {

Interactable::Interactable(std::string name) : engine::Node2D(std::move(name)) { set_process_unhandled_input(true); }

Interactable::~Interactable() = default;

// Has to run before _ready(), which connects the body signals only if the area exists. For a
// height of 48 the shape sits at y = -24 and the icon at y = -58.
void Interactable::build_area(engine::Vec2 size) {
    interact_area = create_child<engine::Area2D>("InteractArea");
    // On no layer and not monitorable, the area detects the hero without being detected itself.
    interact_area->set_collision_layer(0);
    interact_area->set_collision_mask(HERO_LAYER);
    interact_area->set_monitorable(false);
    interact_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(size))
        ->set_position({0, -size.y * 0.5f});
    interact_icon = create_child<engine::Sprite2D>("InteractIcon");
    interact_icon->set_position({0, -size.y - 10});
    interact_icon->set_z_index(10);
}

// The hero announced by the bus comes first, then the service locator's. The result can be null,
// so callers check it.
Player* Interactable::player() const {
    if (Player* spawned = _player.get()) return spawned;
    return ServiceLocator::player_instance();
}

bool Interactable::is_hero(const engine::Node2D* body) {
    return body && (body->is_in_group(GameNames::GROUP_PLAYER) || ObjectTag::get(body, GameNames::TAG_PLAYER_ROOT));
}

void Interactable::_enter_tree() {
    EventBus& bus = EventBus::get();
    bus.on_player_spawned.connect(this, [this](Player* hero) { _player = hero; });
    bus.input_on_device_changed.connect(this, [this](bool) { choose_icon(); });
    engine::InputDeviceService& devices = get_tree()->input_devices();
    devices.keyboard_binding_changed.connect(this, [this](const std::string& action, const engine::InputBinding&) {
        if (action == ACTION) choose_icon();
    });
    devices.gamepad_binding_changed.connect(this, [this](const std::string& action, const engine::InputBinding&) {
        if (action == ACTION) choose_icon();
    });
}

void Interactable::_ready() {
    if (interact_icon) interact_icon->hide();
    choose_icon();
    if (!interact_area) return;
    interact_area->body_entered.connect(this, [this](engine::Node2D* body) {
        if (!is_hero(body)) return;
        _player_inside = true;
        // Chosen again before showing, since choose_icon() is where the use of touch input is
        // looked up.
        choose_icon();
        if (interact_icon) interact_icon->show();
    });
    interact_area->body_exited.connect(this, [this](engine::Node2D* body) {
        if (!is_hero(body)) return;
        _player_inside = false;
        if (interact_icon) interact_icon->hide();
    });
}

void Interactable::_exit_tree() {
    if (auto* bus = EventBus::instance()) {  // gone at quit
        bus->on_player_spawned.disconnect_owner(this);
        bus->input_on_device_changed.disconnect_owner(this);
    }
    // Needs the node still to have its tree, through which the device service is reached.
    engine::InputDeviceService& devices = get_tree()->input_devices();
    devices.keyboard_binding_changed.disconnect_owner(this);
    devices.gamepad_binding_changed.disconnect_owner(this);
}

// The event is just the cue to look; the press itself is read from the tree's input state. A hero
// in the air cannot interact.
void Interactable::_unhandled_input(const engine::InputEvent&) {
    if (!_player_inside) return;
    const Player* hero = player();
    if (!hero || !hero->is_on_floor()) return;
    if (get_tree()->input().is_action_just_pressed(ACTION)) try_interact();
}

void Interactable::choose_icon() {
    if (!interact_icon) return;
    const TouchControls* touch = TouchControls::instance();  // absent in scenes run on their own
    // Touch wins over gamepad and keyboard, whatever device was used last.
    if (touch && touch->is_touch_input()) {
        interact_icon->set_texture(engine::Assets::texture(TOUCH_ICON));
        return;
    }
    InputManager* inputs = ServiceLocator::input_manager_instance();
    const bool gamepad = inputs ? inputs->is_gamepad : get_tree()->input_devices().is_gamepad();
    engine::Texture icon;
    if (inputs) icon = gamepad ? inputs->get_gamepad_icon_for_action(ACTION, true) : inputs->get_keyboard_icon_for_action(ACTION);
    // Covers both an absent input manager and an action for which it returns no icon.
    if (!icon) icon = engine::Assets::texture(gamepad ? gamepad_icon : keyboard_icon);
    interact_icon->set_texture(icon);
}

}  // namespace game
