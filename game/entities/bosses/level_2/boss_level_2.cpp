/*
 * Drives the boss with coroutines that decide and fixed physics steps that move. A coroutine such
 * as ram or jump_series sets motion_ or is_airborne together with a velocity, then waits for a
 * signal; _physics_process moves the body and emits that signal when the leg or flight ends.
 * attack_loop chains the attacks and puts the rage between them when take_damage has set
 * pending_phase_2. is_dead and active are shared by all of this, so the attacks test fighting()
 * after their waits and leave once the boss is dying, while die takes over the motion.
 */
#include "game/entities/bosses/level_2/boss_level_2.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/label.h"
#include "game/entities/bosses/level_2/boss_level_2_bomb.h"
#include "game/entities/player/player.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/service_locator.h"

namespace game {

namespace {

// The brute's shapes, relative to its feet (the middle of its soles on the floor).
constexpr engine::Vec2 SPRITE_CENTRE{0, -24};
// Both zones are symmetric about x = 0, so they can hang on the boss itself and need no mirroring
// when it turns.
constexpr engine::Rect2 HURT_ZONE{-14, -44, 28, 44};
constexpr engine::Rect2 CONTACT_ZONE{-12, -40, 24, 40};
constexpr engine::Vec2 BOMB_HAND{10, -46};

// Takes the rectangle by its top left corner, while a collision shape is placed by its centre.
// HURT_ZONE, for example, starts at (-14, -44) and is 28 by 44, which puts its shape at (0, -22).
engine::Area2D* make_zone(engine::Node* parent, const char* name, engine::Rect2 rect, uint32_t layer, uint32_t mask) {
    auto* area = parent->create_child<engine::Area2D>(name);
    area->set_collision_layer(layer);
    area->set_collision_mask(mask);
    auto* shape = area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(rect.size));
    shape->set_position(rect.position + rect.size / 2);
    return area;
}

std::shared_ptr<const engine::AudioStream> clip(const char* path) { return engine::AudioLibrary::get().load(path); }

}  // namespace

BossLevel2::BossLevel2() : engine::CharacterBody2D("BossLevel2") {
    set_scene_file_path(SCENE_PATH);
    // Nothing collides with the brute: the hero jumps over its ram or takes the hit.
    set_collision_layer(0);
    set_collision_mask(0);
    // Any scene put here instead must have a BossLevel2Bomb as its root, or throw_bomb goes
    // through its animations without a bomb.
    bomb_scene = BossLevel2Bomb::SCENE_PATH;
    build_scene();
}

BossLevel2::~BossLevel2() = default;

// The sprite and the bomb hand sit under flip_base, so turning mirrors them together and leaves
// the collision shapes and the label alone.
void BossLevel2::build_scene() {
    body_collision = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(CONTACT_ZONE.size));
    body_collision->set_position(CONTACT_ZONE.position + CONTACT_ZONE.size / 2);
    flip_base = create_child<engine::Node2D>("FlipBase");
    animator = flip_base->create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    animator->set_position(SPRITE_CENTRE);
    bomb_hand_point = flip_base->create_child<engine::Node2D>("BombHandPoint");
    bomb_hand_point->set_position(BOMB_HAND);
    // The hurt box has a layer and an empty mask, so others can find it and it looks for nothing.
    // The damage area is the reverse: it looks for the hero's layer and cannot be found itself.
    hurt_box = make_zone(this, "HurtBox", HURT_ZONE, ENEMY_LAYER, 0);
    body_damage_area = make_zone(this, "BodyDamageArea", CONTACT_ZONE, 0, HERO_LAYER);
    state_text = create_child<engine::Label>("StateText");
    state_text->set_position({-20, -64});
    state_text->set_visible(false);
    hurt_sound = clip("audio/sfx/enemy_hit");
    run_sound = clip("audio/sfx/heavy_stomp");
    landing_sound = clip("audio/sfx/jack_hammer_landing");
    aggressive_sound = clip("audio/sfx/boss_2_roar");
    knockout_start_sound = clip("audio/sfx/heavy_dead");
    knockout_loop_sound = clip("audio/sfx/boss_2_knockout_loop");
}

