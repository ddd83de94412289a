#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/math/vec2.h"
#include "game/global/global.h"
#include "game/global/service.h"

namespace engine {
class Node2D;
}

namespace game {

class DialogResource;
class Game;
class Player;
class PlayerBaseState;
class Room;
class Weapon;

// The game-wide signal hub. It holds no state: its signals, with their argument lists, are
// the contract between the game's parts. Emission is synchronous: every handler runs, in
// connection order, before emit() returns.
class EventBus : public engine::Node, public Service<EventBus> {
public:
    EventBus();
    ~EventBus() override;
    // Live connections over every signal of the hub (leak checks).
    size_t connection_count() const;

    // ---- Global flags ----
    engine::Signal<bool> on_input_lock_changed;    // is_locked
    engine::Signal<bool> on_gravity_lock_changed;  // is_no_gravity

    // ---- Game root and level start ----
    engine::Signal<Game*> on_register_game_component;  // component
    engine::Signal<> on_game_ready;

    // ---- Hero ----
    engine::Signal<Player*> on_player_spawned;                        // player
    engine::Signal<> on_player_destroed;
    engine::Signal<bool, engine::Vec2> on_player_water_toggle;        // value, surface_position
    engine::Signal<int> on_player_money_count_changed;                // value
    engine::Signal<int, std::string> on_player_take_damage;           // value, source
    engine::Signal<int> on_player_take_heal;                          // value
    engine::Signal<double, double> on_player_energy_changed;          // value, max_value
    engine::Signal<double> on_player_energy_max_changed;              // value
    engine::Signal<bool> on_player_energy_low;                        // value
    engine::Signal<Global::WeaponType, Weapon*> on_player_weapon_changed;  // weapon_type, weapon
    engine::Signal<engine::Node2D*, engine::Vec2> on_player_weapon_fire_point_changed;  // fire_point, direction
    engine::Signal<> on_player_weapon_fire;
    engine::Signal<PlayerBaseState*, PlayerBaseState*> on_player_state_changed;  // previous_state, new_state
    engine::Signal<std::string> on_safe_bag_collected;                // safe_key
    // upgrade_type, count, max_count, done
    engine::Signal<Global::UpgradeType, int, int, bool> on_player_upgrade_changed;

    // ---- World and progress ----
    engine::Signal<std::string> on_enemy_killed;       // enemy_name
    engine::Signal<int, int> on_pickable_collected;    // pickup_type, amount
    engine::Signal<std::string> on_achievement_unlocked;  // id

    // ---- Input ----
    engine::Signal<> load_on_input_bindings;
    engine::Signal<bool> input_on_device_changed;  // is_gamepad

    // ---- Dialogs ----
    engine::Signal<DialogResource*> show_dialog_with_portrait;  // dialog_resource
    engine::Signal<int> dialog_go_to_index;                     // index
    engine::Signal<> dialog_end_dialog;
    engine::Signal<> dialog_finished;

    // ---- Interface ----
    engine::Signal<> ui_on_ui_unloaded;
    engine::Signal<bool> ui_show_update_menu;                 // value
    engine::Signal<> ui_show_money_counter;
    engine::Signal<double> ui_show_money_counter_with_timeout;  // timeout
    engine::Signal<double> ui_hide_money_counter;             // timeout
    engine::Signal<> ui_on_cutscene_start;
    engine::Signal<> ui_on_cutscene_end;
    engine::Signal<Global::Language> on_language_changed;     // language

    // ---- Levels ----
    engine::Signal<> level_on_level_loaded;
    engine::Signal<> level_on_level_unloaded;
    engine::Signal<> level_on_level_enter;
    engine::Signal<> level_on_level_exit;
    engine::Signal<> level_on_level_save;
    engine::Signal<> on_level_exit_reached;
    engine::Signal<> on_boss_battle_started;
    engine::Signal<> on_boss_battle_ended;
    engine::Signal<> on_scene_transition_finish;

    // ---- Rooms and cameras ----
    engine::Signal<engine::Node*> on_room_need_reset;  // room (null: every room)
    engine::Signal<> on_items_need_reset;
    engine::Signal<> on_need_destroy;
    engine::Signal<engine::Vec2> camera_on_camera_start_tween;  // push_vector
    engine::Signal<engine::Vec2> camera_on_camera_end_tween;    // push_vector
    engine::Signal<> camera_on_shake_start;
    engine::Signal<Room*> room_on_active_room_changed;  // room
};

}  // namespace game
