/*
 * Holds the decisions that several plain-form states share. ground_input() and settle_rules()
 * choose the next state from keys, water and floor, with null meaning stay. The others act on the
 * hero's body: one resets its shape, one tests the room above, and one lets him through one-way
 * platforms.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_rules.h"

#include "engine/physics/collision_shape_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"

namespace game::tolvin_rules {

PlayerBaseState* ground_input(PlayerBaseState& state) {
    Player* hero = state.player;
    PlayerStateMachine* machine = state.state_machine;
    if (!hero || !machine) return nullptr;
    if (hero->is_in_water && state.pressed("up")) return machine->tolvin_swiming_state;
    if (state.pressed("jump")) {
        return hero->is_in_water ? machine->tolvin_swiming_state : machine->tolvin_jump_state;
    }
    if (state.pressed("form_toggle")) machine->change_state(machine->tolvin_to_mekk_state);
    return nullptr;
}

// Uses hero and machine unchecked, so callers test them first. The floor comes before the lock, so
// he falls even while input is locked.
PlayerBaseState* settle_rules(PlayerBaseState& state) {
    Player* hero = state.player;
    PlayerStateMachine* machine = state.state_machine;
    if (!hero->is_on_floor()) return machine->tolvin_fall_state;
    if (!PlayerBaseState::unlocked()) return nullptr;
    if (state.held("crouch")) return machine->tolvin_crouch_state;
    if (state.held("left") || state.held("right")) return machine->tolvin_walk_state;
    return nullptr;
}

void apply_plain_shape(PlayerStateMachine& machine) {
    engine::CollisionShape2D* shape = machine.tolvin_collider;
    if (!shape || !machine.player || shape->shape().type() != engine::ShapeType::RECTANGLE) return;
    const float old_bottom = shape->position().y + shape->shape().size().y * 0.5f;
    const engine::Vec2 size = Player::PLAIN_BODY_SIZE;
    const engine::Vec2 centre = Player::PLAIN_BODY_CENTRE;
    if (shape->shape().size() != size) shape->set_shape(engine::Shape2D::rectangle(size));
    shape->set_position(centre);
    const float new_bottom = centre.y + size.y * 0.5f;
    // Keeps the feet at the same height: if the bottom goes from 0 to 2 below the origin, the body
    // moves by -2. A second call finds both bottoms equal and moves nothing.
    if (old_bottom != new_bottom) machine.player->teleport_body_y(old_bottom - new_bottom);
}

bool can_stand_up(PlayerStateMachine& machine) {
    return !machine.crouch_obstacle_check() && machine.resolve_stand_up(0, false);
}

// Clears the one-way bit and leaves it cleared, so the calling state must set it again in its
// exit().
bool drop_through(const PlayerBaseState& state, Player& hero) {
    if (hero.is_in_water || !state.held("jump")) return false;
    hero.set_collision_mask(hero.collision_mask() & ~Player::ONE_WAY_LAYER);
    // One pixel down takes him off the surface he stands on.
    hero.translate({0, 1});
    return true;
}

}  // namespace game::tolvin_rules
