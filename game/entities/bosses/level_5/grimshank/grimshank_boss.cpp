/*
 * Drives a three-phase boss fight with coroutines that check after their waits whether the fight
 * still goes on. The entrance comes first, then start_battle() launches phase 1. Damage there only
 * raises a request that the phase 1 loop reads between steps, while the girder's destruction
 * starts phase 3, where the physics tick moves him. Animation frames open and close his
 * vulnerability in phase 1 and release the bombs. Both endings, his death and the hero's, clear
 * `active`, so that suspended coroutines stop at a later check.
 */
#include "game/entities/bosses/level_5/grimshank/grimshank_boss.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/boss_zone.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_bomb.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_lever.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/bosses/level_5/grimshank/tavrok.h"
#include "game/entities/player/player.h"
#include "game/entities/player/weapons/projectile/projectile.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/object_tag.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {

// The boss stands on his feet: appear points, the lever point and the run are where his boots are.
constexpr engine::Vec2 SPRITE_CENTRE{0, -15};
// With the origin at his feet this zone covers x -7 to 7 and y -28 to 0. The saw zone covers x 6
// to 20 in front of him, and -20 to -6 once he is mirrored.
constexpr engine::Rect2 BODY_ZONE{-7, -28, 14, 28};
constexpr engine::Rect2 SAW_ZONE{6, -14, 14, 8};
constexpr engine::Vec2 MOVER_SIZE{12, 28};
constexpr engine::Vec2 HAND_OFFSET{9, -22};
// Measured from the mover's centre, whose half width is 6, so a wall is noticed about 8 px before
// he touches it.
constexpr float WALL_CHECK_LENGTH = 14;
constexpr float WALL_CHECK_HEIGHT = -8;

}  // namespace

GrimshankBoss::GrimshankBoss() : engine::Node2D("GrimshankBoss") {
    set_scene_file_path(SCENE_PATH);
    bomb_scene = GrimshankBomb::SCENE_PATH;
    tavrok_scene = Tavrok::SCENE_PATH;
    build_scene();
}

GrimshankBoss::~GrimshankBoss() = default;

void GrimshankBoss::build_scene() {
    // Whatever has to turn with him hangs under this node and is mirrored by one negative x scale.
    // The mover stays outside, so its collision shape is never mirrored.
    flip_base = create_child<engine::Node2D>("FlipBase");
    animator = flip_base->create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    animator->set_position(SPRITE_CENTRE);
    // Seen by the hero's shots, which hand themselves over through the catcher tag.
    hurt_box = make_boss_zone(flip_base, "HurtBox", BODY_ZONE, TARGET_LAYER, 0);
    body_damage_area = make_boss_zone(flip_base, "BodyDamageArea", BODY_ZONE, ENEMY_LAYER, HERO_LAYER);
    saw_damage_area = make_boss_zone(flip_base, "SawDamageArea", SAW_ZONE, ENEMY_LAYER, HERO_LAYER);
    bomb_hand_point = flip_base->create_child<engine::Node2D>("BombHandPoint");
    bomb_hand_point->set_position(HAND_OFFSET);
    // The run's body: it moves by itself and the boss follows it (see step_run).
    mover = create_child<engine::CharacterBody2D>("Mover");
    mover->set_collision_layer(0);
    mover->set_collision_mask(WORLD_LAYER);
    mover->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(MOVER_SIZE))
        ->set_position({0, -MOVER_SIZE.y / 2});
    wall_check = mover->create_child<engine::RayCast2D>("WallCheck");
    wall_check->set_position({0, WALL_CHECK_HEIGHT});
    wall_check->target_position = {-WALL_CHECK_LENGTH, 0};
    wall_check->collision_mask = WORLD_LAYER;
    // step_run() forces the ray's update itself just when it needs the answer.
    wall_check->set_enabled(false);
}

