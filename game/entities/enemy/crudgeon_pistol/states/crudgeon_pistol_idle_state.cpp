/*
 * Waits for an unbroken spell of spotting the hero before the run, counting in the frame step
 * while the physics step keeps the body standing.
 */
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_idle_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/crudgeon_pistol/crudgeon_pistol.h"

namespace game {

void CrudgeonPistolIdleState::enter(const engine::Variant&) {
    CrudgeonPistol& pistol = owner();
    pistol.is_agro = false;
    pistol.sprite->play("idle");
    aggro_left = pistol.aggro_delay;
}

BaseState* CrudgeonPistolIdleState::process(double delta) {
    CrudgeonPistol& pistol = owner();
    // With no hero at all the count is held, not refilled.
    if (!pistol.player.get()) return nullptr;
    if (!pistol.spot_player()) {
        // One miss restarts the wait: with a delay of 1.0, 0.9 s of spotting is lost.
        aggro_left = pistol.aggro_delay;
        return nullptr;
    }
    aggro_left -= delta;
    return aggro_left <= 0.0 ? pistol.run_state : nullptr;
}

BaseState* CrudgeonPistolIdleState::physics_process(double delta) {
    owner().stand(delta);
    return nullptr;
}

}  // namespace game
