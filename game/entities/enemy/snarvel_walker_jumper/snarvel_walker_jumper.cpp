#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"

#include "engine/physics/ray_cast_2d.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_dead_state.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_idle_state.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_jump_state.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_knockback_state.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_run_state.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

SnarvelWalkerJumper::SnarvelWalkerJumper() : ChargingSnarvel("SnarvelWalkerJumper") {
    build_ground_parts({10, 16}, {14, 16}, SPRITE_SHEET, "audio/sfx/walker_jumper_dead");
    // Just ahead of the front foot, down to 4 px below the sole.
    pit_check_ray = flip_base->create_child<engine::RayCast2D>("PitCheckRay");
    pit_check_ray->set_position({body_half_size.x + 2, body_half_size.y - 2});
    pit_check_ray->target_position = {0, 6};
    pit_check_ray->collision_mask = SOLID_LAYER;
    pit_check_ray->enabled = false;

    state_machine = create_child<BaseStateMachine>();
    idle_state = state_machine->create_child<SnarvelWalkerJumperIdleState>();
    run_state = state_machine->create_child<SnarvelWalkerJumperRunState>();
    jump_state = state_machine->create_child<SnarvelWalkerJumperJumpState>();
    knockback_state = state_machine->create_child<SnarvelWalkerJumperKnockbackState>();
    dead_state = state_machine->create_child<SnarvelWalkerJumperDeadState>();
    initial_state = idle_state;
}

SnarvelWalkerJumper::~SnarvelWalkerJumper() = default;

bool SnarvelWalkerJumper::pit_ahead() const {
    if (!pit_check_ray) return false;
    pit_check_ray->force_raycast_update();
    return !pit_check_ray->is_colliding();
}

}  // namespace game
