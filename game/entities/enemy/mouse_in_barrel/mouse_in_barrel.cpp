#include "game/entities/enemy/mouse_in_barrel/mouse_in_barrel.h"

#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_dead_state.h"
#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_jump_state.h"
#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_run_state.h"
#include "game/entities/player/player.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

MouseInBarrel::MouseInBarrel() : Enemy("MouseInBarrel") {
    // The body is 10 x 8 about the node; its feet are 4 px below it.
    build_parts({10, 8}, {12, 10}, SPRITE_SHEET, "audio/sfx/mouse_dead");
    flip_base = create_child<engine::Node2D>("FlipBase");
    // Walls from 2 px above the feet count; those that reach 12 px above them are too high.
    wall_check_ray = add_check_ray(flip_base, "WallCheckRay", {0, 2}, {9, 2});
    wall_top_check_ray = add_check_ray(flip_base, "WallTopCheckRay", {0, -8}, {9, -8});
    // Room for the whole hop above the wall just ahead.
    roof_check_ray = add_check_ray(flip_base, "RoofCheckRay", {6, 0}, {6, -24});

    state_machine = create_child<BaseStateMachine>();
    run_state = state_machine->create_child<MouseInBarrelRunState>();
    jump_state = state_machine->create_child<MouseInBarrelJumpState>();
    dead_state = state_machine->create_child<MouseInBarrelDeadState>();
    initial_state = jump_state;
}

MouseInBarrel::~MouseInBarrel() = default;

void MouseInBarrel::_enemy_ready() {
    flip_toward_hero();
}

void MouseInBarrel::run_step(double delta_sec) {
    const auto dt = static_cast<float>(delta_sec);
    velocity.x = speed * move_direction * dt;
    velocity.y += gravity * dt;
    move_and_slide();
}

void MouseInBarrel::turn_around() {
    flip(-facing());
    move_direction = facing();
}

}  // namespace game
