/*
 * Builds the piranha and gives it swim for movement, wall_ahead for finding walls and a cached
 * answer to whether it sees the hero. Sight needs two things, the hero inside visible_area and a
 * clear ray to him. The area signals keep is_player_in_area up to date, while
 * _enemy_physics_process_before_states runs the full test only at intervals and stores the result
 * in _cached_can_see_player.
 */
#include "game/entities/enemy/pirahna/pirahna.h"

#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "game/entities/enemy/pirahna/states/pirahna_attack_state.h"
#include "game/entities/enemy/pirahna/states/pirahna_dead_state.h"
#include "game/entities/enemy/pirahna/states/pirahna_swimming_state.h"
#include "game/entities/enemy/pirahna/states/pirahna_turn_state.h"
#include "game/entities/player/player.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/game_names.h"

namespace game {

namespace {
// The sight zone reaches this far ahead of the snout, and this high about the piranha.
constexpr engine::Vec2 SIGHT_SIZE{96, 40};
}  // namespace

Pirahna::Pirahna() : Enemy("Pirahna") {
    build_parts({14, 8}, {16, 10}, SPRITE_SHEET, "audio/sfx/pirahna_dead");
    flip_base = create_child<engine::Node2D>("FlipBase");
    // The body reaches 7 px ahead of the node, so the ray looks 3 px past the snout.
    wall_check_ray = add_check_ray(flip_base, "WallCheckRay", {0, 0}, {10, 0});
    // Hangs on flip_base like the wall ray, so that both turn with it.
    visible_area = flip_base->create_child<engine::Area2D>("VisibleArea");
    visible_area->set_collision_layer(0);
    visible_area->set_collision_mask(HERO_LAYER);
    // The rectangle is centred on its position: at x 48 it covers 0 to 96 px ahead of the node and
    // 20 px above and below it.
    visible_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(SIGHT_SIZE))
        ->set_position({SIGHT_SIZE.x / 2, 0});

    state_machine = create_child<BaseStateMachine>();
    swimming_state = state_machine->create_child<PirahnaSwimmingState>();
    attack_state = state_machine->create_child<PirahnaAttackState>();
    turn_state = state_machine->create_child<PirahnaTurnState>();
    dead_state = state_machine->create_child<PirahnaDeadState>();
    dead_state_marks_dead = true;
    initial_state = swimming_state;
}

Pirahna::~Pirahna() = default;

void Pirahna::_enemy_ready() {
    // The hero has several areas; he is in sight while any of them is inside.
    const auto is_hero = [](engine::Area2D* area) { return area && area->is_in_group(GameNames::GROUP_PLAYER); };
    // Counts areas instead of setting a flag: with two inside, one leaving takes the count from 2
    // to 1 and he still counts as in the zone.
    visible_area->area_entered.connect(this, [this, is_hero](engine::Area2D* area) {
        if (is_hero(area)) ++_hero_areas_inside;
        is_player_in_area = _hero_areas_inside > 0;
    });
    visible_area->area_exited.connect(this, [this, is_hero](engine::Area2D* area) {
        // The test for more than 0 keeps an exit without a counted entry from making the count
        // negative.
        if (is_hero(area) && _hero_areas_inside > 0) --_hero_areas_inside;
        is_player_in_area = _hero_areas_inside > 0;
    });
}

void Pirahna::_enemy_physics_process_before_states(double delta_sec) {
    _see_player_cooldown -= delta_sec;
    if (_see_player_cooldown > 0.0) return;
    // The cached answer stands until the next check, so it can lag behind the hero by about one
    // interval.
    _see_player_cooldown = SEE_PLAYER_CHECK_INTERVAL;
    _cached_can_see_player = sight_now();
}

bool Pirahna::sight_now() const {
    const Player* hero = player.get();
    // These tests come before the query, so no ray is cast while the hero is outside the zone.
    if (!is_player_in_area || !hero || !is_inside_tree()) return false;
    engine::PhysicsWorld2D::RayQuery query;
    query.from = global_position();
    // His middle, not his feet: a ray ending on the floor he stands on would count as blocked.
    query.to = hero->hurt_box_shape ? hero->hurt_box_shape->global_position() : hero->global_position();
    query.collision_mask = SIGHT_BLOCKING_MASK;
    // The ray starts at the piranha and ends at the hero; leaving both out keeps their own bodies
    // from counting as obstacles.
    query.exclude = {this, hero};
    return !get_tree()->physics_world().intersect_ray(query).has_value();
}

void Pirahna::swim(float speed, double delta_sec) {
    // No gravity is added and the vertical speed is 0, so it swims level. The step time is part of
    // the velocity: a speed of 3000 at 1/60 s gives 50 px/s.
    velocity = {speed * static_cast<float>(flip_dir) * static_cast<float>(delta_sec), 0.0f};
    move_and_slide();
}

bool Pirahna::wall_ahead() const { return ray_hits(wall_check_ray); }

}  // namespace game

