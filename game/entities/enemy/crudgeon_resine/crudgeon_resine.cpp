/*
 * Drives a walking gunman whose size stands in for his health. The frame step fires on a timer,
 * the physics step walks him and turns him round, and take_damage() sorts hits into swelling,
 * shrinking or ducking. Whatever changes his size or facing then calls _apply_visual(), which
 * places the parts from their rest positions. He can die in two ways: dead() leaves the base's
 * corpse, while _pop() does its own bookkeeping and leaves only debris.
 */
#include "game/entities/enemy/crudgeon_resine/crudgeon_resine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/crudgeon_resine/debris.h"
#include "game/global/pool_manager.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {
// Half the height, 9 px, is the distance from his origin down to his feet; the scaling and the
// burst's centre both rest on it.
constexpr engine::Vec2 BODY_SIZE{10, 18};
// Debris launch: speed (px/s), the extra upward push (px/s), spin (rad/s) and scale, each
// drawn uniformly from its range.
constexpr double DEBRIS_SPEED_MIN = 80.0, DEBRIS_SPEED_MAX = 230.0;
constexpr double DEBRIS_LIFT_MIN = 20.0, DEBRIS_LIFT_MAX = 90.0;
constexpr double DEBRIS_SPIN = 8.0;
constexpr double DEBRIS_SCALE_MIN = 0.7, DEBRIS_SCALE_MAX = 1.7;
// Height (px at normal size) of the burst's centre above his feet.
constexpr float DEBRIS_CENTRE_HEIGHT = 20.0f;
}  // namespace

CrudgeonResine::CrudgeonResine() : GroundSnarvel("CrudgeonResine") {
    speed = 2500.0f;
    build_ground_parts(BODY_SIZE, {14, 18}, SPRITE_SHEET, "audio/sfx/crudgeon_dead");
    build_pit_ray();
    // He only turns at walls (no hop), so the one knee-high wall ray is all he watches.
    shoot_point = flip_base->create_child<engine::Node2D>("ShootPoint");
    shoot_point->set_position({9, -1});
    shoot_sound = engine::AudioLibrary::get().load("audio/sfx/resine_shot");
    pop_sound = engine::AudioLibrary::get().load("audio/sfx/resine_pop");
}

CrudgeonResine::~CrudgeonResine() = default;

// The rest positions must be read before the first _apply_visual(), which overwrites the live
// ones. Later sizes are worked out from rest, so repeated swelling and shrinking adds up no error.
void CrudgeonResine::_enemy_ready() {
    _shoot_timer = shoot_interval;
    if (sprite) _sprite_rest = sprite->position();
    if (detection_area) _area_rest = detection_area->position();
    if (shoot_point) _shoot_point_rest = shoot_point->position();
    if (sprite) sprite->animation_finished.connect(this, &CrudgeonResine::_on_animation_finished);
    _apply_visual();
    if (sprite) sprite->play("walk");
}

// The countdown stands still while he ducks or is off screen and goes on from where it stopped.
void CrudgeonResine::_enemy_process(double delta_sec) {
    if (_state != State::WALK || !is_on_screen()) return;
    _shoot_timer -= delta_sec;
    if (_shoot_timer <= 0.0) {
        shoot();
        _shoot_timer = shoot_interval;
    }
}

void CrudgeonResine::_enemy_physics_process(double delta_sec) {
    if (_state == State::DEAD || is_dead) return;
    if (_state == State::WALK) {
        move_forward(_facing, delta_sec);
    } else {
        stand(delta_sec);
    }
    // The floor test keeps him from turning in mid-air, where no ledge is under him to patrol.
    if (_state == State::WALK && is_on_floor() && (ray_hits(wall_check_ray) || pit_ahead())) {
        _facing = -_facing;
        _apply_visual();
    }
}

void CrudgeonResine::_apply_visual() {
    const float s = _inflation;
    // Heights scale about his feet, so that he swells upward from where he stands.
    const float feet = BODY_SIZE.y / 2;
    // The feet, at y 9, stay put while other heights move away from them: at inflation 1.5 a rest
    // height of -1 becomes 9 + (-1 - 9) * 1.5 = -6.
    const auto swollen_y = [&](float rest_y) { return feet + (rest_y - feet) * s; };
    if (sprite) {
        sprite->set_scale({_facing * s, s});
        sprite->set_position({_sprite_rest.x, swollen_y(_sprite_rest.y)});
    }
    if (detection_area) {
        detection_area->set_scale({s, s});
        detection_area->set_position({_area_rest.x, swollen_y(_area_rest.y)});
    }
    // This node only mirrors and does not swell. The muzzle below it therefore gets the inflation
    // in its own offset: 9 px ahead becomes 13.5 at 1.5.
    if (flip_base) flip_base->set_scale({_facing, flip_base->scale().y});
    if (shoot_point) shoot_point->set_position({_shoot_point_rest.x * s, swollen_y(_shoot_point_rest.y)});
}

// Hits are ignored once he is dead or while he is off screen. An ordinary hit during a duck plays
// the sound but does not start the duck again.
void CrudgeonResine::take_damage(int amount, engine::Vec2, double) {
    if (is_dead || _state == State::DEAD || !is_on_screen()) return;
    record_player_hit();
    if (amount == 0) {
        _inflate();
        return;
    }
    play_clip(hurt_sound);
    if (_inflation > 1.0f + NORMAL_SIZE_TOLERANCE) {
        _deflate();
    } else if (_state == State::WALK) {
        crouch();
    }
}

