// The five attacks of the level-4 boss, run one at a time by its attack loop.
#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_4/boss_level_4.h"
#include "game/entities/bosses/level_4/boss_level_4_laser.h"
#include "game/entities/bosses/level_4/boss_level_4_shard.h"
#include "game/global/event_bus.h"
#include "game/global/spawn_helper.h"
#include "game/global/game_names.h"

namespace game {

namespace {
constexpr double SHARD_GAP_MIN = 0.025;
constexpr double SHARD_GAP_MAX = 0.08;
constexpr double SHARD_FALL_MIN = 90, SHARD_FALL_MAX = 155;
constexpr double SHARD_DRIFT = 18;
constexpr double SHARD_TURN = 5;
// Floor for half a blink, so blink times set to zero or below still give a positive wait in
// play_spin_warmup_blinks.
constexpr double MIN_BLINK_HALF = 0.01;

// Maps an angle into the range from -pi up to, but not including, pi. The angle is shifted by pi,
// reduced by fmod and shifted back; fmod keeps the sign of its input, hence the extra turn for
// negatives. Thus 2 pi becomes 3 pi, then pi, then 0, and -1.5 pi becomes 0.5 pi.
float wrap_angle(float angle) {
    const auto turn = static_cast<float>(2 * M_PI);
    float wrapped = std::fmod(angle + static_cast<float>(M_PI), turn);
    if (wrapped < 0) wrapped += turn;
    return wrapped - static_cast<float>(M_PI);
}
}  // namespace

bool BossLevel4::is_sweep_in_rage_mode() const {
    // The cast matters: integer division would give 0 as soon as any health is lost and start the
    // rage at once. With 120 max health and a ratio of 0.7, rage begins at 84, that value
    // included. A max_hp of zero or less means no rage.
    return max_hp > 0 && static_cast<double>(current_hp) / max_hp <= sweep_rage_hp_ratio;
}

// Outside rage the speed is flat. In rage it climbs linearly with the clock: by default, 0.9 s
// into a 1.8 s ramp gives 56 + 84 * 0.5 = 98. The clock also runs before rage, so dropping below
// the health ratio 3 s into a sweep jumps straight to the maximum of 140.
double BossLevel4::current_sweep_speed(double sweep_clock) const {
    if (!is_sweep_in_rage_mode()) return sweep_speed;
    if (sweep_speed_ramp_time <= 0) return sweep_speed_max;
    return sweep_speed + (sweep_speed_max - sweep_speed) * std::clamp(sweep_clock / sweep_speed_ramp_time, 0.0, 1.0);
}

// ---- Laser sweep ----

engine::Task BossLevel4::laser_sweep_attack() {
    right_hand_busy = true;
    set_state("Laser Sweep");
    // Arena limits are global while the hand moves in the boss's local space, so the boss's x is
    // taken off. With the boss at x 384 the ends are 154 and -154, each 26 px beyond its limit.
    const double right_end = arena_right_x - global_position().x + sweep_overshoot;
    const double left_end = arena_left_x - global_position().x - sweep_overshoot;
    co_await move_node_to_local(right_hand, {static_cast<float>(right_end), static_cast<float>(sweep_hand_y)}, sweep_approach_time);
    // Shared by both legs through the reference parameter, so the rage ramp carries on after the
    // turn instead of starting over. It lives in this coroutine, which stays suspended while a leg
    // runs.
    double sweep_clock = 0;
    co_await run_sweep_leg(left_end, false, sweep_clock);
    co_await run_sweep_leg(right_end, true, sweep_clock);
    stop_right_hand_animation();
    co_await move_node_to_local(right_hand, right_hand_base_, SWEEP_RETURN_SEC);
    right_hand_busy = false;
}

// Moves the gun along x to target_x frame by frame, firing on the way except near the end it is
// heading for. It returns on arrival or when the fight ends, so the caller can't assume the hand
// reached the target.
engine::Task BossLevel4::run_sweep_leg(double target_x, bool moving_right, double& sweep_clock) {
    bool firing = false;
    double countdown = 0;
    while (true) {
        co_await wait_unpaused();
        // Tested after the wait, since the boss may die or the fight may stop while the coroutine
        // is suspended. The tolerance also absorbs the rounding of a double target to the hand's
        // float position.
        if (!fighting() || !right_hand || std::abs(right_hand->position().x - target_x) <= ARRIVAL_PX) break;
        const double dt = frame_delta_;
        sweep_clock += dt;
        engine::Vec2 at = right_hand->position();
        at.x = static_cast<float>(move_toward_float(at.x, target_x, current_sweep_speed(sweep_clock) * dt));
        right_hand->set_position(at);
        const double hand_x = right_hand->global_position().x;
        // The safe strip lies at the far end of each leg: with the defaults, the gun fires
        // leftwards while its global x is above 304 and rightwards while it is below 464. The
        // start of each leg, beyond the limit, counts as allowed.
        const bool allowed = moving_right ? hand_x < arena_right_x - sweep_safe_spot_width
                                          : hand_x > arena_left_x + sweep_safe_spot_width;
        if (allowed && !firing) {
            start_right_hand_animation(RIGHT_HAND_CHARGE_FRAMES);
            // A zero countdown makes the first shot leave in this same frame.
            countdown = 0;
        } else if (!allowed && firing) {
            stop_right_hand_animation();
        }
        firing = allowed;
        if (firing) {
            countdown -= dt;
            if (countdown <= 0) {
                spawn_laser_shot();
                // The interval restarts in full without carrying over the overshoot, so shots fall
                // on whole frames and at most one leaves per frame. At 60 frames a second, 0.12 s
                // becomes 8 frames.
                countdown = sweep_shot_interval;
            }
        }
        co_await engine::next_frame();
    }
    // Reached still firing when the fight ends mid-leg, which would otherwise leave the charge
    // animation running.
    if (firing) stop_right_hand_animation();
}

void BossLevel4::spawn_laser_shot() {
    BossLevel4Laser* shot = spawn_laser();
    if (!shot) return;
    shot->setup_projectile(right_hand->global_position() + sweep_shot_origin_offset, sweep_shot_speed, arena_floor_y,
                           sweep_shot_width);
    play_sound(lasergun_sound);
}

// ---- Spin laser ----

engine::Task BossLevel4::spin_laser_attack() {
    right_hand_busy = left_hand_busy = true;
    set_state("Spin Laser");
    stop_right_hand_animation();
    show_frame(right_hand_sprite, RIGHT_HAND_ROTATED_FRAME);
    show_frame(left_hand_sprite, LEFT_HAND_IDLE_FRAME);
    // The hands start at opposite ends of a diameter, right hand on the right. This is the pose
    // the spin loop computes for angle 0, so the spin begins without a jump.
    const engine::Vec2 radius{static_cast<float>(spin_radius), 0};
    co_await move_two_nodes_to_local(right_hand, spin_center_offset + radius, left_hand, spin_center_offset - radius,
                                     spin_setup_time);
    start_right_hand_animation(RIGHT_HAND_ROTATED_CHARGE_FRAMES);
    co_await engine::wait_seconds(spin_charge_time, false);
    if (!fighting()) {
        stop_right_hand_animation();
        right_hand_busy = left_hand_busy = false;
        co_return;
    }
    // Started rather than awaited, so the sound plays alongside the warm-up blinks. From here on,
    // each way out has to stop it, unlike the early exit above.
    run_task(play_laserbeam_sound());
    co_await play_spin_warmup_blinks(false);
    if (!fighting()) {
        stop_laserbeam_sound();
        stop_right_hand_animation();
        right_hand_busy = left_hand_busy = false;
        co_return;
    }
    const double sense = rng.randi_range(0, 1) == 0 ? 1.0 : -1.0;
    // Held weakly because the beam may be freed while this coroutine is suspended; it is looked up
    // again each frame before use.
    engine::WeakRef<BossLevel4Laser> beam(spawn_persistent_laser());
    const double total_angle = 2 * M_PI * spin_rotation_count;
    // Time grows with the rotation count, so the turning speed stays the same: 2 rotations take 9
    // s at 4.5 s each.
    const double total_time = spin_turn_duration * spin_rotation_count;
    double elapsed = 0;
    while (true) {
        co_await wait_unpaused();
        if (!fighting() || elapsed >= total_time) break;
        elapsed += frame_delta_;
        const double theta = sense * total_angle * std::clamp(total_time > 0 ? elapsed / total_time : 1.0, 0.0, 1.0);
        // The radius swells between the axes: 96 at 0, 90, 180 and 270 degrees and 128 at the
        // diagonals by default. At 45 degrees that puts the hand about 90.5 px out on both axes,
        // so the path is closer to a rounded square than a circle.
        const double r = spin_radius + (spin_radius_2 - spin_radius) * std::abs(std::sin(2 * theta));
        const engine::Vec2 arm = engine::Vec2{static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta))} *
                                 static_cast<float>(r);
        right_hand->set_position(spin_center_offset + arm);
        right_hand->set_rotation(static_cast<float>(theta + spin_right_hand_facing_offset));
        left_hand->set_position(spin_center_offset - arm);
        left_hand->set_rotation(static_cast<float>(theta + spin_left_hand_facing_offset));
        // Laid after both hands have moved, otherwise the beam would trail them by a frame.
        if (BossLevel4Laser* alive = beam.get()) lay_beam(alive);
        co_await engine::next_frame();
    }
    if (BossLevel4Laser* alive = beam.get()) {
        forget_laser(alive);
        alive->queue_free();
    }
    stop_laserbeam_sound();
    co_await play_spin_warmup_blinks(true);
    co_await return_spin_hands();
    right_hand_busy = left_hand_busy = false;
}

