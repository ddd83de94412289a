/*
 * Builds the level-4 machine from a body, a head and two hands, and runs its intro, its fight and
 * its death. play_intro places it, start_battle opens it to damage and starts run_attack_loop, and
 * each attack is awaited before the next idle pause. Meanwhile _process sways the parts; the two
 * busy flags decide whether a hand belongs to that sway or to an attack. Attack moves go through
 * hand_tween, which records them so that die can cancel them. is_dead is the common stop sign: the
 * movers and the deferred switches test it, so work begun before the death cannot bring the
 * machine back to life.
 */
#include "game/entities/bosses/level_4/boss_level_4.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/label.h"
#include "game/entities/bosses/level_4/boss_level_4_blast.h"
#include "game/entities/bosses/level_4/boss_level_4_laser.h"
#include "game/entities/bosses/level_4/boss_level_4_shard.h"
#include "game/entities/effects/dust.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"
#include "game/entities/player/player.h"

namespace game {

namespace {

// The machine's build, relative to its origin on the floor line.
constexpr engine::Vec2 BODY_CENTRE{0, -96};
constexpr engine::Vec2 HEAD_BASE{0, -34};
constexpr engine::Vec2 HEAD_HURT_BOX{44, 40};
constexpr engine::Vec2 RIGHT_HAND_BASE{78, -66};
constexpr engine::Vec2 LEFT_HAND_BASE{-78, -60};
constexpr engine::Vec2 HAND_HIT_BOX{34, 26};
constexpr engine::Vec2 BUCKET_HIT_BOX{40, 26};
// The slam trigger hangs under the bucket down to the floor while it hovers.
constexpr engine::Vec2 SLAM_TRIGGER_SIZE{36, 140};
// Centred 82 px down and 140 px tall, the trigger covers 12 to 152 px below the hand's origin, so
// it overlaps the 13 px lower half of the bucket's box by one pixel.
constexpr engine::Vec2 SLAM_TRIGGER_OFFSET{0, 82};
// Offsets from the head's origin for the death blasts; they stay inside the head's 44 x 40 box.
constexpr engine::Vec2 BLAST_SPREAD_MIN{-18, -18};
constexpr engine::Vec2 BLAST_SPREAD_MAX{18, 14};

// The parent owns the area and the area owns its shape. `shape_out` hands back a borrowed pointer
// for a caller that has to move the shape later.
engine::Area2D* make_part(engine::Node* parent, const char* name, engine::Vec2 at, engine::Vec2 box, uint32_t layer,
                          uint32_t mask, engine::CollisionShape2D** shape_out = nullptr) {
    auto* area = parent->create_child<engine::Area2D>(name);
    area->set_position(at);
    area->set_collision_layer(layer);
    area->set_collision_mask(mask);
    auto* shape = area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(box));
    if (shape_out) *shape_out = shape;
    return area;
}

engine::AnimatedSprite2D* make_sprite(engine::Node* parent, const char* name, const char* sheet) {
    auto* sprite = parent->create_child<engine::AnimatedSprite2D>(name);
    sprite->set_sprite_frames(engine::Assets::sprite_frames(sheet));
    return sprite;
}

// Every collision of `node` and its descendants off: areas neither detect nor are detected and
// lose their layers, shapes are disabled.
void switch_off_collision(engine::Node* node) {
    if (auto* area = dynamic_cast<engine::Area2D*>(node)) {
        area->set_monitoring_and_monitorable(false, false);
        area->set_collision_layer(0);
        area->set_collision_mask(0);
    }
    if (auto* shape = dynamic_cast<engine::CollisionShape2D*>(node)) shape->set_disabled(true);
    // Going down the tree matters for the left hand, whose slam trigger is an area of its own
    // below it.
    for (engine::Node* child : node->get_children()) switch_off_collision(child);
}

}  // namespace

BossLevel4::BossLevel4() : engine::Node2D("BossLevel4") {
    set_scene_file_path(SCENE_PATH);
    build_scene();
}

BossLevel4::~BossLevel4() = default;

