#include "game/entities/enemy/bat/states/bat_retreat_state.h"

#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/bat/bat.h"
#include "game/entities/enemy/bat/states/bat_fly_away_state.h"
#include "game/entities/enemy/bat/states/bat_idle_state.h"

namespace game {

void BatRetreatState::enter(const engine::Variant&) { owner().sprite->play("attack"); }

BaseState* BatRetreatState::physics_process(double delta) {
    Bat& bat = owner();
    bat.move_per_step(bat.speed_retreat, {0, -1}, delta);
    // Cast from where the step left the bat, not from where the last physics step had it.
    if (Enemy::ray_hits(bat.wall_check_ray)) return bat.idle_state;
    return bat.is_on_screen() ? nullptr : bat.fly_away_state;
}

}  // namespace game
