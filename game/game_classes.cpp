#include "game/game_classes.h"

namespace game {

void register_game_classes() {
    register_game_area_classes();
    register_gui_classes();
    register_dialog_system_classes();
    register_player_classes();
    register_weapon_classes();
    // Before the enemies: their thrown stone and wheel are breakables.
    register_destructible_classes();
    register_enemy_classes();
    // Before the world: the boss levels place their bosses.
    register_bosses_classes();
    register_world_classes();
    register_npc_classes();
    register_pickable_classes();
    register_interactable_classes();
    register_dead_zone_classes();
    register_effects_classes();
    register_stand_in_classes();
}

}  // namespace game