void GrimshankBoss::_ready() {
    add_to_group(GROUP_BOSS);
    rng_.set_seed(get_tree()->rng().randi());
    current_hp = max_hp;
    set_visible(false);
    if (auto* events = EventBus::instance()) {
        events->on_player_destroed.connect(this, &GrimshankBoss::on_player_destroyed);
    }
    if (hurt_box) ObjectTag::set(hurt_box, GameNames::TAG_PROJECTILE_CATCHER, this);
    for (engine::Area2D* area : {body_damage_area, saw_damage_area}) {
        if (!area) continue;
        area->area_entered.connect(this, [this](engine::Area2D* entered) {
            auto* hero = ObjectTag::get_as<engine::Node2D>(entered, GameNames::TAG_PLAYER_ROOT);
            if (!hero || !hero->is_in_group(GameNames::GROUP_PLAYER)) return;
            contact_.enter(hero);
            // A touch hurts at once only when the contact timer stands at zero; otherwise the hit
            // is left to _process(), which asks hit_due() each frame.
            if (contact_.timer() == 0.0) touch_hero();
        });
        area->area_exited.connect(this, [this](engine::Area2D* left) {
            if (ObjectTag::get(left, GameNames::TAG_PLAYER_ROOT)) contact_.leave();
        });
    }
    if (animator) {
        animator->frame_changed.connect(this, &GrimshankBoss::on_frame_changed);
        // A running count, not a flag, lets each wait compare with the value it noted before its
        // own clip began.
        animator->animation_finished.connect(this, [this] { ++animations_finished_; });
    }
    set_saw(false);
    set_combat(false);
}

void GrimshankBoss::_process(double delta_sec) {
    clock_sec_ += delta_sec;
    contact_.tick(delta_sec);
    if (active && !is_dead && contact_.hit_due()) touch_hero();
}

void GrimshankBoss::_physics_process(double delta_sec) {
    // The dying fall moves the node itself and not the mover, so no floor stops it, and the return
    // keeps the other movements out.
    if (death_falling_) {
        death_velocity_.y += static_cast<float>(death_gravity * delta_sec);
        set_global_position(global_position() + death_velocity_ * static_cast<float>(delta_sec));
        return;
    }
    if (settling_) {
        step_settle(delta_sec);
    } else if (phase3_running_ && !is_dead) {
        step_run(delta_sec);
    }
}

// ---- Intro and battle start ----

engine::Task GrimshankBoss::play_intro(engine::Vec2 at_position) {
    active = false;
    invulnerable = true;
    set_combat(false);
    set_global_position(at_position);
    set_visible(true);
    // Facing compares global positions, so this has to follow the move to `at_position`.
    face_hero();
    set_label("Intro");
    play_sound(appear_start_sound);
    co_await play_and_wait("appear_start");
}

void GrimshankBoss::start_battle() {
    if (is_dead) return;
    current_hp = max_hp;
    active = true;
    phase = 1;
    if (SpikeGirder* spikes = girder.get()) spikes->arm_spikes(false);
    run_task(run_phase_1());
}

// ---- Phase 1 ----

engine::Task GrimshankBoss::run_phase_1() {
    set_label("Idle");
    play("idle");
    co_await engine::wait_seconds(intro_idle_duration, false);
    if (!fight_goes_on()) co_return;
    co_await vanish();
    while (fight_goes_on() && phase == 1) {
        teleport();
        face_hero();
        co_await materialise();
        if (!fight_goes_on()) co_return;
        // He can already be hit in the late frames of appearing, so the request may arrive before
        // the throw; the bomb is then skipped.
        if (pending_phase_2_) {
            co_await vanish();
            co_await enter_phase_2();
            co_return;
        }
        co_await throw_bomb();
        if (!fight_goes_on()) co_return;
        co_await vanish();
        // Hits during the throw or the early frames of vanishing are picked up here, when he is
        // already hidden and can be moved to the lever.
        if (pending_phase_2_) {
            co_await enter_phase_2();
            co_return;
        }
        set_label("Idle");
        play("idle");
        co_await engine::wait_seconds(between_teleport_delay, false);
    }
}

int GrimshankBoss::choose_appear_index() {
    const int count = static_cast<int>(appear_points.size());
    if (count == 0) return -1;
    if (count == 1) return 0;
    int index = static_cast<int>(rng_.randi_range(0, count - 1));
    // After two visits in a row to one point, a step of 1 to count - 1 is added to its index,
    // which can't lead back to it. With 3 points and last index 2, the steps 1 and 2 give 0 and 1.
    if (index == last_appear_index_ && appear_streak_ >= 2) {
        index = (last_appear_index_ + static_cast<int>(rng_.randi_range(1, count - 1))) % count;
    }
    if (index == last_appear_index_) {
        ++appear_streak_;
    } else {
        last_appear_index_ = index;
        appear_streak_ = 1;
    }
    return index;
}