// The state is set here, but is_dead is left to the base: its dead() returns at once when that
// flag is already up.
void CrudgeonResine::dead(engine::Vec2 knockback_direction) {
    if (is_dead) return;
    _state = State::DEAD;
    Enemy::dead(knockback_direction);
}

void CrudgeonResine::shoot() {
    if (is_dead || _state == State::DEAD) return;
    play_clip(shoot_sound);
    auto* pools = PoolManager::instance();
    if (!pools) return;
    // The muzzle's global position already holds facing and inflation, so the bullet starts at the
    // swollen gun.
    const engine::Vec2 muzzle = shoot_point ? shoot_point->global_position() : global_position();
    if (engine::Node2D* bullet = pools->spawn_enemy_bullet(bullet_scene, muzzle, {_facing, 0}, nullptr, telemetry_name())) {
        bullet->set_scale({_inflation, _inflation});
    }
}

void CrudgeonResine::crouch() {
    if (is_dead || _state == State::DEAD) return;
    _state = State::CROUCH;
    if (sprite) sprite->play("crouch");
}

// Only the end of "crouch" brings him back to walking; should he die during the duck, the state
// test keeps him from getting up.
void CrudgeonResine::_on_animation_finished() {
    if (_state != State::CROUCH || !sprite || sprite->animation() != "crouch") return;
    _state = State::WALK;
    sprite->play("walk");
}

// With the default step and limit, eight water hits from normal size reach 2.28 and the ninth, at
// 2.44, bursts him.
void CrudgeonResine::_inflate() {
    _inflation += inflate_step;
    _apply_visual();
    if (_inflation >= pop_scale) _pop();
}

// One water hit (1.16) is undone by one ordinary hit: 0.91 is raised to 1 and he ducks. After two
// (1.32) the first ordinary hit leaves 1.07, still swollen, so he does not duck yet.
void CrudgeonResine::_deflate() {
    _inflation = std::max(1.0f, _inflation - deflate_step);
    _apply_visual();
    if (_inflation <= 1.0f + NORMAL_SIZE_TOLERANCE) {
        _inflation = 1.0f;
        _apply_visual();
        crouch();
    }
}

// Marking him dead comes first, so that a further hit or shot finds him dead. The debris and the
// drop need his place in the tree, so they are made before he is queued for freeing.
void CrudgeonResine::_pop() {
    if (is_dead || _state == State::DEAD) return;
    set_dead(true);
    _state = State::DEAD;
    report_kill();
    free_detection_area();
    play_clip(pop_sound ? pop_sound : dead_sound);
    _throw_debris();
    spawn_item();
    // No corpse: he bursts.
    queue_free();
}

void CrudgeonResine::_throw_debris() {
    if (debris_scene.empty() || !is_inside_tree()) return;
    engine::Node* container = SpawnHelper::get_container();
    // Without a spawn container the pieces go to his parent. They must not be his own children, or
    // they would vanish with him.
    if (!container) container = get_parent();
    if (!container) return;
    engine::RandomNumberGenerator& rng = get_tree()->rng();
    const engine::Vec2 feet = global_position() + engine::Vec2(0, BODY_SIZE.y / 2);
    // The burst's centre rises with his size: at inflation 2.44 it lies 48.8 px above his feet.
    const engine::Vec2 centre = feet + engine::Vec2(0, -DEBRIS_CENTRE_HEIGHT * _inflation);
    const int64_t count = rng.randi_range(debris_min, debris_max);
    for (int64_t i = 0; i < count; ++i) {
        std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(debris_scene);
        if (!made) return;
        const double angle = rng.randf_range(0.0, 2.0 * std::numbers::pi);
        const double piece_speed = rng.randf_range(DEBRIS_SPEED_MIN, DEBRIS_SPEED_MAX);
        // The angle covers the full circle, so pieces fly to all sides; the lift is subtracted
        // because up is negative y.
        const engine::Vec2 vel = engine::Vec2(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))) *
                                     static_cast<float>(piece_speed) -
                                 engine::Vec2(0, static_cast<float>(rng.randf_range(DEBRIS_LIFT_MIN, DEBRIS_LIFT_MAX)));
        const auto spin = static_cast<float>(rng.randf_range(-DEBRIS_SPIN, DEBRIS_SPIN));
        const auto piece_scale = static_cast<float>(rng.randf_range(DEBRIS_SCALE_MIN, DEBRIS_SCALE_MAX));
        const char* texture = DEBRIS_TEXTURES[static_cast<size_t>(rng.randi_range(0, DEBRIS_TEXTURES.size() - 1))];
        // Both pointers are taken before the move empties `made`; from then on the container owns
        // the piece. The global position is set only once the piece has its parent.
        auto* piece = dynamic_cast<ResineDebris*>(made.get());
        auto* piece2d = dynamic_cast<engine::Node2D*>(made.get());
        container->add_child_node(std::move(made));
        if (piece2d) piece2d->set_global_position(centre);
        if (piece) piece->launch(texture, vel, spin, piece_scale);
    }
}

}  // namespace game