// Flashes the beam between the hands, half of each blink lit and half dark, with the length
// changing evenly from first to last. Three blinks from 0.24 to 0.08 s last 0.24, 0.16 and 0.08 s;
// reversed, they slow down instead. A fight that ends mid-blink is noticed at the start of the
// next one.
engine::Task BossLevel4::play_spin_warmup_blinks(bool reverse) {
    if (spin_warmup_blink_count <= 0) co_return;
    const double first = reverse ? spin_warmup_last_blink_time : spin_warmup_first_blink_time;
    const double last = reverse ? spin_warmup_first_blink_time : spin_warmup_last_blink_time;
    for (int i = 0; i < spin_warmup_blink_count; ++i) {
        if (!fighting()) co_return;
        // A single blink has no span to spread over, so it takes the first length and avoids
        // dividing by zero.
        const double t = spin_warmup_blink_count == 1 ? 0.0 : static_cast<double>(i) / (spin_warmup_blink_count - 1);
        const double half = std::max((first + (last - first) * t) / 2, MIN_BLINK_HALF);
        engine::WeakRef<BossLevel4Laser> flash(spawn_persistent_laser());
        co_await engine::wait_seconds(half, false);
        if (BossLevel4Laser* alive = flash.get()) {
            forget_laser(alive);
            alive->queue_free();
        }
        co_await engine::wait_seconds(half, false);
    }
}