void GrimshankBoss::teleport() {
    const int index = choose_appear_index();
    if (index < 0) return;
    // An empty entry in the list leaves him where he is, as does an empty list.
    if (engine::Node2D* point = appear_points[static_cast<size_t>(index)]) set_global_position(point->global_position());
}

engine::Task GrimshankBoss::materialise() {
    set_label("Appear");
    // In phase 1 on_frame_changed() switches combat on again from the chosen frame. In phase 2 it
    // doesn't, so he stays invulnerable at the lever.
    set_combat(false);
    set_visible(true);
    play_sound(appear_sound);
    co_await play_and_wait("appear");
}

engine::Task GrimshankBoss::vanish() {
    set_label("Disappear");
    play_sound(disappear_sound);
    co_await play_and_wait("disappear");
    // Repeated here because a missing or cut-short clip may never reach the frame that switches
    // combat off.
    set_combat(false);
    set_visible(false);
}

engine::Task GrimshankBoss::throw_bomb() {
    set_label("Bomb");
    // Must be reset before the clip starts, since play() runs on_frame_changed() at once and that
    // may already release the bomb.
    bomb_released_ = false;
    co_await play_and_wait("throw_bomb");
    // Covers a missing clip, or one that never showed the release frame, so that each throw still
    // counts one bomb.
    if (!bomb_released_) spawn_bomb();
}

void GrimshankBoss::on_frame_changed() {
    if (!animator) return;
    const std::string& name = animator->animation();
    const int frame = animator->frame();
    // With the defaults, frames 0 to 4 of appearing are closed and 5 onwards open; in vanishing,
    // frames 0 and 1 are open and 2 onwards closed.
    if (phase == 1 && name == "appear") set_combat(frame >= appear_collision_from_frame);
    if (phase == 1 && name == "disappear") set_combat(frame < disappear_collision_until_frame);
    // The test is "at or after", so a skipped release frame still lets the bomb go, and the flag
    // keeps later frames from throwing another.
    if (name == "throw_bomb" && frame >= bomb_release_frame && !bomb_released_) spawn_bomb();
}

void GrimshankBoss::spawn_bomb() {
    // Set before anything can fail, so that a throw without a usable scene or parent isn't tried
    // again on the next frame.
    bomb_released_ = true;
    ++bombs_released_;
    if (bomb_scene.empty()) return;
    engine::Node* parent = spawn_parent();
    auto made = engine::SceneRegistry::instance().instantiate(bomb_scene);
    auto* bomb = dynamic_cast<GrimshankBomb*>(made.get());
    if (!parent || !bomb) return;
    // Until this point `made` still owns the instance and frees it on the early return; from here
    // the parent takes it over.
    made.release();
    parent->add_child(std::unique_ptr<GrimshankBomb>(bomb));
    // The position has to be set before the throw, because the launch is worked out from where the
    // bomb is.
    bomb->set_global_position(hand_position());
    const engine::Node2D* hero = find_hero();
    bomb->throw_to_target(hero ? hero->global_position() : global_position());
}

engine::Vec2 GrimshankBoss::hand_position() const {
    if (!bomb_hand_point) return global_position();
    // The flip node's scale has already mirrored the point. Without that node it is done by hand
    // below: an offset of (9, -22) becomes (-9, -22) when he faces left.
    if (flip_base) return bomb_hand_point->global_position();
    engine::Vec2 offset = bomb_hand_point->position();
    if (facing_ < 0) offset.x = -offset.x;
    return global_position() + offset;
}

engine::Node* GrimshankBoss::spawn_parent() const {
    if (engine::Node* container = SpawnHelper::get_container()) return container;
    return is_inside_tree() ? get_tree()->root() : nullptr;
}

// ---- Damage ----