void BossLevel4::build_scene() {
    body_sprite = make_sprite(this, "BodySprite", "sprites/bosses/boss_4_body");
    body_sprite->set_position(BODY_CENTRE);
    // The head has a layer and no mask, so it can be found but looks for nothing; the hands are
    // the reverse and look only for the hero.
    head = make_part(this, "Head", HEAD_BASE, HEAD_HURT_BOX, ENEMY_LAYER, 0);
    head_sprite = make_sprite(head, "HeadSprite", "sprites/bosses/boss_4_head");
    right_hand = make_part(this, "RightHand", RIGHT_HAND_BASE, HAND_HIT_BOX, 0, HERO_LAYER);
    right_hand_sprite = make_sprite(right_hand, "RightHandSprite", "sprites/bosses/boss_4_right_hand");
    left_hand = make_part(this, "LeftHand", LEFT_HAND_BASE, BUCKET_HIT_BOX, 0, HERO_LAYER, &left_hand_hit_box);
    left_hand_sprite = make_sprite(left_hand, "LeftHandSprite", "sprites/bosses/boss_4_left_hand");
    // A child of the left hand, so the trigger travels with the bucket and is freed along with it.
    slam_trigger = make_part(left_hand, "SlamTrigger", SLAM_TRIGGER_OFFSET, SLAM_TRIGGER_SIZE, 0, HERO_LAYER);
    state_text = create_child<engine::Label>("StateText");
    state_text->set_position({-40, -190});
    state_text->set_visible(false);

    laser_scene = BossLevel4Laser::SCENE_PATH;
    dust_scene = Dust::SCENE_PATH;
    shard_scene = BossLevel4Shard::SCENE_PATH;
    blow_effect_scene = BossLevel4Blast::SCENE_PATH;
    shard_textures = {"sprites/bosses/boss_4_shard#shard_1", "sprites/bosses/boss_4_shard#shard_2",
                      "sprites/bosses/boss_4_shard#shard_3"};
    hurt_sound = "audio/sfx/boss_4_hurt";
    explosion_sound = "audio/sfx/explosion";
    head_fall_sound = "audio/sfx/boss_4_head_fall";
    // This sound and the next are turned into players once, in _ready; a path changed after that
    // has no effect on them.
    laserbeam_pre_sound = "audio/sfx/boss_4_laserbeam_pre";
    laserbeam_sound = "audio/sfx/boss_4_laserbeam";
    lasergun_sound = "audio/sfx/boss_4_lasergun";
    shovel_side_sound = "audio/sfx/boss_4_shovel_side";
    shovelpress_pre_sound = "audio/sfx/boss_4_shovelpress_pre";
    shovelpress_sound = "audio/sfx/boss_4_shovelpress";
}

void BossLevel4::_ready() {
    add_to_group(GROUP_BOSS);
    // Drawn from the game's own random source, so that a seeded game fights the same fight.
    if (get_tree()) rng.set_seed(get_tree()->rng().randi());
    current_hp = max_hp;
    set_visible(false);
    // Gives null for an empty path or a sound that does not load, so users of the two players test
    // the pointer first.
    auto make_player = [this](const std::string& path, const char* name) -> engine::AudioStreamPlayer* {
        if (path.empty()) return nullptr;
        auto stream = engine::AudioLibrary::get().load(path);
        if (!stream) return nullptr;
        auto* player = create_child<engine::AudioStreamPlayer>(name);
        player->set_stream(stream);
        player->set_bus("SFX");
        return player;
    };
    // The beam's sounds get players of their own because they must be awaited and stopped; the
    // other sounds go through play_sound and are left to run out.
    laserbeam_player_ = make_player(laserbeam_sound, "LaserbeamPlayer");
    laserbeam_pre_player_ = make_player(laserbeam_pre_sound, "LaserbeamPrePlayer");

    // Only the head carries the tag, so a hit there leads to this object, while the hands are not
    // marked as a way to hurt it.
    ObjectTag::set(head, GameNames::TAG_ENEMY_ROOT, this);
    for (engine::Area2D* hand : {right_hand, left_hand}) {
        // The hero can meet a hand as a body or through one of its areas, so both signals are
        // joined to the same damage path.
        hand->body_entered.connect(this, [this, hand](engine::Node2D* body) { on_hand_body_entered(hand, body); });
        hand->area_entered.connect(this, [this, hand](engine::Area2D* area) { on_hand_area_entered(hand, area); });
    }
    if (slam_trigger) {
        slam_trigger->body_entered.connect(this, [this](engine::Node2D* body) {
            if (body && body->is_in_group(GameNames::GROUP_PLAYER)) slam_player_inside = true;
        });
        slam_trigger->body_exited.connect(this, [this](engine::Node2D* body) {
            if (body && body->is_in_group(GameNames::GROUP_PLAYER)) slam_player_inside = false;
        });
    }
    // Idle motion and the intro place the parts from these base points, so they are read before
    // anything has moved.
    head_base_ = head->position();
    right_hand_base_ = right_hand->position();
    left_hand_base_ = left_hand->position();
    if (left_hand_hit_box) {
        left_hit_box_base_ = left_hand_hit_box->position();
        left_hit_box_base_rotation_ = left_hand_hit_box->rotation();
    }
    show_frame(body_sprite, BODY_INTRO_FRAMES);
    show_frame(head_sprite, HEAD_IDLE_FRAME);
    show_frame(right_hand_sprite, RIGHT_HAND_IDLE_FRAME);
    show_frame(left_hand_sprite, LEFT_HAND_IDLE_FRAME);
    set_combat_enabled(false);
    for (engine::Area2D* part : {head, right_hand, left_hand}) part->set_visible(false);
}