// Stretches the beam from the right hand to the left. The offsets turn with the hands: with no
// facing offset, (-12, 0) points from the right hand towards the spin centre at every angle.
void BossLevel4::lay_beam(BossLevel4Laser* beam) {
    if (!right_hand || !left_hand) return;
    const engine::Vec2 start = right_hand->global_position() + spin_laser_origin_offset.rotated(right_hand->rotation());
    const engine::Vec2 end = left_hand->global_position() + spin_laser_target_offset.rotated(left_hand->rotation());
    beam->setup_between(start, end, spin_laser_width, true);
}

BossLevel4Laser* BossLevel4::spawn_persistent_laser() {
    BossLevel4Laser* beam = spawn_laser();
    if (beam) lay_beam(beam);
    return beam;
}

engine::Task BossLevel4::return_spin_hands() {
    stop_right_hand_animation();
    if (!right_hand || !left_hand) co_return;
    // After a full turn the rotation is about 2 pi, and tweening that to 0 would spin the hand all
    // the way back. Wrapped first, it takes the short way.
    right_hand->set_rotation(wrap_angle(right_hand->rotation()));
    left_hand->set_rotation(wrap_angle(left_hand->rotation()));
    if (is_dead) co_return;
    auto tween = hand_tween();
    for (auto [hand, base] : {std::pair<engine::Node2D*, engine::Vec2>{right_hand, right_hand_base_},
                              std::pair<engine::Node2D*, engine::Vec2>{left_hand, left_hand_base_}}) {
        tween->tween_property(hand, &engine::Node2D::position, &engine::Node2D::set_position, base, spin_return_time);
        tween->tween_property(hand, &engine::Node2D::rotation, &engine::Node2D::set_rotation, 0.0f, spin_return_time);
    }
    co_await engine::wait(tween->finished);
}

