/*
 * Turns the hero's stay in the zone into repeated shocks. The area's signals feed a ShockContact,
 * which is ticked in each frame while active and then asked whether a shock is due.
 */
#include "game/entities/bosses/level_5/arcwright/electrified_wires.h"

#include "game/entities/enemy/enemy.h"

namespace game {

ElectrifiedWires::ElectrifiedWires() : engine::Area2D("ElectrifiedWires") {
    set_scene_file_path(SCENE_PATH);
    set_collision_layer(0);
    set_collision_mask(Enemy::HERO_LAYER);
    set_monitoring(false);
}

void ElectrifiedWires::_ready() { contact_.watch(this, this); }

void ElectrifiedWires::set_active(bool active) {
    active_ = active;
    if (!active) contact_.reset();
    call_deferred([this, active] { set_monitoring(active); });
}

void ElectrifiedWires::_process(double delta_sec) {
    if (!active_) return;
    contact_.tick(delta_sec);
    if (contact_.shock_due()) shock();
}

void ElectrifiedWires::shock() {
    // Not null here: shock_due has just checked that the hero still exists.
    engine::Node2D* hero = contact_.hero();
    contact_.shock(global_position().direction_to(hero->global_position()), damage, knockback, damage_cooldown, SOURCE);
}

}  // namespace game