// Sets a still frame and starts no playback; the intro and the right hand's animation step the
// index by their own timing.
void BossLevel4::show_frame(engine::AnimatedSprite2D* sprite, const Frames& frames, int index) {
    if (!sprite) return;
    if (sprite->animation() != frames.animation) sprite->set_animation(frames.animation);
    sprite->set_frame(index);
}

void BossLevel4::set_state(const char* text) {
    state_label_ = text;
    if (state_text) state_text->set_text(text);
}

void BossLevel4::set_combat_enabled(bool enabled) {
    // is_dead is tested when the deferred call runs, not when it is queued, so an enable asked for
    // just before the death does nothing. The members are read then too, and a hand already
    // removed is null and skipped.
    call_deferred([this, enabled] {
        if (is_dead && enabled) return;
        for (engine::Area2D* part : {head, right_hand, left_hand}) {
            if (part) part->set_monitoring_and_monitorable(enabled, enabled);
        }
    });
    // Off in both cases: enabling combat does not arm the slam, which has its own switch.
    set_slam_trigger_enabled(false);
}

void BossLevel4::set_slam_trigger_enabled(bool enabled) {
    if (!slam_trigger) return;
    call_deferred([this, enabled] {
        if (slam_trigger && !(is_dead && enabled)) slam_trigger->set_monitoring_and_monitorable(enabled, enabled);
    });
}

void BossLevel4::start_right_hand_animation(const Frames& frames) {
    right_hand_frames_ = frames;
    right_hand_animating_ = true;
    right_hand_animation_clock_ = 0;
    show_frame(right_hand_sprite, frames, 0);
}

void BossLevel4::stop_right_hand_animation() {
    right_hand_animating_ = false;
    show_frame(right_hand_sprite, RIGHT_HAND_IDLE_FRAME);
}

// Leaves the machine inactive and invulnerable; the fight needs a later call of start_battle.
engine::Task BossLevel4::play_intro(engine::Vec2 landing_position) {
    active = false;
    invulnerable = true;
    set_global_position(landing_position);
    set_visible(true);
    for (engine::Area2D* part : {head, right_hand, left_hand}) part->set_visible(false);
    set_combat_enabled(false);
    if (body_sprite) {
        for (int frame = 0; frame < BODY_INTRO_FRAMES.count; ++frame) {
            show_frame(body_sprite, BODY_INTRO_FRAMES, frame);
            // Head and hands stay hidden until the body's last intro frame and then appear at
            // their base points.
            if (frame + 1 == BODY_INTRO_FRAMES.count) {
                head->set_position(head_base_);
                right_hand->set_position(right_hand_base_);
                left_hand->set_position(left_hand_base_);
                for (engine::Area2D* part : {head, right_hand, left_hand}) {
                    part->set_rotation(0);
                    part->set_visible(true);
                }
                // At clock zero the bob and both ellipses give the base point, so the first idle
                // step continues from where the parts were placed.
                head_clock_ = right_hand_clock_ = left_hand_clock_ = 0;
            }
            co_await engine::wait_seconds(INTRO_FRAME_SEC, false);
        }
        show_frame(body_sprite, BODY_IDLE_FRAME);
    }
    co_await engine::wait_seconds(INTRO_SETTLE_SEC, false);
}