bool GrimshankBoss::catch_projectile(Projectile& projectile) {
    if (is_dead || invulnerable || projectile.is_destroyed) return false;
    // Water is used up but does no harm; returning true tells the caller that the shot has been
    // dealt with.
    if (projectile.weapon_type() == static_cast<int>(Global::WeaponType::WATERCANNON)) {
        projectile.destroy();
        return true;
    }
    // A shot with zero or negative damage still takes 1 health.
    const int amount = projectile.damage > 0 ? projectile.damage : 1;
    take_damage(amount, projectile.global_position().direction_to(global_position()), 0.0);
    projectile.detonate_on_target();
    return true;
}

void GrimshankBoss::take_damage(int amount, engine::Vec2 damage_direction, double /*knockback_force*/) {
    if (invulnerable || is_dead) return;
    play_sound(hurt_sound);
    blink();
    if (fast_test) {
        // The test switch leaves health alone and only moves the fight on; a hit in phase 2
        // changes nothing.
        if (phase == 1) pending_phase_2_ = true;
        if (phase == 3) {
            current_hp = 0;
            die(damage_direction);
        }
        return;
    }
    // Negative amounts count as zero and health stops at 0. Only phase 3 kills: a huge hit in
    // phase 1 merely requests phase 2, and the health left is not refilled for the later phases.
    current_hp = std::max(current_hp - std::max(amount, 0), 0);
    if (phase == 1 && !pending_phase_2_) {
        // With 90 health and a third to lose, 90 - 30 gives 60, and rounding removes the
        // floating-point remainder. A hit that leaves exactly 60 is enough.
        const int threshold = static_cast<int>(std::lround(max_hp - max_hp * phase_2_hp_lost_ratio));
        if (current_hp <= threshold) pending_phase_2_ = true;
    }
    if (phase == 3 && current_hp == 0) die(damage_direction);
}

void GrimshankBoss::touch_hero() {
    if (invulnerable || !contact_.hero()) return;
    // In phase 3 both the body and the saw zone deal the saw's damage, since they share one
    // contact.
    contact_.hit(global_position(), phase == 3 ? saw_body_damage : body_damage, knockback, SOURCE, touch_damage_delay);
}

void GrimshankBoss::blink() {
    if (!animator) return;
    animator->set_flash(1.0f);
    create_tween()->tween_method<float>([this](const float& amount) { animator->set_flash(amount); }, 1.0f, 0.0f,
                                        BLINK_SEC, this);
}

// ---- Phase 2 ----

engine::Task GrimshankBoss::enter_phase_2() {
    phase = 2;
    pending_phase_2_ = false;
    set_label("Phase 2");
    phase_2_started.emit();
    if (lever_point) set_global_position(lever_point->global_position());
    co_await materialise();
    if (!fight_goes_on()) co_return;
    if (GrimshankLever* handle = lever.get()) set_facing(handle->global_position().x < global_position().x ? -1 : 1);
    set_label("Lever");
    co_await play_and_wait("pull_lever");
    // A hero who died meanwhile leaves the girder where it hangs.
    if (!fight_goes_on()) co_return;
    if (GrimshankLever* handle = lever.get()) handle->activate();
    if (SpikeGirder* spikes = girder.get()) {
        // Listening begins before start(), so even an immediate burst is heard, and the flag
        // prevents a second connection that would report it twice.
        if (!girder_connected_) {
            girder_connected_ = true;
            spikes->destroyed.connect(this, &GrimshankBoss::on_girder_destroyed);
        }
        spikes->start();
    }
    co_await engine::wait_seconds(phase2_bomb_start_delay, false);
    // The girder may burst during the wait. Phase 3 then has its own coroutine, and this one must
    // leave before it changes his facing or animation.
    if (phase != 2 || !fight_goes_on()) co_return;
    set_facing(-1);
    while (phase == 2 && fight_goes_on()) {
        co_await throw_bomb();
        if (phase != 2 || is_dead) co_return;
        set_label("Idle");
        play("idle");
        co_await engine::wait_seconds(phase2_bomb_interval, false);
    }
}

// ---- Phase 3 ----

void GrimshankBoss::on_girder_destroyed() {
    // Only a burst during phase 2 counts, so a repeated signal can't start phase 3 twice.
    if (phase != 2) return;
    run_task(enter_phase_3());
}