void BossLevel2::_ready() {
    add_to_group(GROUP_BOSS);
    // Seeding from the tree's generator makes the attack order follow the tree's seed. Outside a
    // tree the seed is 0 and the order is the same each time.
    rng_.set_seed(get_tree() ? get_tree()->rng().randi() : 0);
    current_hp = max_hp;
    // Only x is kept from where the level placed the boss; y is moved onto the arena floor.
    set_position({position().x, arena_floor_y});
    // start_battle returns to this scale, so it has to be read before a rage has enlarged the
    // boss.
    base_scale_ = scale();
    for (auto [player, sound, name] : {std::tuple{&knockout_start_player_, knockout_start_sound, "KnockoutStartPlayer"},
                                       std::tuple{&knockout_loop_player_, knockout_loop_sound, "KnockoutLoopPlayer"}}) {
        // A sound that failed to load leaves its player null, and the knockout sound methods test
        // for that.
        if (!sound) continue;
        *player = create_child<engine::AudioStreamPlayer>(name);
        (*player)->set_stream(sound);
        (*player)->set_bus("SFX");
    }
    ObjectTag::set(hurt_box, GameNames::TAG_ENEMY_ROOT, this);
    body_damage_area->body_entered.connect(this, &BossLevel2::on_contact_entered);
    body_damage_area->body_exited.connect(this, &BossLevel2::on_contact_exited);
    animator->frame_changed.connect(this, &BossLevel2::on_frame_changed);
    set_combat(false);
    play("Idle");
}

// The switch is deferred, so the zones keep their former state for a while after the call. Code
// that must react at once relies on invulnerable and is_dead instead.
void BossLevel2::set_combat(bool enabled) {
    call_deferred([this, enabled] {
        hurt_box->set_monitoring_and_monitorable(enabled, enabled);
        body_damage_area->set_monitoring_and_monitorable(enabled, enabled);
        body_collision->set_disabled(!enabled);
    });
}

// An unknown animation name is ignored and the current animation goes on.
void BossLevel2::play(const std::string& animation) {
    if (animator->sprite_frames() && animator->sprite_frames()->has_animation(animation)) animator->play(animation);
}

// The wait follows the given seconds and not the animation's length, so a missing animation does
// not change the timing of an attack.
engine::Task BossLevel2::play_for(const std::string& animation, double seconds) {
    play(animation);
    co_await engine::wait_seconds(seconds, false);
}

void BossLevel2::set_activity(const std::string& text) {
    activity_ = text;
    state_text->set_text(text);
}

void BossLevel2::set_facing(int direction) {
    facing_direction = direction;
    // Facing left (-1) gives a scale of +1 and facing right gives -1, so the art is used
    // unmirrored when the boss looks left.
    flip_base->set_scale({static_cast<float>(direction) * -1.0f, 1});
}

void BossLevel2::face_hero() {
    const Player* hero = ServiceLocator::player_instance();
    if (!hero) return;
    set_facing(hero->global_position().x < global_position().x ? -1 : 1);
}

// std::clamp requires arena_left_x to be no greater than arena_right_x.
float BossLevel2::clamp_to_arena(float x) const { return std::clamp(x, arena_left_x, arena_right_x); }

void BossLevel2::emit_shake() { EventBus::get().camera_on_shake_start.emit(); }

void BossLevel2::play_clip(const std::shared_ptr<const engine::AudioStream>& sound) const {
    if (!sound) return;
    if (auto* audio = AudioManager::instance()) audio->play_audio(sound);
}