// ---- Bucket sweeps ----

float BossLevel4::sweep_end_x(const engine::WeakRef<engine::Node2D>& marker, bool right) const {
    if (engine::Node2D* alive = marker.get()) return to_local(alive->global_position()).x;
    const double limit = right ? arena_right_x - SWEEP_EDGE_MARGIN : arena_left_x + SWEEP_EDGE_MARGIN;
    return static_cast<float>(limit - global_position().x);
}

engine::Task BossLevel4::bucket_sweep_attack(bool high) {
    left_hand_busy = true;
    set_state(high ? "Bucket High" : "Bucket Low");
    const auto y = static_cast<float>(high ? bucket_high_y : bucket_low_y);
    // Both ends are read once before the descent, so a marker that moves later doesn't affect this
    // pass.
    const float start_x = sweep_end_x(bucket_sweep_left_marker, false);
    const float end_x = sweep_end_x(bucket_sweep_right_marker, true);
    show_frame(left_hand_sprite, LEFT_HAND_IDLE_FRAME);
    co_await move_node_to_local(left_hand, {start_x, y}, bucket_sweep_descend_time);
    play_sound(shovel_side_sound);
    double speed = bucket_sweep_initial_speed;
    while (true) {
        co_await wait_unpaused();
        if (!fighting() || !left_hand || std::abs(left_hand->position().x - end_x) <= ARRIVAL_PX) break;
        // Speed builds up within one pass and starts afresh in the next. From 60 with 40 added per
        // second, the 192 px between the default ends take about 1.9 s.
        speed += bucket_sweep_acceleration * frame_delta_;
        engine::Vec2 at = left_hand->position();
        at.x = static_cast<float>(move_toward_float(at.x, end_x, speed * frame_delta_));
        left_hand->set_position(at);
        co_await engine::next_frame();
    }
    co_await move_node_to_local(left_hand, left_hand_base_, bucket_sweep_return_time);
    left_hand_busy = false;
}

// ---- Bucket slam ----

void BossLevel4::set_left_hand_slam_collision(bool slam) {
    if (!left_hand_hit_box) return;
    // The normal pose comes from the stored base values, so repeated switching can't drift.
    left_hand_hit_box->set_rotation(slam ? static_cast<float>(slam_collision_rotation) : left_hit_box_base_rotation_);
    left_hand_hit_box->set_position(slam ? slam_collision_position : left_hit_box_base_);
}