engine::Task GrimshankBoss::enter_phase_3() {
    // Changed before the first wait, so the bomb loop of phase 2 ends at its next check while this
    // coroutine is still waiting.
    phase = 3;
    set_label("Phase 3");
    phase_3_started.emit();
    set_visible(true);
    co_await engine::wait_seconds(phase3_draw_delay, false);
    if (!fight_goes_on()) co_return;
    set_label("Draw saw");
    co_await play_and_wait("draw_saw");
    if (!fight_goes_on()) co_return;
    // Nothing in phase 3 ties combat to frames, so it stays on until one of the endings. It is
    // needed for the saw as well, because touch_hero() does nothing while he is invulnerable.
    set_combat(true);
    set_label("Run");
    play("run_saw");
    run_direction_ = -1.0;
    set_facing(-1);
    if (mover) mover->set_position({});
    set_saw(true);
    phase3_running_ = true;
    start_robots();
}

void GrimshankBoss::step_run(double delta_sec) {
    if (!mover) return;
    mover->velocity.x = static_cast<float>(run_speed * run_direction_);
    mover->velocity.y += static_cast<float>(phase3_gravity * delta_sec);
    bool obstacle = mover->is_on_wall();
    if (wall_check) {
        // The ray is turned the way he runs and updated at once, so a change of direction in the
        // last step is already taken into account.
        wall_check->target_position = {static_cast<float>(WALL_CHECK_LENGTH * run_direction_), 0};
        wall_check->force_raycast_update();
        obstacle = obstacle || wall_check->is_colliding();
    }
    // He jumps only from the floor. At -260 px/s against 700 px/s² the jump rises about 48 px and
    // lasts about 0.74 s, which carries him some 67 px at full running speed.
    if (mover->is_on_floor() && obstacle) mover->velocity.y = static_cast<float>(run_jump_velocity);
    mover->move_and_slide();
    const float x = mover->global_position().x;
    // The direction is set, not flipped, so he can't turn to and fro while still beyond a bound.
    if (run_direction_ < 0 && x <= arena_left_x) run_direction_ = 1.0;
    if (run_direction_ > 0 && x >= arena_right_x) run_direction_ = -1.0;
    set_facing(run_direction_ < 0 ? -1 : 1);
    // The boss takes the mover's place; the mover, his child, comes back under his feet.
    const engine::Vec2 at = mover->global_position();
    // `at` has to be read before this reset, which would otherwise throw away the step just made.
    mover->set_position({});
    set_global_position(at);
}

void GrimshankBoss::step_settle(double delta_sec) {
    settle_time_ += delta_sec;
    if (mover) {
        mover->velocity.x = 0;
        mover->velocity.y += static_cast<float>(phase3_gravity * delta_sec);
        mover->move_and_slide();
        const engine::Vec2 at = mover->global_position();
        mover->set_position({});
        set_global_position(at);
    }
    // The wait ends on the floor or after `settle_timeout`, so a fall without ground can't go on
    // for ever. Without a mover it ends at once.
    if (mover && !mover->is_on_floor() && settle_time_ < settle_timeout) return;
    settling_ = false;
    set_label("Idle");
    play("idle");
}

// ---- Robots ----

void GrimshankBoss::start_robots() {
    if (tavrok_scene.empty()) return;
    robots_active_ = true;
    // A new wave number makes any respawn wait left from before give up when it wakes.
    ++tavrok_wave_;
    tavroks_.clear();
    tavrok_next_left_ = true;
    tavrok_spawn_pending_ = false;
    // The first two come at once, one from each side. With the defaults the third follows after
    // 1.2 s and the fourth after 2.4 s, through the chain in schedule_robot().
    for (int i = 0; i < std::min(tavrok_max_count, 2); ++i) spawn_robot();
    run_task(schedule_robot());
}

std::vector<Tavrok*> GrimshankBoss::robots() const {
    std::vector<Tavrok*> alive;
    for (const engine::WeakRef<Tavrok>& robot : tavroks_) {
        if (Tavrok* live = robot.get()) alive.push_back(live);
    }
    return alive;
}