// Moves by at most max_delta and lands exactly on the target instead of passing it. From 0 towards
// 160 with a max_delta of 40 it returns 40; from 150 it returns 160. max_delta must not be
// negative.
double BossLevel2::my_move_toward(double current, double target, double max_delta) const {
    if (std::abs(target - current) <= max_delta) return target;
    return current + std::copysign(max_delta, target - current);
}

void BossLevel2::set_shader_intensity(float value) { animator->set_flash(value); }

BossLevel2Bomb* BossLevel2::held_bomb() const { return held_bomb_.get(); }

// ---- Intro ----

engine::Task BossLevel2::play_intro(engine::Vec2 landing_position) {
    active = false;
    invulnerable = true;
    set_combat(false);
    // The facing is taken before the boss is moved, since the start point below is placed on the
    // side behind its back.
    face_hero();
    intro_landing_ = landing_position;
    // Facing left, the jump starts 180 px to the right of the landing point and 150 px above it.
    intro_start_ = landing_position + engine::Vec2(-static_cast<float>(facing_direction) * INTRO_START_SIDE_PX, -INTRO_START_HEIGHT_PX);
    set_position(intro_start_);
    set_visible(true);
    play("Jump");
    intro_elapsed_ = 0;
    // From here step_intro moves the boss, and this coroutine sleeps until intro_jump_done.
    motion_ = Motion::INTRO;
    co_await engine::wait(intro_jump_done);
    set_position(intro_landing_);
    emit_shake();
    play_clip(landing_sound);
    co_await play_for("Landing", INTRO_LANDING_SEC);
    co_await play_for("Demonstration", INTRO_DEMONSTRATION_SEC);
    play("Idle");
}

void BossLevel2::step_intro(double delta_sec) {
    intro_elapsed_ += delta_sec;
    // The lower bound avoids a division by zero; with a duration of 0 the first step already gives
    // t = 1 and ends the jump.
    const double duration = std::max(intro_jump_duration, 1e-6);
    const double t = std::min(intro_elapsed_ / duration, 1.0);
    engine::Vec2 at = intro_start_ + (intro_landing_ - intro_start_) * static_cast<float>(t);
    // A half sine is added to the straight line: nothing at both ends and the full arc height in
    // the middle. With the default 96 px, the boss at t = 0.5 is 75 + 96 = 171 px above its
    // landing point.
    at.y -= static_cast<float>(std::sin(M_PI * t) * intro_jump_arc_height);
    set_position(at);
    if (intro_elapsed_ < intro_jump_duration) return;
    motion_ = Motion::NONE;
    intro_jump_done.emit();
}

// ---- Battle ----

void BossLevel2::start_battle() {
    // A dead boss cannot be started again, as is_dead is not cleared here.
    if (is_dead) return;
    current_hp = max_hp;
    fast_test_hits_ = 0;
    is_phase_2 = false;
    pending_phase_2 = false;
    is_transitioning_phase_2 = false;
    // Takes back the growth of an earlier rage, which would otherwise add up over battles.
    set_scale(base_scale_);
    active = true;
    invulnerable = false;
    set_combat(true);
    set_activity("Idle");
    run_task(attack_loop());
}

engine::Task BossLevel2::attack_loop() {
    while (fighting()) {
        play("Idle");
        set_activity("Idle");
        face_hero();
        co_await engine::wait_seconds(current_idle_delay(), false);
        if (!fighting()) co_return;
        // A hit taken while idling sets the flag, and the rage then replaces the attack that was
        // due. The second test below catches a hit taken during the attack, which is played to its
        // end first.
        if (pending_phase_2) {
            co_await rage();
            continue;
        }
        co_await run_attack(pick_attack());
        if (!fighting()) co_return;
        if (pending_phase_2) co_await rage();
    }
}

