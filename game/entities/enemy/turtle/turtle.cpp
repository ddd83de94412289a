/*
 * Assembles the turtle and supplies the moves, checks and effects its states call on. The states
 * cycle from hidden through emerge, rev, drive and bounce back to hidden, sharing move_direction,
 * last_wall_dir and the vulnerable flag kept here. Hits land on a separate hurt box, which
 * set_vulnerable() opens and closes as states change.
 */
#include "game/entities/enemy/turtle/turtle.h"

#include <cmath>

#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/turtle/states/turtle_bounce_state.h"
#include "game/entities/enemy/turtle/states/turtle_dead_state.h"
#include "game/entities/enemy/turtle/states/turtle_drive_state.h"
#include "game/entities/enemy/turtle/states/turtle_emerge_state.h"
#include "game/entities/enemy/turtle/states/turtle_hidden_state.h"
#include "game/entities/enemy/turtle/states/turtle_rev_state.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/pool_manager.h"

namespace game {

namespace {
// The shell is 16 x 10 about the node; its feet are 5 px below it.
constexpr engine::Vec2 BODY_SIZE{16, 10};
// The squash against a wall: how far the sprite flattens and how long each half takes.
constexpr engine::Vec2 SQUASH_SCALE{0.7f, 1.3f};
constexpr double SQUASH_IN_SEC = 0.05;
constexpr double SQUASH_OUT_SEC = 0.12;
}  // namespace

Turtle::Turtle() : Enemy("Turtle") {
    build_parts(BODY_SIZE, {18, 12}, SPRITE_SHEET, "audio/sfx/turtle_dead");
    flip_base = create_child<engine::Node2D>("FlipBase");
    // Hangs from the flip base, so it turns with the facing. It reaches 11 px from the centre, 3
    // px beyond the shell's half width of 8.
    wall_check_ray = add_check_ray(flip_base, "WallCheckRay", {0, 0}, {11, 0});
    hurtbox = create_child<engine::Area2D>("HurtBox");
    hurtbox->set_collision_layer(ENEMY_LAYER);
    hurtbox->set_collision_mask(0);
    hurtbox->set_monitoring(false);
    hurtbox_shape = hurtbox->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({14, 10}));
    // It starts in its shell: nothing meets the hurt box until it comes out.
    hurtbox->set_monitorable(false);
    hurtbox_shape->set_disabled(true);

    state_machine = create_child<BaseStateMachine>();
    hidden_state = state_machine->create_child<TurtleHiddenState>();
    emerge_state = state_machine->create_child<TurtleEmergeState>();
    rev_state = state_machine->create_child<TurtleRevState>();
    drive_state = state_machine->create_child<TurtleDriveState>();
    bounce_state = state_machine->create_child<TurtleBounceState>();
    dead_state = state_machine->create_child<TurtleDeadState>();
    initial_state = hidden_state;
}

Turtle::~Turtle() = default;

void Turtle::_enemy_ready() {
    // The damage area hurts the hero in every state but takes no hits: those go to the hurt box.
    if (detection_area) {
        detection_area->remove_meta(GameNames::TAG_ENEMY_ROOT);
        detection_area->set_collision_layer(LAYER_DAMAGE);
    }
    if (hurtbox) ObjectTag::set(hurtbox, GameNames::TAG_ENEMY_ROOT, this);
    set_vulnerable(false);
}

void Turtle::_enemy_process(double) {
    // _first_show turns true once this has run, so the turn toward the hero on first sight happens
    // a single time.
    if (!_first_show && !is_dead && is_on_screen() && player.get()) {
        _first_show = true;
        face_player();
    }
    // Processed off screen means running on after leaving it: the next emergence is a first.
    if (!is_on_screen()) _first_emerge = true;
}

void Turtle::take_damage(int amount, engine::Vec2 damage_direction, double) {
    // The flag is tested here as well because the hurt box itself closes only later, in a deferred
    // call.
    if (is_dead || !_is_vulnerable || !is_on_screen()) return;
    record_player_hit();
    if (apply_hit(amount)) dead({damage_direction.x * knockback_force, DEAD_JUMP_VELOCITY});
}

void Turtle::_enemy_dying() { set_vulnerable(false); }

