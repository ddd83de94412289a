/*
 * Adds up the connections of the hub's signals into one figure, which can be compared before and
 * after a piece of work to spot handlers that stayed connected. The signals are separate members
 * with differing argument lists, so they are named one by one. No total is stored: a call reads
 * the counts afresh.
 */
#include "game/global/event_bus.h"

namespace game {

EventBus::EventBus() : engine::Node("EventBus") {}

EventBus::~EventBus() = default;

// The list is kept by hand, and nothing ties it to the class declaration. A signal declared there
// but left out here still compiles, and its connections would be missing from the total, hiding a
// leak. Removing or renaming a signal does stop the build until its entry follows.
size_t EventBus::connection_count() const {
    size_t n = 0;
    // The loop runs over a braced list, so its entries must all have the same type. The whole list
    // is filled before the first addition.
    for (size_t c : {
             on_input_lock_changed.connection_count(),
             on_gravity_lock_changed.connection_count(),
             on_register_game_component.connection_count(),
             on_game_ready.connection_count(),
             on_player_spawned.connection_count(),
             on_player_destroed.connection_count(),
             on_player_water_toggle.connection_count(),
             on_player_money_count_changed.connection_count(),
             on_player_take_damage.connection_count(),
             on_player_take_heal.connection_count(),
             on_player_energy_changed.connection_count(),
             on_player_energy_max_changed.connection_count(),
             on_player_energy_low.connection_count(),
             on_player_weapon_changed.connection_count(),
             on_player_weapon_fire_point_changed.connection_count(),
             on_player_weapon_fire.connection_count(),
             on_player_state_changed.connection_count(),
             on_safe_bag_collected.connection_count(),
             on_player_upgrade_changed.connection_count(),
             on_enemy_killed.connection_count(),
             on_pickable_collected.connection_count(),
             on_achievement_unlocked.connection_count(),
             load_on_input_bindings.connection_count(),
             input_on_device_changed.connection_count(),
             show_dialog_with_portrait.connection_count(),
             dialog_go_to_index.connection_count(),
             dialog_end_dialog.connection_count(),
             dialog_finished.connection_count(),
             ui_on_ui_unloaded.connection_count(),
             ui_show_update_menu.connection_count(),
             ui_show_money_counter.connection_count(),
             ui_show_money_counter_with_timeout.connection_count(),
             ui_hide_money_counter.connection_count(),
             ui_on_cutscene_start.connection_count(),
             ui_on_cutscene_end.connection_count(),
             on_language_changed.connection_count(),
             level_on_level_loaded.connection_count(),
             level_on_level_unloaded.connection_count(),
             level_on_level_enter.connection_count(),
             level_on_level_exit.connection_count(),
             level_on_level_save.connection_count(),
             on_level_exit_reached.connection_count(),
             on_boss_battle_started.connection_count(),
             on_boss_battle_ended.connection_count(),
             on_scene_transition_finish.connection_count(),
             on_room_need_reset.connection_count(),
             on_items_need_reset.connection_count(),
             on_need_destroy.connection_count(),
             camera_on_camera_start_tween.connection_count(),
             camera_on_camera_end_tween.connection_count(),
             camera_on_shake_start.connection_count(),
             room_on_active_room_changed.connection_count(),
         }) {
        // This counts connections, not listeners: one CameraManager that has become ready adds 2,
        // one for level_on_level_unloaded and one for on_game_ready.
        n += c;
    }
    // Zero means that no listed signal has a connection. A higher figure does not tell which
    // signal grew.
    return n;
}

}  // namespace game