void GrimshankBoss::spawn_robot() {
    // Robots already freed are dropped first, or they would still take up places under the limit.
    std::erase_if(tavroks_, [](const engine::WeakRef<Tavrok>& robot) { return !robot.get(); });
    if (!robots_active_ || is_dead || static_cast<int>(tavroks_.size()) >= tavrok_max_count) return;
    engine::Node2D* point = tavrok_next_left_ ? tavrok_spawn_left : tavrok_spawn_right;
    // The side changes even when the spawn then fails, so a missing point on one side doesn't
    // block the other.
    tavrok_next_left_ = !tavrok_next_left_;
    engine::Node* parent = spawn_parent();
    if (!point || !parent) return;
    auto made = engine::SceneRegistry::instance().instantiate(tavrok_scene);
    auto* robot = dynamic_cast<Tavrok*>(made.get());
    if (!robot) return;
    made.release();
    parent->add_child(std::unique_ptr<Tavrok>(robot));
    robot->set_global_position(point->global_position());
    robot->died.connect(this, &GrimshankBoss::on_robot_died);
    tavroks_.emplace_back(robot);
    ++robots_sent_;
}

engine::Task GrimshankBoss::schedule_robot() {
    std::erase_if(tavroks_, [](const engine::WeakRef<Tavrok>& robot) { return !robot.get(); });
    // One wait runs at a time: two robots lost together start a single timer, and the call after
    // each spawn fills the remaining places one by one.
    if (tavrok_spawn_pending_ || !robots_active_ || is_dead || static_cast<int>(tavroks_.size()) >= tavrok_max_count) {
        co_return;
    }
    tavrok_spawn_pending_ = true;
    const int wave = tavrok_wave_;
    co_await engine::wait_seconds(tavrok_respawn_delay, false);
    // Cleared before the checks, so that giving up here doesn't block later respawns.
    tavrok_spawn_pending_ = false;
    if (wave != tavrok_wave_ || !robots_active_ || is_dead) co_return;
    spawn_robot();
    run_task(schedule_robot());
}

void GrimshankBoss::on_robot_died(Tavrok* robot) {
    // The dying robot may still exist while it sends this signal, so it is removed by address and
    // not only when its reference has gone empty.
    std::erase_if(tavroks_, [robot](const engine::WeakRef<Tavrok>& kept) { return !kept.get() || kept.get() == robot; });
    if (robots_active_ && !is_dead) run_task(schedule_robot());
}

void GrimshankBoss::stop_robots() {
    robots_active_ = false;
    ++tavrok_wave_;
    // The list is copied and emptied before the explosions, because a death signal would erase
    // from it during the loop. With `robots_active_` already false, no replacement is scheduled.
    std::vector<Tavrok*> alive = robots();
    tavroks_.clear();
    for (Tavrok* robot : alive) robot->explode();
}

// ---- The ends of the fight ----

void GrimshankBoss::die(engine::Vec2 damage_direction) {
    // Whichever ending comes first wins: after the hero's death he can no longer die, and the
    // other way round.
    if (is_dead || player_dead_) return;
    is_dead = true;
    active = false;
    invulnerable = true;
    phase3_running_ = false;
    set_combat(false);
    set_saw(false);
    contact_.leave();
    set_label("Dead");
    play("die");
    play_sound(dead_sound);
    set_z_index(DEATH_Z_INDEX);
    float side = 0;
    // The damage direction points from the shot towards him, so he is flung away from it. A hit
    // with no sideways part throws him against his run: running right, the launch is (-30, -170).
    if (damage_direction.x != 0) {
        side = damage_direction.x > 0 ? 1.0f : -1.0f;
    } else {
        side = run_direction_ > 0 ? -1.0f : 1.0f;
    }
    death_velocity_ = {std::abs(death_launch.x) * side, death_launch.y};
    death_falling_ = true;
    stop_robots();
    // Sent last, so that listeners find him already dead, out of combat and with his robots
    // stopped.
    boss_dead.emit();
}

void GrimshankBoss::on_player_destroyed() {
    if (is_dead || player_dead_) return;
    player_dead_ = true;
    // Remembered before the flag is cleared, since it decides below whether he has to be brought
    // down to the floor.
    const bool was_running = phase3_running_;
    active = false;
    phase3_running_ = false;
    // Unlike stop_robots(), this only ends new arrivals; the robots already out are not made to
    // explode.
    robots_active_ = false;
    ++tavrok_wave_;
    set_combat(false);
    set_saw(false);
    contact_.leave();
    set_visible(true);
    // Caught in mid-jump he would hang in the air, because step_run() no longer runs;
    // step_settle() takes over until he lands.
    if (was_running && mover && !mover->is_on_floor()) {
        settling_ = true;
        settle_time_ = 0.0;
    } else {
        set_label("Idle");
        play("idle");
    }
    if (SpikeGirder* spikes = girder.get()) spikes->pause();
}