// Hovers over the hero, then repeats chase, slam and rise. The slam frame and hit box go on
// together before the approach and come off together after the loop; a fight that ends midway
// breaks out of the loop instead of returning, so they are still restored.
engine::Task BossLevel4::bucket_slam_attack() {
    left_hand_busy = true;
    set_state("Bucket Slam");
    show_frame(left_hand_sprite, LEFT_HAND_SLAM_FRAME);
    set_left_hand_slam_collision(true);
    const double hero_x = std::clamp(player_x(), arena_left_x + SLAM_EDGE_MARGIN, arena_right_x - SLAM_EDGE_MARGIN);
    const engine::Vec2 over_hero{static_cast<float>(hero_x - global_position().x), static_cast<float>(slam_hover_y)};
    co_await move_node_with_rotation(left_hand, over_hero, slam_approach_rotation, slam_approach_time);
    // A slam_count of zero or less still gives one slam.
    for (int i = 0; i < std::max(slam_count, 1); ++i) {
        if (!fighting()) break;
        co_await run_slam_chase_until_agro();
        if (!fighting()) break;
        set_slam_trigger_enabled(false);
        co_await slam_bucket_once();
        if (left_hand) {
            // Rises at the x where it landed. The next chase pins the hand to hover height on its
            // first step, so without this it would snap up from the ground.
            co_await move_node_to_local(left_hand, {left_hand->position().x, static_cast<float>(slam_hover_y)},
                                        slam_recover_time);
        }
    }
    show_frame(left_hand_sprite, LEFT_HAND_IDLE_FRAME);
    set_left_hand_slam_collision(false);
    set_slam_trigger_enabled(false);
    co_await move_node_with_rotation(left_hand, left_hand_base_, 0.0, slam_approach_time);
    left_hand_busy = false;
}

bool BossLevel4::player_in_slam_trigger() const {
    // The flag alone is enough. With it clear, the trigger is asked directly, and one that isn't
    // monitoring counts as empty.
    if (slam_player_inside) return true;
    if (!slam_trigger || !slam_trigger->monitoring()) return false;
    for (engine::Node* hero : get_tree()->get_nodes_in_group(GameNames::GROUP_PLAYER)) {
        if (slam_trigger->overlaps_body(hero)) return true;
    }
    return false;
}

// Follows the hero at hover height until the hero has spent enough time under the bucket, the
// timeout passes or the fight ends. The caller isn't told which, so it checks fighting() itself.
engine::Task BossLevel4::run_slam_chase_until_agro() {
    // Cleared before the trigger goes on, so a value left from an earlier chase doesn't count
    // towards this one.
    slam_player_inside = false;
    set_slam_trigger_enabled(true);
    co_await wait_unpaused();
    // Gives the newly enabled trigger a physics step before it is first asked about overlaps.
    co_await engine::next_physics_frame();
    double gathered = 0;
    double chase_time = 0;
    while (true) {
        co_await wait_unpaused();
        if (!fighting() || !left_hand || gathered >= slam_trigger_hold_time) break;
        const double dt = frame_delta_;
        chase_time += dt;
        // With a timeout of zero or less the chase has no time limit and its speed stays flat.
        if (slam_chase_timeout > 0 && chase_time >= slam_chase_timeout) break;
        const double target_x =
            std::clamp(player_x(), arena_left_x + SLAM_EDGE_MARGIN, arena_right_x - SLAM_EDGE_MARGIN) - global_position().x;
        // The chase speeds up as the timeout nears: by default 70 at the start, 112 after 2.5 s
        // and close to 154 at 5 s.
        const double speed =
            slam_chase_timeout > 0
                ? slam_follow_speed * (1 + (slam_follow_speed_max_scale - 1) * std::clamp(chase_time / slam_chase_timeout, 0.0, 1.0))
                : slam_follow_speed;
        left_hand->set_position({static_cast<float>(move_toward_float(left_hand->position().x, target_x, speed * dt)),
                                 static_cast<float>(slam_hover_y)});
        // Time outside drains the total at half rate by default rather than clearing it: 1 s
        // inside and then 1 s outside leaves 0.5 s of the 2 s needed.
        gathered = player_in_slam_trigger() ? gathered + dt : std::max(0.0, gathered - dt * slam_agro_decay_rate);
        co_await engine::next_frame();
    }
}

