#pragma once

#include <memory>

#include "engine/core/node.h"

namespace game {

// Registers every game class with ClassDB (its exported fields, over its registered engine
// base) and every game scene with SceneRegistry, area by area, after
// engine::register_engine_classes(). Called by start_game(); calling it again registers the
// same rows again.
void register_game_classes();

// Each area's registration, one file in the area's folder listing its scene factories and
// exported fields side by side. Called by register_game_classes() in this order.
void register_game_area_classes();    // entities/game/game_registration.cpp
void register_gui_classes();          // entities/gui/gui_registration.cpp
void register_dialog_system_classes();  // entities/dialog_system/dialog_system_registration.cpp
void register_player_classes();       // entities/player/player_registration.cpp
void register_weapon_classes();       // entities/player/weapons/weapon_registration.cpp
void register_enemy_classes();        // entities/enemy/enemy_registration.cpp
void register_world_classes();        // entities/world/world_registration.cpp
void register_npc_classes();          // entities/npc/npc_registration.cpp
void register_pickable_classes();     // entities/pickable/pickable_registration.cpp
void register_destructible_classes();  // entities/destructible/destructible_registration.cpp
void register_interactable_classes();  // entities/interactable/interactable_registration.cpp
void register_dead_zone_classes();    // entities/dead_zone/dead_zone_registration.cpp
void register_effects_classes();      // entities/effects/effects_registration.cpp
void register_stand_in_classes();     // entities/stand_in/stand_in_registration.cpp
void register_bosses_classes();       // entities/bosses/bosses_registration.cpp

// The factory of a scene that is one default-made node of class T (which builds its own
// children): `scenes.register_scene(T::SCENE_PATH, make_scene<T>)`.
template <class T>
std::unique_ptr<engine::Node> make_scene() {
    return std::make_unique<T>();
}

}  // namespace game