// Call it once per fight: each call refills the health and starts another attack loop. After the
// death it does nothing.
void BossLevel4::start_battle() {
    if (is_dead) return;
    current_hp = max_hp;
    active = true;
    invulnerable = false;
    set_combat_enabled(true);
    set_state("Idle");
    run_task(run_attack_loop());
}

void BossLevel4::_process(double delta_sec) {
    frame_delta_ = delta_sec;
    // Clamped to exactly 0, which is what lets the hand handlers compare the timer with 0.0.
    touch_timer = std::max(0.0, touch_timer - delta_sec);
    if (right_hand_animating_ && right_hand_sprite && right_hand_frames_.count > 0) {
        right_hand_animation_clock_ += delta_sec;
        // The frame comes from the whole elapsed time, so a slow game skips frames and keeps the
        // pace. At 10 frames per second and 4 frames, 0.55 s gives 5 % 4 = frame 1. The count test
        // above guards the remainder against zero.
        const int frame = static_cast<int>(std::floor(right_hand_animation_clock_ * HAND_FRAME_RATE)) % right_hand_frames_.count;
        show_frame(right_hand_sprite, right_hand_frames_, frame);
    }
    if (fighting()) update_idle_motion(delta_sec);
}

void BossLevel4::update_idle_motion(double delta_sec) {
    head_clock_ += delta_sec;
    head->set_position(head_base_ + engine::Vec2{0, static_cast<float>(std::sin(head_clock_ * head_bob_speed) * head_bob_pixels)});
    // When an attack gives a hand back, its clock restarts so that the sway begins at the base
    // point and not somewhere along the ellipse.
    if (right_hand_was_busy_ && !right_hand_busy) right_hand_clock_ = 0;
    if (left_hand_was_busy_ && !left_hand_busy) left_hand_clock_ = 0;
    right_hand_was_busy_ = right_hand_busy;
    left_hand_was_busy_ = left_hand_busy;
    // The base is the lowest point of the ellipse, not its centre. With radius (4, 3), a quarter
    // turn gives base + (4, -3) and a half turn base + (0, -6), so a hand never sways below its
    // base.
    auto ellipse = [](engine::Vec2 base, engine::Vec2 radius, double angle) {
        return base + engine::Vec2{static_cast<float>(std::sin(angle) * radius.x),
                                   static_cast<float>(-(1 - std::cos(angle)) * radius.y)};
    };
    if (!right_hand_busy) {
        right_hand_clock_ += delta_sec;
        // The negated angle mirrors the left hand, so the two hands circle in opposite directions.
        right_hand->set_position(ellipse(right_hand_base_, right_hand_idle_radius, -right_hand_clock_ * hand_idle_speed));
    }
    if (!left_hand_busy) {
        left_hand_clock_ += delta_sec;
        left_hand->set_position(ellipse(left_hand_base_, left_hand_idle_radius, left_hand_clock_ * hand_idle_speed));
    }
}

// The order of the pushes is where the shuffle starts from; changing it changes the fight that a
// given seed produces.
std::vector<BossLevel4::Attack> BossLevel4::enabled_attacks() const {
    std::vector<Attack> enabled;
    if (enable_laser_sweep) enabled.push_back(Attack::LASER_SWEEP);
    if (enable_spin_laser) enabled.push_back(Attack::SPIN_LASER);
    if (enable_bucket_low_sweep) enabled.push_back(Attack::BUCKET_LOW);
    if (enable_bucket_high_sweep) enabled.push_back(Attack::BUCKET_HIGH);
    if (enable_bucket_slam) enabled.push_back(Attack::BUCKET_SLAM);
    return enabled;
}