engine::Task BossLevel4::slam_bucket_once() {
    if (!left_hand) co_return;
    play_sound(shovelpress_pre_sound);
    // Fixed before the wind-up, so the bucket drops straight down and no longer tracks the hero.
    // By default it rises from -140 to -152, then falls to -24.
    const float x = left_hand->position().x;
    co_await move_node_to_local(left_hand, {x, left_hand->position().y - static_cast<float>(slam_windup_height)}, slam_windup_time);
    co_await move_node_to_local(left_hand, {x, static_cast<float>(slam_ground_y)}, slam_drop_time);
    EventBus::instance()->camera_on_shake_start.emit();
    play_sound(shovelpress_sound);
    if (!dust_scene.empty() && left_hand) {
        const engine::Vec2 centre = left_hand->global_position() + engine::Vec2{0, slam_dust_offset.y};
        // One puff on each side of the bucket at the same height, the right one mirrored.
        for (float side : {-1.0f, 1.0f}) {
            const engine::Vec2 at = centre + engine::Vec2{side * slam_dust_offset.x, 0};
            SpawnHelper::spawn_pooled_configured(dust_scene, at, [this, side](engine::Node2D* puff) {
                puff->set_z_index(slam_dust_z_index);
                if (auto* sprite = dynamic_cast<engine::AnimatedSprite2D*>(puff)) sprite->set_flip_h(side > 0);
            });
        }
    }
    spawn_shards();
    co_await engine::wait_seconds(slam_rest_time, false);
}

void BossLevel4::spawn_shards() {
    // Besides skipping unconfigured shards, this keeps the texture pick in spawn_shard_delayed
    // from drawing on an empty list.
    if (shard_scene.empty() || shard_textures.empty()) return;
    // Each shard runs as its own task, so the slam doesn't wait for them. The random gap is
    // multiplied by the index: with 14 shards the last comes after 0.325 to 1.04 s, and neighbours
    // may swap order.
    for (int i = 0; i < shard_count; ++i) run_task(spawn_shard_delayed(i * rng.randf_range(SHARD_GAP_MIN, SHARD_GAP_MAX)));
}

engine::Task BossLevel4::spawn_shard_delayed(double delay) {
    co_await engine::wait_seconds(delay, false);
    // Shards still waiting are dropped when the boss is neither active nor dead; a dead boss lets
    // them fall.
    if (!active && !is_dead) co_return;
    engine::Node* container = spawn_container();
    auto made = engine::SceneRegistry::instance().instantiate(shard_scene);
    auto* shard = dynamic_cast<BossLevel4Shard*>(made.get());
    if (!shard || !container) co_return;
    // Both ends of the range can be drawn, hence the size minus one.
    const auto pick = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(shard_textures.size()) - 1));
    shard->set_texture(engine::Assets::texture(shard_textures[pick]));
    shard->fall_speed = rng.randf_range(SHARD_FALL_MIN, SHARD_FALL_MAX);
    shard->drift_speed = rng.randf_range(-SHARD_DRIFT, SHARD_DRIFT);
    shard->rotation_speed = rng.randf_range(-SHARD_TURN, SHARD_TURN);
    // Ownership passes to the container here; the raw shard pointer is used afterwards in place of
    // the moved-from one.
    container->add_child_node(std::move(made));
    // Set once the shard has its parent, since a global position depends on the parent's
    // transform. By default x falls between 264 and 504 and y is -14.
    shard->set_global_position({static_cast<float>(rng.randf_range(arena_left_x + SHARD_EDGE_MARGIN, arena_right_x - SHARD_EDGE_MARGIN)),
                                static_cast<float>(arena_floor_y - SHARD_DROP_HEIGHT)});
}

}  // namespace game
