/*
 * Moves first, then tests floor, tall wall, low wall or pit, and screen, in that order; the first
 * hop found ends the step.
 */
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_run_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_jump_state.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

void SnarvelWalkerJumperRunState::enter(const engine::Variant&) {
    SnarvelWalkerJumper& walker = owner();
    walker.is_agro = true;
    walker.sprite->play("run");
    move_direction = walker.facing();
}

BaseState* SnarvelWalkerJumperRunState::physics_process(double delta) {
    SnarvelWalkerJumper& walker = owner();
    walker.move_forward(move_direction, delta);
    // A returned state carries no parameter, so the change is made directly with the force; null
    // then tells the caller to make no further change.
    const auto jump = [&walker](float force) {
        walker.state_machine->change_state(walker.jump_state, engine::Variant(force));
        return nullptr;
    };
    if (!walker.is_on_floor()) return jump(0.0f);
    // Tested before the lower ray, because a tall wall can block both and must turn him, not make
    // him hop.
    if (Enemy::ray_hits(walker.wall_top_check_ray)) {
        move_direction = walker.turn_around();
    } else if (Enemy::ray_hits(walker.wall_check_ray) || walker.pit_ahead()) {
        return jump(walker.jump_force);
    }
    return walker.is_on_screen() ? nullptr : walker.idle_state;
}

}  // namespace game
