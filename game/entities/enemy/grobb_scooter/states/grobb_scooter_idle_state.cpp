/*
 * Ends any charge on entry, then waits under physics until process() finds a living hero while on
 * screen.
 */
#include "game/entities/enemy/grobb_scooter/states/grobb_scooter_idle_state.h"

#include "game/entities/enemy/grobb_scooter/grobb_scooter.h"
#include "game/entities/player/player.h"

namespace game {

void GrobbScooterIdleState::enter(const engine::Variant&) { owner().is_agro = false; }

BaseState* GrobbScooterIdleState::process(double) {
    GrobbScooter& scooter = owner();
    const Player* hero = scooter.player.get();
    if (!hero || hero->is_dead || !scooter.is_on_screen()) return nullptr;
    // The turn must come before the change of state, since the run takes its direction from
    // facing() on entry.
    scooter.flip_toward_hero();
    return scooter.run_state;
}

BaseState* GrobbScooterIdleState::physics_process(double delta) {
    owner().stand(delta);
    return nullptr;
}

}  // namespace game