BossLevel2::Attacks BossLevel2::pick_attack() {
    std::vector<Attacks> candidates{Attacks::RAM, Attacks::BOMB, Attacks::JUMP};
    // After RAM, RAM the count is 2 and the pick is between BOMB and JUMP only. At least two
    // candidates remain, so the draw below has a valid range.
    if (same_attack_count >= 2) std::erase(candidates, last_attack);
    const Attacks pick = candidates[static_cast<size_t>(rng_.randi_range(0, static_cast<int64_t>(candidates.size()) - 1))];
    if (pick == last_attack) {
        ++same_attack_count;
    } else {
        // The count restarts at 1 because this pick is itself the first of its run.
        last_attack = pick;
        same_attack_count = 1;
    }
    return pick;
}

engine::Task BossLevel2::run_attack(Attacks attack) {
    switch (attack) {
        case Attacks::RAM: co_await ram(); break;
        case Attacks::BOMB: co_await throw_bomb(); break;
        case Attacks::JUMP: co_await jump_series(); break;
    }
}

engine::Task BossLevel2::ram() {
    set_activity("Ram");
    co_await play_for("Landing", RAM_WIND_UP_SEC);
    if (!fighting()) co_return;
    play("Run");
    running_ = true;
    // running_ is set only after play, so on_frame_changed ignores a frame change raised inside
    // that call; the step on frame 0 is sounded here instead.
    if (std::find(run_step_frames.begin(), run_step_frames.end(), 0) != run_step_frames.end()) play_clip(run_sound);
    // The direction is the one set by face_hero before the idle delay, so the hero can get behind
    // the boss during that delay and the wind-up.
    ram_target_x_ = facing_direction > 0 ? arena_right_x : arena_left_x;
    motion_ = Motion::RAM_RUN;
    co_await engine::wait(ram_leg_done);
    running_ = false;
    if (!fighting()) co_return;
    play("Landing");
    motion_ = Motion::RAM_BRAKE;
    co_await engine::wait(ram_leg_done);
    if (!fighting()) co_return;
    // Braking ends at RAM_STOPPED_SPEED or less, not at 0, so the remaining speed is cleared here.
    motion_velocity.x = 0;
    set_position({clamp_to_arena(position().x), position().y});
    set_facing(-facing_direction);
}

// Moves one leg of the ram per physics step and wakes ram() at its end. With the phase 1 values
// the boss reaches 160 px/s after 160 / 800 = 0.2 s and needs about 0.32 s to brake.
void BossLevel2::step_ram(double delta_sec) {
    // Ending the leg here lets the waiting ram() wake up, see that the fight is over and return.
    if (!fighting()) {
        motion_ = Motion::NONE;
        ram_leg_done.emit();
        return;
    }
    if (motion_ == Motion::RAM_RUN) {
        if (std::abs(position().x - ram_target_x_) <= target_reach_distance) {
            // motion_ is cleared before the emit, because ram() sets RAM_BRAKE when it resumes and
            // a later clear could erase that.
            motion_ = Motion::NONE;
            ram_leg_done.emit();
            return;
        }
        motion_velocity.x = static_cast<float>(
            my_move_toward(motion_velocity.x, facing_direction * current_ram_speed(), current_ram_acceleration() * delta_sec));
    } else {
        motion_velocity.x = static_cast<float>(my_move_toward(motion_velocity.x, 0.0, current_ram_brake() * delta_sec));
    }
    // The clamp holds the boss at the limit while its speed is still falling, so a ram that brakes
    // at the wall does not leave the arena.
    set_position({clamp_to_arena(position().x + motion_velocity.x * static_cast<float>(delta_sec)), position().y});
    if (motion_ == Motion::RAM_BRAKE && std::abs(motion_velocity.x) <= RAM_STOPPED_SPEED) {
        motion_ = Motion::NONE;
        ram_leg_done.emit();
    }
}