// Deals from a shuffled bag, so each attack in it comes once before the bag is refilled. The last
// of one bag may still match the first of the next. A switch changed in mid-bag shows at the next
// refill, except that turning all of them off gives NONE at once.
BossLevel4::Attack BossLevel4::pick_next_attack() {
    const std::vector<Attack> enabled = enabled_attacks();
    if (enabled.empty()) return Attack::NONE;
    if (attack_bag.empty()) {
        attack_bag = enabled;
        // A Fisher-Yates shuffle: five attacks take four swaps, from index 4 down to 1. The bag
        // cannot be empty here, so size() - 1 does not wrap, and a bag of one skips the loop.
        for (size_t i = attack_bag.size() - 1; i >= 1; --i) {
            const auto j = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(i)));
            std::swap(attack_bag[i], attack_bag[j]);
        }
    }
    const Attack next = attack_bag.back();
    attack_bag.pop_back();
    return next;
}

engine::Task BossLevel4::run_attack_loop() {
    while (fighting()) {
        set_state("Idle");
        current_attack = Attack::NONE;
        // Ends whatever hand animation the last attack left running.
        stop_right_hand_animation();
        co_await engine::wait_seconds(attack_prepare_delay, false);
        // The fight may have ended during the pause, so it is checked again before an attack is
        // drawn.
        if (!fighting()) co_return;
        const Attack attack = pick_next_attack();
        // With no attack enabled the loop goes back to its idle pause and asks again after it.
        if (attack == Attack::NONE) continue;
        current_attack = attack;
        ++attacks_started;
        co_await run_attack(attack);
    }
}

engine::Task BossLevel4::run_attack(Attack attack) {
    switch (attack) {
        case Attack::LASER_SWEEP: co_await laser_sweep_attack(); break;
        case Attack::SPIN_LASER: co_await spin_laser_attack(); break;
        case Attack::BUCKET_LOW: co_await bucket_sweep_attack(false); break;
        case Attack::BUCKET_HIGH: co_await bucket_sweep_attack(true); break;
        case Attack::BUCKET_SLAM: co_await bucket_slam_attack(); break;
        case Attack::NONE: break;
    }
}

void BossLevel4::on_hand_body_entered(engine::Area2D* hand, engine::Node2D* body) {
    if (active && touch_timer == 0.0 && body && body->is_in_group(GameNames::GROUP_PLAYER)) damage_player(hand, body);
}

void BossLevel4::on_hand_area_entered(engine::Area2D* hand, engine::Area2D* area) {
    if (!active || touch_timer != 0.0 || !area) return;
    // An area is only a part of the hero, so the tag leads from it to the node that can take the
    // damage.
    if (auto* target = ObjectTag::get_as<engine::Node2D>(area, GameNames::TAG_PLAYER_ROOT)) damage_player(hand, target);
}

void BossLevel4::damage_player(engine::Area2D* hand, engine::Node2D* target) {
    auto* hero = dynamic_cast<PlayerDamageTarget*>(target);
    if (!hero) return;
    // Set only once the target has proved hurtable, so other contacts do not use up the delay.
    // When body and area arrive together, the second finds the timer running and the hero is hit
    // once.
    touch_timer = touch_damage_delay;
    hero->take_damage(hand_damage, hand->global_position().direction_to(target->global_position()), knockback, HAND_SOURCE);
}

void BossLevel4::take_damage(int amount, engine::Vec2, double) {
    if (invulnerable || is_dead) return;
    play_sound(hurt_sound);
    blink_head();
    // Clamping makes the exact test for 0 below catch overkill: 3 health less 5 damage gives 0,
    // not -2. In fast_test any hit is deadly.
    current_hp = fast_test ? 0 : std::max(0, current_hp - amount);
    if (current_hp == 0) run_task(die());
}

void BossLevel4::blink_head() {
    if (!head_sprite) return;
    auto tween = create_tween();
    tween->tween_method<float>([this](const float& value) { head_sprite->set_flash(value); }, 1.0f, 0.0f,
                               hurt_blink_duration, head_sprite);
}