void Turtle::set_vulnerable(bool value) {
    _is_vulnerable = value;
    // The body and the hurt box trade places: in the shell the body sits on the enemy layer, and
    // outside it the body has no layer and the hurt box is what can be hit.
    set_collision_layer(value ? 0u : LAYER_ENEMY);
    if (!hurtbox) return;
    engine::WeakRef<engine::Area2D> box = hurtbox;
    engine::WeakRef<engine::CollisionShape2D> shape = hurtbox_shape;
    // Deferred because a hit can arrive in the middle of a physics callback, when collision shapes
    // should not change. The weak references cover a turtle freed before the call runs.
    call_deferred([box, shape, value] {
        if (engine::Area2D* area = box.get()) area->set_monitorable(value);
        if (engine::CollisionShape2D* s = shape.get()) s->set_disabled(!value);
    });
}

void Turtle::flip(int direction) {
    Enemy::flip(static_cast<float>(direction));
    // Kept at -1 or 1, since speeds and dust offsets are multiplied by it; 0 counts as right.
    move_direction = direction < 0 ? -1 : 1;
}

int Turtle::flip_base_direction() const { return flip_base && flip_base->scale().x < 0 ? -1 : 1; }

void Turtle::face_player() {
    // A side of 0 keeps the present facing.
    if (const float side = side_of_hero()) flip(static_cast<int>(side));
}

// Decides whether an emerging turtle goes for the hero. One in the air or in the flying state
// counts at any height; otherwise his height may differ by up to attack_line_threshold.
bool Turtle::hero_on_attack_line(const Player& hero) const {
    if (!hero.is_on_floor()) return true;
    const PlayerStateMachine* machine = hero.state_machine;
    if (machine && machine->mekk_fly_state && machine->current_state == machine->mekk_fly_state) return true;
    return std::abs(hero.global_position().y - global_position().y) <= attack_line_threshold;
}

void Turtle::decide_direction_on_emerge() {
    const Player* hero = player.get();
    // Without a hero the facing stays, and _first_emerge is kept for a later emergence.
    if (!hero) return;
    if (_first_emerge) {
        _first_emerge = false;
        face_player();
    } else if (hero_on_attack_line(*hero)) {
        face_player();
    } else {
        // A hero on the ground at another height makes it set off away from him.
        flip(static_cast<int>(-side_of_hero()));
    }
    // Never straight back into the wall it hit last.
    if (last_wall_dir != 0 && last_wall_dir == move_direction) flip(-move_direction);
}

bool Turtle::wall_ahead() const { return ray_hits(wall_check_ray); }

// Sideways speed is replaced on each call while the fall speed builds up, so a state should call
// this once per physics step.
void Turtle::move_step(float velocity_x, double delta_sec) {
    velocity.x = velocity_x;
    velocity.y += gravity * static_cast<float>(delta_sec);
    move_and_slide();
}

void Turtle::spawn_dust_at(engine::Vec2 at) {
    // Puffs come from the world objects' pool; without the dust scene there are none.
    auto* pools = PoolManager::instance();
    if (!pools || !engine::SceneRegistry::instance().has(PoolManager::DUST_SCENE)) return;
    engine::SpriteBase* puff = pools->spawn_dust(at, move_direction < 0);
    if (!puff) return;
    // A pooled puff may still carry settings from its last use, so each one that matters is set
    // again.
    puff->set_z_index(z_index() + 1);
    puff->set_flip_v(false);
    puff->set_rotation(0);
    puff->set_scale({1, 1});
}

void Turtle::spawn_drive_dust() {
    const engine::Vec2 at = global_position();
    // Behind the turtle: driving right, the offset is subtracted from x.
    spawn_dust_at({at.x - static_cast<float>(move_direction) * dust_offset_back, at.y + dust_offset_y});
}

// Needs move_direction to still point at the wall, as both the dust and the squash use it.
void Turtle::spawn_wall_impact() {
    const engine::Vec2 at = global_position();
    spawn_dust_at({at.x + static_cast<float>(move_direction) * WALL_DUST_AHEAD, at.y + dust_offset_y});
    if (sprite && is_inside_tree()) {
        const float dir = static_cast<float>(move_direction);
        engine::Node2D* squashed = sprite;
        std::shared_ptr<engine::Tween> squash = create_tween();
        // The two steps run one after the other, 0.17 s in all. The x scale carries the direction:
        // facing left it goes to -0.7 and then to -1.
        squash->tween_property(squashed, &engine::Node2D::scale, &engine::Node2D::set_scale,
                               engine::Vec2(dir * SQUASH_SCALE.x, SQUASH_SCALE.y), SQUASH_IN_SEC);
        squash->tween_property(squashed, &engine::Node2D::scale, &engine::Node2D::set_scale, engine::Vec2(dir, 1.0f),
                               SQUASH_OUT_SEC);
    }
    play_clip(hurt_sound);
}

}  // namespace game