// ---- Helpers ----

void GrimshankBoss::set_label(const std::string& text) { label_ = text; }

void GrimshankBoss::set_combat(bool on) {
    // The flag changes at once, so hits are refused or taken from this moment, while the areas
    // follow in a deferred call that is allowed during physics signals. Weak references cover a
    // part removed in between.
    invulnerable = !on;
    engine::WeakRef<engine::Area2D> box = hurt_box;
    engine::WeakRef<engine::Area2D> body = body_damage_area;
    call_deferred([box, body, on] {
        if (engine::Area2D* area = box.get()) area->set_monitorable(on);
        if (engine::Area2D* area = body.get()) {
            area->set_monitoring(on);
            area->set_monitorable(on);
        }
    });
}

void GrimshankBoss::set_saw(bool on) {
    saw_on_ = on;
    engine::WeakRef<engine::Area2D> saw = saw_damage_area;
    call_deferred([saw, on] {
        if (engine::Area2D* area = saw.get()) {
            area->set_monitoring(on);
            area->set_monitorable(on);
        }
    });
}

void GrimshankBoss::set_facing(int direction) {
    if (direction == 0) return;
    facing_ = direction < 0 ? -1 : 1;
    const float scale_x = static_cast<float>(facing_);
    if (flip_base) {
        flip_base->set_scale({scale_x, 1});
        return;
    }
    if (animator) animator->set_flip_h(facing_ < 0);
    for (engine::Area2D* area : {saw_damage_area, body_damage_area}) {
        if (area) area->set_scale({scale_x, 1});
    }
}

engine::Node2D* GrimshankBoss::find_hero() const {
    // The hero in contact is preferred, then the registered player; the result can be null, and
    // callers check for it.
    if (engine::Node2D* hero = contact_.hero()) return hero;
    return ServiceLocator::player_instance();
}

void GrimshankBoss::face_hero() {
    if (const engine::Node2D* hero = find_hero()) set_facing(hero->global_position().x < global_position().x ? -1 : 1);
}

const engine::SpriteAnimation* GrimshankBoss::animation(const std::string& name) const {
    if (!animator || !animator->sprite_frames()) return nullptr;
    return animator->sprite_frames()->get_animation(name);
}

void GrimshankBoss::play(const std::string& name) {
    if (!animation(name)) return;
    animator->play(name);
    // Applies the rules for the first frame right away, without waiting for a frame_changed
    // signal.
    on_frame_changed();
}

engine::Task GrimshankBoss::play_and_wait(std::string name) {
    const engine::SpriteAnimation* clip = animation(name);
    if (!clip) co_return;
    const bool looping = clip->loop;
    double ticks = 0;
    for (const engine::SpriteFrame& frame : clip->frames) ticks += frame.duration;
    // Six frames of duration 1 at 12 fps give 0.5 s, so the wait lasts at most 1.5 s. Longer clips
    // are capped at 5 s plus the extra second, and a rate of zero leaves just the extra second.
    const double length = clip->fps > 0 ? std::min(ticks / clip->fps, ANIM_WAIT_MAX_SEC) : 0.0;
    // Read before play(), so that an end reported during that call still counts.
    const uint64_t finished_before = animations_finished_;
    play(name);
    if (looping) co_return;
    const double started = clock_sec_;
    engine::WeakRef<engine::AnimatedSprite2D> watched = animator;
    while (is_inside_tree() && watched.get() && clock_sec_ - started < length + ANIM_WAIT_EXTRA_SEC) {
        // The count rises for any clip, so the name is checked too. If another animation has
        // replaced this one, the time limit ends the wait.
        if (animations_finished_ != finished_before && watched->animation() == name) co_return;
        co_await engine::next_frame();
    }
}

void GrimshankBoss::play_sound(const std::string& path) const {
    if (path.empty()) return;
    if (auto* audio = AudioManager::instance()) audio->play_audio(engine::AudioLibrary::get().load(path));
}

}  // namespace game