void BossLevel4::free_lasers() {
    for (auto& laser : active_lasers) {
        // The references are weak, so a laser that has already freed itself reads as null and is
        // skipped.
        if (BossLevel4Laser* alive = laser.get()) alive->queue_free();
    }
    active_lasers.clear();
}

void BossLevel4::forget_laser(BossLevel4Laser* laser) {
    // Drops the given laser and, in passing, the references whose lasers are gone.
    std::erase_if(active_lasers, [laser](const engine::WeakRef<BossLevel4Laser>& held) {
        return !held || held.get() == laser;
    });
}

engine::Task BossLevel4::die() {
    // These flags come before the rest of the teardown because the movers and the deferred
    // switches consult them.
    is_dead = true;
    active = false;
    invulnerable = true;
    right_hand_busy = left_hand_busy = false;
    current_attack = Attack::NONE;
    set_state("Dead");
    set_combat_enabled(false);
    stop_right_hand_animation();
    stop_laserbeam_sound();
    free_lasers();
    show_frame(head_sprite, HEAD_BROKEN_FRAME);
    // The hands are thrown off: the moves of the attack under way no longer steer them.
    for (auto& held : hand_tweens_) {
        if (auto tween = held.lock()) tween->kill();
    }
    hand_tweens_.clear();
    // Each hand falls in its own task beside the explosions, with push and spin mirrored. The head
    // waits for the last explosion, and boss_dead comes after it has settled, without waiting for
    // the hands.
    run_task(run_hand_death_fall(right_hand, 1.0f, -death_hand_rotation_speed));
    run_task(run_hand_death_fall(left_hand, -1.0f, death_hand_rotation_speed));
    co_await play_death_explosions();
    co_await drop_head();
    boss_dead.emit();
}

engine::Task BossLevel4::run_hand_death_fall(engine::Area2D* hand, float sign, double turn_speed) {
    // The hand may be freed during the fall, so it is held weakly and asked for again after every
    // frame.
    engine::WeakRef<engine::Area2D> held(hand);
    call_deferred([held] {
        if (engine::Area2D* alive = held.get()) switch_off_collision(alive);
    });
    // The sign turns the sideways push outward: with 60 px/s the right hand gets 60 and the left
    // -60, while both share the vertical part.
    engine::Vec2 velocity{death_hand_knockback.x * sign, death_hand_knockback.y};
    const double offscreen_y = arena_floor_y + death_hand_offscreen_offset;
    double below = 0;
    while (engine::Area2D* alive = held.get()) {
        co_await engine::next_frame();
        alive = held.get();
        if (!alive || !get_tree()) co_return;
        const double dt = get_tree()->last_real_process_delta();
        velocity.y += static_cast<float>(death_hand_gravity * dt);
        alive->translate(velocity * static_cast<float>(dt));
        alive->set_rotation(alive->rotation() + static_cast<float>(turn_speed * dt));
        if (alive->global_position().y >= offscreen_y) {
            // Counts unbroken time below the screen limit; a hand that is above the limit starts
            // the count again.
            below += dt;
            if (below >= death_hand_remove_time) break;
        } else {
            below = 0;
        }
    }
    if (engine::Area2D* alive = held.get()) {
        alive->queue_free();
        // The member is cleared with the hand, because the loops over the parts tell a missing one
        // by its null pointer.
        if (alive == right_hand) right_hand = nullptr;
        if (alive == left_hand) left_hand = nullptr;
    }
}

engine::Task BossLevel4::play_death_explosions() {
    // Starts full so that the first blast is heard. With blasts every 0.1 s and a sound interval
    // of 0.25 s, blasts 0, 3 and 6 make a sound.
    double sound_clock = death_explosion_sound_interval;
    for (int i = 0; i < death_explosion_count; ++i) {
        // Without a blast scene there is nothing to wait for, and the head drops straight away.
        if (blow_effect_scene.empty()) co_return;
        if (auto made = engine::SceneRegistry::instance().instantiate(blow_effect_scene)) {
            auto* blast = dynamic_cast<engine::Node2D*>(made.get());
            engine::Node* parent = get_parent();
            if (blast && parent) {
                // Braces fix the order of the two draws, x before y, which keeps a seeded run
                // repeatable.
                const engine::Vec2 spread{static_cast<float>(rng.randf_range(BLAST_SPREAD_MIN.x, BLAST_SPREAD_MAX.x)),
                                          static_cast<float>(rng.randf_range(BLAST_SPREAD_MIN.y, BLAST_SPREAD_MAX.y))};
                parent->add_child_node(std::move(made));
                blast->set_global_position(head->global_position() + spread);
            }
        }
        if (!explosion_sound.empty() && sound_clock >= death_explosion_sound_interval) {
            play_sound(explosion_sound);
            sound_clock = 0;
        }
        co_await engine::wait_seconds(death_explosion_interval, false);
        sound_clock += death_explosion_interval;
    }
}