engine::Task BossLevel2::throw_bomb() {
    set_activity("Bomb");
    if (!bomb_scene.empty() && bomb_hand_point) {
        auto made = engine::SceneRegistry::instance().instantiate(bomb_scene);
        if (auto* bomb = dynamic_cast<BossLevel2Bomb*>(made.get())) {
            // Ownership passes from made to the hand point through the unique_ptr below. If the
            // cast fails, made keeps the node and frees it at the end of this block.
            made.release();
            bomb->damage = current_bomb_damage();
            bomb->explosion_damage = current_bomb_damage();
            bomb->flight_speed = current_bomb_flight_speed();
            bomb->ground_y = arena_floor_y;
            bomb_hand_point->add_child(std::unique_ptr<BossLevel2Bomb>(bomb));
            bomb->hold();
            // Only a weak reference is kept, since the bomb can disappear during the hold.
            held_bomb_ = bomb;
        }
    }
    co_await play_for("Bomb_hand", BOMB_RAISE_SEC);
    if (!fighting()) {
        free_held_bomb();
        co_return;
    }
    co_await engine::wait_seconds(current_bomb_hold_time(), false);
    if (!fighting()) {
        free_held_bomb();
        co_return;
    }
    // The aim is taken at the throw, not at the start of the attack. Without a hero the bomb goes
    // to the middle of the floor, x = (24 + 232) / 2 = 128 by default.
    const Player* hero = ServiceLocator::player_instance();
    const engine::Vec2 target = hero ? engine::Vec2(hero->global_position().x, arena_floor_y)
                                     : engine::Vec2((arena_left_x + arena_right_x) / 2, arena_floor_y);
    play("Bomb_throw");
    if (BossLevel2Bomb* bomb = held_bomb_.get(); bomb && !bomb->is_exploded()) {
        // The reference is dropped before the throw so that free_held_bomb, called by a rage or by
        // death, cannot remove a bomb already in flight.
        held_bomb_.reset();
        bomb->detach_to_root();
        bomb->throw_to(target);
    }
    held_bomb_.reset();
    co_await engine::wait_seconds(BOMB_THROW_SEC, false);
}

// Splits the way to the limit ahead into equal jumps and recomputes the share before each one. A
// boss already within target_reach_distance of that limit makes no jump and just turns round.
engine::Task BossLevel2::jump_series() {
    set_activity("Jump");
    int jumps = 0;
    auto at_limit = [this] {
        return facing_direction > 0 ? position().x >= arena_right_x - target_reach_distance
                                    : position().x <= arena_left_x + target_reach_distance;
    };
    while (fighting() && jumps < current_jump_limit() && !at_limit()) {
        play("Jump");
        const int left = current_jump_limit() - jumps;
        const double take_off = current_jump_velocity();
        // A jump lasts twice the time to its top: 2 * 260 / 650 = 0.8 s in phase 1. From x = 24 to
        // 232 in three jumps, each covers about 69.3 px at about 86.7 px/s.
        const double flight = std::max(std::abs(2 * take_off / gravity), MIN_JUMP_FLIGHT_SEC);
        const float limit_x = facing_direction > 0 ? arena_right_x : arena_left_x;
        motion_velocity = {static_cast<float>(((limit_x - position().x) / left) / flight), static_cast<float>(take_off)};
        is_airborne = true;
        co_await engine::wait(landed);
        // The knockout fall ends with the same landed signal, so a boss killed in mid-jump wakes
        // this coroutine too, and it must stop here.
        if (!fighting()) co_return;
        co_await play_for("Landing", current_landing());
        ++jumps;
    }
    set_facing(-facing_direction);
}

void BossLevel2::step_airborne(double delta_sec) {
    motion_velocity.y += static_cast<float>(gravity * delta_sec);
    const engine::Vec2 moved = position() + motion_velocity * static_cast<float>(delta_sec);
    set_position({clamp_to_arena(moved.x), moved.y});
    // The boss stays airborne until it reaches the floor line; the overshoot of the last step is
    // then removed.
    if (position().y < arena_floor_y) return;
    set_position({position().x, arena_floor_y});
    motion_velocity = {};
    // The flight state is cleared before landed is emitted, so listeners find the boss at rest on
    // the floor.
    is_airborne = false;
    emit_shake();
    if (!is_knockout_falling) play_clip(landing_sound);
    landed.emit();
}

