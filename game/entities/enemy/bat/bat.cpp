/*
 * Builds the bat's body, ceiling ray and five states, and supplies the moves those states share. A
 * state normally hands over by returning the next one from its step, but a hit on the hero forces
 * the change from outside. The facing stored by face_player outlives the dive, because the flight
 * away takes its heading from it.
 */
#include "game/entities/enemy/bat/bat.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/bat/states/bat_attack_state.h"
#include "game/entities/enemy/bat/states/bat_dead_state.h"
#include "game/entities/enemy/bat/states/bat_fly_away_state.h"
#include "game/entities/enemy/bat/states/bat_idle_state.h"
#include "game/entities/enemy/bat/states/bat_retreat_state.h"
#include "game/entities/player/player.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

Bat::Bat() : Enemy("Bat") {
    build_parts({10, 8}, {14, 12}, SPRITE_SHEET, "audio/sfx/bat_dead");
    // Cast by the retreat only, after its move.
    wall_check_ray = add_check_ray(this, "WallCheckRay", {0, 0}, {0, -8});

    state_machine = create_child<BaseStateMachine>();
    idle_state = state_machine->create_child<BatIdleState>();
    attack_state = state_machine->create_child<BatAttackState>();
    retreat_state = state_machine->create_child<BatRetreatState>();
    fly_away_state = state_machine->create_child<BatFlyAwayState>();
    dead_state = state_machine->create_child<BatDeadState>();
    dead_state_marks_dead = true;
    initial_state = idle_state;
}

Bat::~Bat() = default;

void Bat::body_damage(engine::Node2D* target) {
    if (!target) return;
    hit_target(target);
    state_machine->change_state(fly_away_state);
}

// A side of 0 keeps the last facing; storing it would squash the sprite to zero width and make the
// later flight go straight up.
void Bat::face_player() {
    const float side = side_of_hero();
    if (side == 0.0f) return;
    flip_dir = static_cast<int>(side);
    sprite->set_scale({static_cast<float>(flip_dir), sprite->scale().y});
}

bool Bat::hero_on_land() const {
    const Player* hero = player.get();
    return hero && !hero->is_dead && !hero->is_in_water;
}

// The step time is already inside the velocity, so the pace depends on the step rate: speed 80 at
// 60 steps a second gives a velocity of 80 / 60, about 1.33.
void Bat::move_per_step(float speed, engine::Vec2 direction, double delta_sec) {
    velocity = direction * speed * static_cast<float>(delta_sec);
    move_and_slide();
}

}  // namespace game