engine::Task BossLevel4::drop_head() {
    // Turns the floor's world height into the machine's own space, since the head's position is
    // local. With floor and machine both at 300 and a rest height of 12, the head stops at -12.
    const auto rest_y = static_cast<float>(arena_floor_y - global_position().y - HEAD_REST_ABOVE_FLOOR);
    const auto top_y = rest_y - static_cast<float>(head_bounce_height);
    auto fall = create_tween();
    // Fall and turn run side by side over the same time; the bounce tween further down is not
    // parallel, so its rise ends before its drop begins.
    fall->set_parallel(true);
    // Only y is written and x is read back each step, so the head falls straight down from where
    // it was.
    fall->tween_method<float>([this](const float& y) { head->set_position({head->position().x, y}); }, head->position().y,
                              rest_y, head_fall_time, head)
        ->set_trans(engine::TransitionType::QUAD)
        ->set_ease(engine::EaseType::IN);
    fall->tween_method<float>([this](const float& turn) { head->set_rotation(turn); }, head->rotation(), HEAD_FALL_ROTATION,
                              head_fall_time, head)
        ->set_trans(engine::TransitionType::QUAD)
        ->set_ease(engine::EaseType::IN);
    co_await engine::wait(fall->finished);
    // Shake and thud come after the awaited fall, at the moment the head meets the floor.
    EventBus::instance()->camera_on_shake_start.emit();
    play_sound(head_fall_sound);
    auto bounce = create_tween();
    bounce->tween_method<float>([this](const float& y) { head->set_position({head->position().x, y}); }, rest_y, top_y,
                                head_bounce_up_time, head)
        ->set_trans(engine::TransitionType::QUAD)
        ->set_ease(engine::EaseType::OUT);
    bounce->tween_method<float>([this](const float& y) { head->set_position({head->position().x, y}); }, top_y, rest_y,
                                head_bounce_down_time, head)
        ->set_trans(engine::TransitionType::QUAD)
        ->set_ease(engine::EaseType::IN);
    co_await engine::wait(bounce->finished);
}

engine::Task BossLevel4::play_laserbeam_sound() {
    // Marks the loop as wanted. If the sound is stopped during the lead-in the flag goes down, and
    // the test after the wait keeps the loop from starting late.
    laserbeam_loop_pending_ = true;
    if (laserbeam_pre_player_) {
        laserbeam_pre_player_->play();
        co_await engine::wait(laserbeam_pre_player_->finished);
    }
    if (laserbeam_loop_pending_ && laserbeam_player_) laserbeam_player_->play();
}

void BossLevel4::stop_laserbeam_sound() {
    // Lowered before the players stop, so a lead-in that wakes play_laserbeam_sound by ending
    // finds the loop no longer wanted.
    laserbeam_loop_pending_ = false;
    for (engine::AudioStreamPlayer* player : {laserbeam_pre_player_, laserbeam_player_}) {
        if (player && player->is_playing()) player->stop();
    }
}

bool BossLevel4::laserbeam_sound_playing() const {
    return (laserbeam_pre_player_ && laserbeam_pre_player_->is_playing()) || (laserbeam_player_ && laserbeam_player_->is_playing());
}

void BossLevel4::play_sound(const std::string& path) const {
    if (path.empty()) return;
    auto* audio = AudioManager::instance();
    if (audio) audio->play_audio(engine::AudioLibrary::get().load(path));
}