// The boss is already invulnerable here, since take_damage sets that together with
// pending_phase_2, and it becomes vulnerable again only at the end. body_damage is also held off
// by is_transitioning_phase_2.
engine::Task BossLevel2::rage() {
    is_transitioning_phase_2 = true;
    free_held_bomb();
    motion_velocity = {};
    is_airborne = false;
    face_hero();
    set_activity("Phase 2");
    const int repeats = std::max(1, phase_2_rage_repeat_count);
    // A negative increase counts as 0, so the boss never shrinks. The default 0.1 applied three
    // times gives 1.1 * 1.1 * 1.1 = 1.331 times the scale.
    const float growth = static_cast<float>(std::max(1.0, 1.0 + phase_2_rage_scale_increase));
    for (int i = 0; i < repeats; ++i) {
        play_clip(aggressive_sound);
        const engine::SpriteAnimation* rage_animation =
            animator->sprite_frames() ? animator->sprite_frames()->get_animation("Rage") : nullptr;
        if (rage_animation) {
            animator->play("Rage");
            if (rage_animation->loop) {
                // Waiting for the end of a looping animation would hang the attack loop, so the
                // wait is skipped and the repeats pass without a pause.
                engine::warning("BossLevel2: the animation 'Rage' loops; a looping animation never reports its end "
                                "and should play once");
            } else {
                co_await engine::wait(animator->animation_finished);
            }
        }
        set_scale(scale() * growth);
    }
    is_phase_2 = true;
    pending_phase_2 = false;
    is_transitioning_phase_2 = false;
    invulnerable = false;
    emit_shake();
    set_activity("Phase 2");
}

// ---- Damage ----

void BossLevel2::on_contact_entered(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    contact_hero_ = body;
    // The exact comparison with 0.0 works because _process clamps the timer to that value. If it
    // is still running, _process deals the hit once it has run out.
    if (contact_timer_ == 0.0) body_damage(body);
}

void BossLevel2::on_contact_exited(engine::Node2D* body) {
    if (body && body == contact_hero_.get()) contact_hero_.reset();
}

void BossLevel2::body_damage(engine::Node2D* target) {
    if (is_dead || is_transitioning_phase_2 || !target) return;
    // The delay starts even if the target turns out not to be a PlayerDamageTarget.
    contact_timer_ = body_damage_delay;
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(target)) {
        hero->take_damage(current_damage(), global_position().direction_to(target->global_position()), current_knockback(),
                          SOURCE);
    }
}

void BossLevel2::take_damage(int amount, engine::Vec2 damage_direction, double knockback_force) {
    if (invulnerable || is_dead) return;
    play_clip(hurt_sound);
    auto tween = create_tween();
    tween->tween_method<float>([this](const float& value) { set_shader_intensity(value); }, 1.0f, 0.0f, BLINK_SEC, this);
    // In this mode the amount is ignored: the first hit asks for phase 2 and the next one that
    // counts kills.
    if (fast_test) {
        ++fast_test_hits_;
        if (fast_test_hits_ == 1 && !is_phase_2 && !pending_phase_2) {
            pending_phase_2 = true;
            invulnerable = true;
            return;
        }
        run_task(die(damage_direction, knockback_force));
        return;
    }
    current_hp = std::max(0, current_hp - amount);
    // Death is tested before the phase change, so one hit from 40 health to 0 kills without a
    // rage.
    if (current_hp == 0) {
        run_task(die(damage_direction, knockback_force));
        return;
    }
    if (!is_phase_2 && !pending_phase_2 && current_hp <= std::max(max_hp / 2, 1)) {
        pending_phase_2 = true;
        // Further hits are refused until the rage has ended, so the boss cannot die between the
        // threshold and phase 2. With 60 max_hp the threshold is 30.
        invulnerable = true;
    }
}