// Steps toward the target without passing it: from 10 to 4 by 2.5 it gives 7.5, 5 and then 4, as
// the last gap is smaller than a step. Expects a positive max_delta.
double BossLevel4::move_toward_float(double current, double target, double max_delta) {
    if (std::abs(target - current) <= max_delta) return target;
    return current + std::copysign(max_delta, target - current);
}

double BossLevel4::player_x() const {
    if (Player* hero = ServiceLocator::player_instance()) return hero->global_position().x;
    // Without a hero the middle of the arena stands in, so callers still get a usable x: 100 and
    // 500 give 300.
    return (arena_left_x + arena_right_x) / 2;
}

engine::Node* BossLevel4::spawn_container() const {
    if (engine::Node* container = SpawnHelper::get_container()) return container;
    return get_parent();
}

BossLevel4Laser* BossLevel4::spawn_laser() {
    if (laser_scene.empty()) return nullptr;
    engine::Node* container = spawn_container();
    auto made = engine::SceneRegistry::instance().instantiate(laser_scene);
    auto* laser = dynamic_cast<BossLevel4Laser*>(made.get());
    // On this path `made` still owns the new node and destroys it on return, so callers must be
    // ready for null.
    if (!laser || !container) return nullptr;
    // Filled in before the laser enters the tree, so it has its values from its first moment
    // there.
    laser->damage = laser_damage;
    laser->knockback = knockback;
    container->add_child_node(std::move(made));
    // The container owns the laser; this list holds a weak reference, enough for free_lasers to
    // find it at the death.
    active_lasers.emplace_back(laser);
    return laser;
}

engine::Task BossLevel4::wait_unpaused() {
    while (get_tree() && get_tree()->paused()) co_await engine::next_frame();
}

// Use this for every move of a hand during an attack: a tween made elsewhere is not in the list,
// so die could not stop it from steering a hand that is falling.
std::shared_ptr<engine::Tween> BossLevel4::hand_tween() {
    auto tween = create_tween();
    tween->set_trans(engine::TransitionType::SINE)->set_ease(engine::EaseType::IN_OUT);
    tween->set_parallel(true);
    // Finished tweens are cleared out at each new one, so the list does not grow through a long
    // fight. It holds them weakly and does not keep them alive.
    std::erase_if(hand_tweens_, [](const std::weak_ptr<engine::Tween>& held) { return held.expired(); });
    hand_tweens_.push_back(tween);
    return tween;
}

engine::Task BossLevel4::move_node_to_local(engine::Node2D* node, engine::Vec2 target, double duration) {
    // An attack that resumes after the death returns here without starting a new move.
    if (!node || is_dead) co_return;
    auto tween = hand_tween();
    tween->tween_property(node, &engine::Node2D::position, &engine::Node2D::set_position, target, duration);
    co_await engine::wait(tween->finished);
}

engine::Task BossLevel4::move_node_with_rotation(engine::Node2D* node, engine::Vec2 target_position, double target_rotation,
                                                 double duration) {
    if (!node || is_dead) co_return;
    auto tween = hand_tween();
    tween->tween_property(node, &engine::Node2D::position, &engine::Node2D::set_position, target_position, duration);
    // Joins the same parallel tween as the position, so both arrive together and one wait covers
    // them.
    tween->tween_property(node, &engine::Node2D::rotation, &engine::Node2D::set_rotation, static_cast<float>(target_rotation),
                          duration);
    co_await engine::wait(tween->finished);
}

engine::Task BossLevel4::move_two_nodes_to_local(engine::Node2D* node_a, engine::Vec2 target_a, engine::Node2D* node_b,
                                                 engine::Vec2 target_b, double duration) {
    // One null node leaves the other to move alone; with both null there is nothing to tween or
    // wait for.
    if ((!node_a && !node_b) || is_dead) co_return;
    auto tween = hand_tween();
    if (node_a) tween->tween_property(node_a, &engine::Node2D::position, &engine::Node2D::set_position, target_a, duration);
    if (node_b) tween->tween_property(node_b, &engine::Node2D::position, &engine::Node2D::set_position, target_b, duration);
    co_await engine::wait(tween->finished);
}

}  // namespace game