void BossLevel2::free_held_bomb() {
    if (BossLevel2Bomb* bomb = held_bomb_.get()) bomb->queue_free();
    held_bomb_.reset();
}

engine::Task BossLevel2::die(engine::Vec2 direction, double force) {
    // is_dead is set before any signal goes out, so coroutines woken by one see that the fight is
    // over.
    is_dead = true;
    death_started.emit();
    active = false;
    invulnerable = true;
    set_combat(false);
    free_held_bomb();
    running_ = false;
    // A ram under way ends at once; the throw replaces its motion.
    const bool was_ramming = motion_ == Motion::RAM_RUN || motion_ == Motion::RAM_BRAKE;
    motion_ = Motion::NONE;
    // Nothing would step the ram after motion_ is cleared, so ram() has to be woken here or it
    // would wait forever.
    if (was_ramming) ram_leg_done.emit();
    float throw_x = direction.x * static_cast<float>(force);
    // At a limit the throw is turned back into the arena whatever the direction of the hit. The
    // clamp puts the boss exactly on the limit, which makes these comparisons reliable.
    if (position().x <= arena_left_x) throw_x = static_cast<float>(std::abs(force));
    if (position().x >= arena_right_x) throw_x = -static_cast<float>(std::abs(force));
    motion_velocity = {throw_x, KNOCKOUT_THROW_UP};
    is_airborne = true;
    is_knockout_falling = true;
    play("Jump");
    // step_airborne carries out the throw and emits landed. With an upward speed of 160 and
    // gravity 650, a throw from the floor lasts about 0.49 s.
    co_await engine::wait(landed);
    is_knockout_falling = false;
    motion_velocity = {};
    set_position({position().x, arena_floor_y});
    play("Knockout");
    run_task(play_knockout_sound());
    set_activity("Knockout");
    if (dead_emitted_) co_return;
    dead_emitted_ = true;
    boss_dead.emit();
}

engine::Task BossLevel2::play_knockout_sound() {
    knockout_loop_wanted_ = true;
    if (knockout_start_player_) {
        knockout_start_player_->play();
        co_await engine::wait(knockout_start_player_->finished);
    }
    // stop_knockout_sound may have been called while the start clip was playing, so the wish is
    // tested again before the loop begins.
    if (knockout_loop_wanted_ && knockout_loop_player_) knockout_loop_player_->play();
}

void BossLevel2::stop_knockout_sound() {
    // The wish is cleared before the players stop, so a finished signal from the start clip cannot
    // set off the loop.
    knockout_loop_wanted_ = false;
    for (engine::AudioStreamPlayer* player : {knockout_start_player_, knockout_loop_player_}) {
        if (player) player->stop();
    }
}

// ---- Per frame and per step ----

void BossLevel2::_process(double delta_sec) {
    contact_timer_ = std::max(0.0, contact_timer_ - delta_sec);
    // Repeats the body hit for as long as the hero stays in touch, at most once per
    // body_damage_delay. The weak reference yields null if the hero has been freed.
    if (active && contact_timer_ == 0.0 && contact_hero_.get()) body_damage(contact_hero_.get());
}

void BossLevel2::_physics_process(double delta_sec) {
    if (motion_ == Motion::INTRO) step_intro(delta_sec);
    if (motion_ == Motion::RAM_RUN || motion_ == Motion::RAM_BRAKE) step_ram(delta_sec);
    if (is_airborne) step_airborne(delta_sec);
}

void BossLevel2::on_frame_changed() {
    // The animation name is tested as well, because frame numbers 0 and 2 also occur in other
    // animations.
    if (!running_ || is_dead || animator->animation() != "Run") return;
    if (std::find(run_step_frames.begin(), run_step_frames.end(), animator->frame()) != run_step_frames.end()) {
        play_clip(run_sound);
    }
}

}  // namespace game
