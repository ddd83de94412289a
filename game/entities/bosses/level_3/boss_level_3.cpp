/*
 * Builds and drives a truck boss whose fight runs as several coroutines side by side. The intro
 * brings it to the left anchor, start_battle opens its contacts, and an attack loop then
 * alternates cooldowns with rams and bullets, or with bombs in the second phase. Hits arrive
 * independently of that loop and may start the phase change or the death task, so the tasks
 * coordinate through phase, active, is_dead and is_transitioning_phase_2. Road speed passes
 * through set_scroll_speed, which informs listeners and the spawned bombs and door pieces. _ready
 * must come before the battle, since it sets the health, the flame step and the rest positions.
 */
#include "game/entities/bosses/level_3/boss_level_3.h"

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
#include "engine/render/camera_2d.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/boss_zone.h"
#include "game/entities/bosses/level_3/boss_level_3_blow_effect.h"
#include "game/entities/bosses/level_3/boss_level_3_bomb.h"
#include "game/entities/bosses/level_3/boss_level_3_bullet.h"
#include "game/entities/bosses/level_3/boss_level_3_door_piece.h"
#include "game/entities/player/player.h"
#include "game/global/service_locator.h"
#include "game/global/audio_manager.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/pool_manager.h"
#include "game/global/player_damage_target.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {

// Where the truck's parts are, relative to its origin (the middle of its wheels on the road).
constexpr engine::Vec2 TRUCK_CENTRE{0, -22};
constexpr engine::Vec2 GUNNER_AT{-14, -50};
// Both the bullet and the bomb spawn points are placed here.
constexpr engine::Vec2 MUZZLE_AT{-6, -50};
// Behind the rear wheels, on the road.
constexpr engine::Vec2 DUST_AT{-34, -2};
// Corner and size: x runs from -34 to 36 and y from -40 to 0. The body zone below has the same
// width but runs from -36 to -2, so it ends short of the road.
constexpr engine::Rect2 HURT_ZONE{-34, -40, 70, 40};
constexpr engine::Rect2 BODY_ZONE{-34, -36, 70, 34};
// The order is the order in which update_fire lights the flames, and their number sets how much
// lost health each one stands for.
constexpr engine::Vec2 FIRE_AT[] = {{-26, -38}, {-4, -38}, {16, -40}, {-16, -34}, {6, -34}};
// The door's upper and lower halves; the third kind (the hinge) bursts from the upper one.
constexpr engine::Vec2 DOOR_AT[] = {{20, -26}, {20, -19}};
// The index also selects the entry of door_texture_spawn_counts, so both lists must keep the same
// order.
constexpr const char* DOOR_PIECES[] = {"upper", "lower", "hinge"};
constexpr engine::Vec2 BLOW_AT[] = {{-20, -30}, {10, -20}, {26, -36}, {-6, -40}, {-28, -12}, {18, -8}};

engine::AnimatedSprite2D* make_sprite(engine::Node* parent, const std::string& name, const char* sheet, engine::Vec2 at) {
    auto* sprite = parent->create_child<engine::AnimatedSprite2D>(name);
    sprite->set_sprite_frames(engine::Assets::sprite_frames(sheet));
    sprite->set_position(at);
    return sprite;
}

void play_sound(const AudioManager::Clip& clip) {
    AudioManager* audio = clip ? AudioManager::instance() : nullptr;
    if (audio) audio->play_audio(clip);
}

// A game-time wait that stands still while the game is paused.
engine::Task pausable_wait(double seconds) { return engine::wait_seconds(seconds, false); }

// The next physics step that runs while the game is not paused.
engine::Task pausable_step(engine::SceneTree* tree) {
    // Waits at least one step even when unpaused, so a loop built on it always gives control back.
    // Without a tree it is a single step.
    do {
        co_await engine::next_physics_frame();
    } while (tree && tree->paused());
}

}  // namespace

BossLevel3::BossLevel3() : engine::CharacterBody2D("BossLevel3") {
    set_scene_file_path(SCENE_PATH);
    // Physics never moves the truck: its position is set directly.
    set_collision_layer(0);
    set_collision_mask(0);
    build_scene();
}

BossLevel3::~BossLevel3() = default;

void BossLevel3::build_scene() {
    truck_animator = make_sprite(this, "TruckAnimator", TRUCK_SHEET, TRUCK_CENTRE);
    snarvel_animator = make_sprite(this, "SnarvelAnimator", GUNNER_SHEET, GUNNER_AT);
    int index = 0;
    for (engine::Vec2 at : FIRE_AT) {
        auto* fire = make_sprite(this, "Fire" + std::to_string(++index), FIRE_SHEET, at);
        fire->set_z_index(1);
        fire_points.push_back(fire);
    }
    index = 0;
    for (engine::Vec2 at : BLOW_AT) {
        auto* point = create_child<engine::Node2D>("BlowPoint" + std::to_string(++index));
        point->set_position(at);
        blow_points.push_back(point);
    }
    bullet_spawn_point = create_child<engine::Node2D>("BulletSpawnPoint");
    bullet_spawn_point->set_position(MUZZLE_AT);
    bullet_scene = BossLevel3Bullet::SCENE_PATH;
    bomb_spawn_point = create_child<engine::Node2D>("BombSpawnPoint");
    bomb_spawn_point->set_position(MUZZLE_AT);
    bomb_scene = BossLevel3Bomb::SCENE_PATH;
    blow_prefab = BossLevel3BlowEffect::SCENE_PATH;
    door_piece_scene = BossLevel3DoorPiece::SCENE_PATH;
    for (const char* piece : DOOR_PIECES) door_textures.push_back(engine::Assets::texture(std::string(DOOR_SHEET) + "#" + piece));
    index = 0;
    for (engine::Vec2 at : DOOR_AT) {
        auto* point = create_child<engine::Node2D>("DoorSpawnPoint" + std::to_string(++index));
        point->set_position(at);
        door_spawn_points.push_back(point);
    }
    // The hurt box has a layer and no mask, as it is there to be hit; the body area has a mask and
    // no layer, as it looks for the hero.
    hurt_box = make_boss_zone(this, "HurtBox", HURT_ZONE, ENEMY_LAYER, 0);
    body_damage_area = make_boss_zone(this, "BodyDamageArea", BODY_ZONE, 0, HERO_LAYER);
    dust_spawn_point = create_child<engine::Node2D>("DustSpawnPoint");
    dust_spawn_point->set_position(DUST_AT);
    ram_dust_scene = PoolManager::DUST_SCENE;
    engine::AudioLibrary& clips = engine::AudioLibrary::get();
    hurt_sound = clips.load("audio/player/mekk_laser_dead");
    pressing_sound = clips.load("audio/sfx/boss_3_ram");
    blow_loop_sound = clips.load("audio/sfx/boss_3_blow_loop");
    snarvel_shoot_sound = clips.load("audio/sfx/gunner_shot");
}

void BossLevel3::_ready() {
    add_to_group(GROUP_BOSS);
    // One draw from the tree's generator seeds the boss's own, so its later draws leave the tree's
    // sequence alone.
    rng_.set_seed(get_tree()->rng().randi());
    // Both the boss and its hurt box lead back to the boss, whichever of them a hit finds.
    ObjectTag::set(this, GameNames::TAG_ENEMY_ROOT, this);
    ObjectTag::set(hurt_box, GameNames::TAG_ENEMY_ROOT, this);
    current_hp = max_hp;
    const int half = std::max(max_hp / 2, 1);
    // Health lost per flame: 100 health has a half of 50, and five flames give a step of 10. The
    // inner limits avoid a division by zero, and the outer one keeps the step at 1 or more because
    // update_fire divides by it.
    fire_step_hp = std::max(half / std::max(static_cast<int>(fire_points.size()), 1), 1);
    start_position_ = position();
    current_scroll_speed = base_scroll_speed;
    body_damage_area->body_entered.connect(this, &BossLevel3::on_body_entered);
    body_damage_area->body_exited.connect(this, &BossLevel3::on_body_exited);
    // update_bob overwrites the positions of the flames and the gunner, so their places are stored
    // here as the base for each offset.
    fire_rest_.clear();
    for (engine::AnimatedSprite2D* fire : fire_points) {
        fire->set_visible(false);
        fire_rest_.push_back(fire->position());
    }
    snarvel_rest_ = snarvel_animator->position();
    set_contacts(false);
    truck_animator->play("phase_1");
    snarvel_animator->play("idle");
    truck_animator->set_flash_color(hurt_blink_color);
    // The player is made once and stays null without a clip, hence the null checks where it is
    // used.
    if (pressing_sound && !pressing_player_) {
        pressing_player_ = create_child<engine::AudioStreamPlayer>("PressingAudio");
        pressing_player_->set_bus("SFX");
        pressing_player_->set_stream(pressing_sound);
    }
}

void BossLevel3::_physics_process(double delta_sec) {
    // The lower limit brings the timer to exactly 0.0, which the equality tests on it rely on.
    inside_timer_ = std::max(inside_timer_ - delta_sec, 0.0);
    // body_entered comes once per entry, so a hero who stays inside is hurt again from here each
    // time the delay runs out.
    if (active && inside_timer_ == 0.0 && player_inside_) body_damage(player_.get());
    // A ram sets x itself and would be pulled back to the anchor on each step; a dead truck stays
    // where it is.
    if (active && !is_ramming && !is_dead) pin_to_anchor();
    update_bob();
    update_dust(delta_sec);
}

// While dust is already on, this changes the direction alone and keeps the rhythm, which
// ram_attack uses at the turn.
void BossLevel3::start_dust(bool flip_h) {
    dust_flip_ = flip_h;
    if (dust_on_) return;
    dust_on_ = true;
    dust_countdown_ = 0;
    // A step of zero time with an expired countdown gives the first puff at once.
    update_dust(0);
}

void BossLevel3::stop_dust() { dust_on_ = false; }

void BossLevel3::update_dust(double delta_sec) {
    if (!dust_on_ || ram_dust_scene.empty() || !dust_spawn_point) return;
    dust_countdown_ -= delta_sec;
    if (dust_countdown_ > 0) return;
    // The overshoot is carried over: at an interval of 0.1 a countdown of -0.03 restarts at 0.07.
    // After a step longer than the interval it restarts at 0, so there is one puff per step and no
    // backlog.
    dust_countdown_ = std::max(dust_countdown_ + ram_dust_interval, 0.0);
    if (auto* pools = PoolManager::instance()) {
        if (pools->spawn_dust(dust_spawn_point->global_position(), dust_flip_)) ++dust_puffs;
    }
}

void BossLevel3::stop_ram_sound() {
    if (pressing_player_) pressing_player_->stop();
}

// The change is deferred, so code right after the call still sees the old contact state.
void BossLevel3::set_contacts(bool on) {
    call_deferred([this, on] {
        hurt_box->set_monitorable(on);
        body_damage_area->set_monitoring_and_monitorable(on, on);
    });
}

void BossLevel3::pin_to_anchor() {
    set_position({static_cast<float>(arena_left_x), position().y});
    // The stored start follows the anchor, so a changed arena_left_x takes effect in both places.
    start_position_.x = static_cast<float>(arena_left_x);
}

// Leaves the boss inactive and invulnerable; start_battle lifts both. Being inactive also keeps
// _physics_process from pinning the truck while the tween drives it.
engine::Task BossLevel3::play_intro(engine::Vec2 landing_position, float spawn_offset_x) {
    active = false;
    invulnerable = true;
    set_visible(true);
    set_contacts(false);
    truck_animator->play(phase == Phase::PHASE_2 ? "phase_2" : "phase_1");
    const engine::Vec2 from = landing_position + engine::Vec2{spawn_offset_x, 0};
    set_position(from);
    auto tween = create_tween();
    tween->tween_method<engine::Vec2>([this](const engine::Vec2& at) { set_position(at); }, from, landing_position,
                                      INTRO_DRIVE_SEC, this);
    co_await engine::wait(tween->finished);
    // The final x is arena_left_x whatever the landing position said; the y of the landing stays.
    pin_to_anchor();
    snarvel_animator->play("idle");
}

void BossLevel3::start_battle() {
    active = true;
    invulnerable = false;
    set_contacts(true);
    // The speed at this moment becomes the base for the later increases, so ground_scroll_speed
    // must be set before the battle starts.
    battle_base_scroll_speed_ = ground_scroll_speed;
    attack_delay_reduction_ = ram_forward_bonus_ = ram_return_bonus_ = scroll_percent_ = 0;
    enraged_75_ = enraged_phase_2_ = false;
    apply_scroll_speed();
    // With a streak of 0 the remembered ram does not count: whichever attack comes first,
    // record_phase_1_attack makes the streak 1.
    last_attack_ = Phase1Attack::RAM;
    attack_streak_ = 0;
    run_task(run_attack_loop());
}

void BossLevel3::on_body_entered(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    player_ = body;
    player_inside_ = true;
    // An entry during the delay does no damage yet; _physics_process delivers it when the timer
    // ends.
    if (inside_timer_ == 0.0) body_damage(body);
}

// The timer keeps running after an exit, so stepping out and back in does not shorten the delay.
void BossLevel3::on_body_exited(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    player_ = nullptr;
    player_inside_ = false;
}

void BossLevel3::body_damage(engine::Node2D* target) {
    if (is_dead || !target) return;
    inside_timer_ = body_damage_delay;
    // The push is always to the right, away from the truck's anchor at the left of the arena.
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(target)) hero->take_damage(damage, {1, 0}, knockback, SOURCE);
}

// The direction and the force of the hit are not used. Crossing a threshold starts its task from
// here, while the attack loop goes on by itself.
void BossLevel3::take_damage(int amount, engine::Vec2, double) {
    if (invulnerable || is_dead) return;
    play_sound(hurt_sound);
    truck_animator->set_flash_color(hurt_blink_color);
    auto tween = create_tween();
    tween->tween_method<float>([this](const float& value) { truck_animator->set_flash(value); }, 1.0f, 0.0f,
                               hurt_blink_duration, this);
    // In fast_test the amount is replaced by a tenth of the full health, rounded up: 45 health
    // loses 5 per hit.
    const int taken = fast_test ? std::max(static_cast<int>(std::ceil(max_hp * 0.1)), 1) : amount;
    current_hp = std::max(current_hp - taken, 0);
    update_fire();
    // The threshold is rounded up, so 45 health gives 34. One heavy hit can pass this and the half
    // mark together; the increases of this stage are then added before the transition starts.
    if (phase == Phase::PHASE_1 && !enraged_75_ && current_hp <= std::max(static_cast<int>(std::ceil(max_hp * 0.75)), 1)) {
        apply_75_enrage();
    }
    // A phase-1 hit never kills: from above half to 0 it starts the transition.
    if (phase == Phase::PHASE_1 && current_hp <= std::max(max_hp / 2, 1)) {
        run_task(switch_to_phase_2());
    } else if (current_hp <= 0) {
        run_task(die());
    }
}

// Adds to the shared bonuses instead of setting them, so the second-phase increases come on top.
void BossLevel3::apply_75_enrage() {
    enraged_75_ = true;
    attack_delay_reduction_ += phase1_75_hp_attack_delay_reduction;
    ram_forward_bonus_ += phase1_75_hp_ram_forward_acceleration_bonus;
    ram_return_bonus_ += phase1_75_hp_ram_return_acceleration_bonus;
    scroll_percent_ += phase1_75_hp_scroll_speed_percent_increase;
    apply_scroll_speed();
}

void BossLevel3::apply_phase_2_enrage() {
    if (enraged_phase_2_) return;
    enraged_phase_2_ = true;
    attack_delay_reduction_ += phase2_ready_attack_delay_reduction;
    scroll_percent_ += phase2_ready_scroll_speed_percent_increase;
    apply_scroll_speed();
}

// Increases add up and apply to the battle's base speed: 20 and then 30 percent on 100 give 150,
// not 156.
void BossLevel3::apply_scroll_speed() {
    const double multiplier = 1.0 + scroll_percent_ / 100.0;
    set_scroll_speed(battle_base_scroll_speed_ * multiplier);
    scroll_enrage_multiplier_changed.emit(static_cast<float>(multiplier));
}

// Speed changes during the fight and the coast-down go through here, so the road, the listeners
// and the objects lying on it keep one speed. The lists hold weak references, and an object
// already freed gives null and is passed over.
void BossLevel3::set_scroll_speed(double value) {
    current_scroll_speed = value;
    ground_scroll_speed = value;
    scroll_speed_changed.emit(static_cast<float>(value));
    for (const auto& bomb : spawned_bombs_) {
        if (BossLevel3Bomb* live = bomb.get()) live->set_scroll_speed(value);
    }
    for (const auto& piece : spawned_door_pieces_) {
        if (BossLevel3DoorPiece* live = piece.get()) live->set_scroll_speed(value);
    }
    // While the boss lives, a speed of zero does not freeze the truck.
    if (is_dead && !frozen_ && value <= 0) freeze_truck();
}

double BossLevel3::effective_attack_delay() const {
    return std::max(attack_delay - attack_delay_reduction_, min_attack_delay);
}

// An even random choice until one attack has come twice in a row; the third is then forced to be
// the other one.
BossLevel3::Phase1Attack BossLevel3::choose_phase_1_attack() {
    if (attack_streak_ >= 2) return last_attack_ == Phase1Attack::RAM ? Phase1Attack::BULLET : Phase1Attack::RAM;
    return rng_.randf() < 0.5 ? Phase1Attack::RAM : Phase1Attack::BULLET;
}

void BossLevel3::record_phase_1_attack(Phase1Attack attack) {
    if (attack == last_attack_) {
        ++attack_streak_;
    } else {
        last_attack_ = attack;
        attack_streak_ = 1;
    }
}

// Phase 1 counts the loss from full health, phase 2 the loss from half. With 100 health and a step
// of 10, both 75 in phase 1 and 25 in phase 2 give 25 / 10 = 2 flames. Flames are only added here;
// reset_fires puts them out.
void BossLevel3::update_fire() {
    if (fire_points.empty()) return;
    const int half = std::max(max_hp / 2, 1);
    int counted = 0;
    if (phase == Phase::PHASE_1) {
        counted = std::min(max_hp - current_hp, half);
    } else if (phase == Phase::PHASE_2) {
        counted = std::clamp(half - current_hp, 0, half);
    } else {
        return;
    }
    const int wanted = std::clamp(counted / fire_step_hp, 0, static_cast<int>(fire_points.size()));
    while (shown_fire_count < wanted) {
        engine::AnimatedSprite2D* fire = fire_points[shown_fire_count++];
        fire->set_visible(true);
        fire->play("default");
    }
}

void BossLevel3::reset_fires() {
    for (engine::AnimatedSprite2D* fire : fire_points) {
        fire->stop();
        fire->set_visible(false);
    }
    // The count must go back too, or phase 2 would skip the flames already shown in phase 1.
    shown_fire_count = 0;
}

void BossLevel3::freeze_truck() {
    // die, coast_down and set_scroll_speed can all arrive here; the first call does the work and
    // later ones return.
    if (frozen_) return;
    const auto& frames = truck_animator->sprite_frames();
    if (frames) {
        if (const auto* animation = frames->get_animation(truck_animator->animation())) {
            truck_animator->stop();
            // Holds the last frame of whatever animation is current.
            truck_animator->set_frame_and_progress(static_cast<int>(animation->frames.size()) - 1, 0.0);
        }
    }
    frozen_ = true;
    // Bobbing stopped at death, possibly in mid-offset, so the flames are put back to rest.
    for (size_t i = 0; i < fire_points.size() && i < fire_rest_.size(); ++i) fire_points[i]->set_position(fire_rest_[i]);
}

void BossLevel3::update_bob() {
    if (is_dead || frozen_) return;
    static constexpr float STEPS[] = {0, -1, 0, 1};
    // The truck's frame drives the bob, which keeps the parts in step with it: with 2 bob pixels,
    // frames 0 to 3 give 0, -2, 0 and 2. The offset is added to the rest position, not the current
    // one, so nothing drifts.
    const engine::Vec2 offset{0, STEPS[truck_animator->frame() % 4] * static_cast<float>(snarvel_bob_pixels)};
    if (snarvel_animator->visible()) snarvel_animator->set_position(snarvel_rest_ + offset);
    for (size_t i = 0; i < fire_points.size() && i < fire_rest_.size(); ++i) fire_points[i]->set_position(fire_rest_[i] + offset);
}

engine::Task BossLevel3::wait_attack_cooldown() {
    while (true) {
        while (is_transitioning_phase_2) co_await pausable_step(get_tree());
        // The delay is read when a pause begins, so an enrage during the pause shortens the next
        // one. A transition that both starts and ends inside the pause adds nothing.
        co_await pausable_wait(effective_attack_delay());
        // A transition under way when the pause ends costs a full new pause.
        if (!is_transitioning_phase_2) co_return;
    }
}

engine::Task BossLevel3::run_attack_loop() {
    while (active && !is_dead) {
        co_await wait_attack_cooldown();
        // The boss may have died during the cooldown, so the state is checked again before an
        // attack. The phase is also read after the wait.
        if (!active || is_dead) co_return;
        if (phase == Phase::PHASE_1) {
            const Phase1Attack attack = choose_phase_1_attack();
            if (attack == Phase1Attack::RAM) {
                co_await ram_attack();
            } else {
                co_await shoot_bullet();
            }
            // Recorded once the attack is over, for the streak rule in choose_phase_1_attack.
            record_phase_1_attack(attack);
        } else {
            co_await shoot_bomb();
        }
    }
}

// Aims at the right edge of the view less a margin: a view from 0 to 320 with a margin of 40 gives
// 280. The lower limit keeps the target 4 pixels beyond the anchor, so a ram still goes forward in
// a narrow view. Without a camera director a fixed offset is used.
double BossLevel3::ram_target_x() const {
    engine::Camera2D* camera = engine::Camera2D::current_for(this);
    const auto* director = camera ? dynamic_cast<const engine::CameraDirector2D*>(camera->get_parent()) : nullptr;
    if (!director) return arena_left_x + ram_offset;
    const engine::Rect2 view = director->view_rect();
    return std::max(static_cast<double>(view.position.x + view.size.x) - ram_right_margin, arena_left_x + 4.0);
}

engine::Task BossLevel3::ram_move(double from_x, double to_x, double acceleration, double fallback_sec, bool ease_in) {
    const double distance = std::abs(to_x - from_x);
    const double direction = to_x >= from_x ? 1.0 : -1.0;
    const bool accelerated = acceleration > 0 && distance > 0;
    // From distance = acceleration * t * t / 2: 200 pixels at 400 take 1 s, with 50 pixels covered
    // after half of it. Without acceleration or distance the fallback time applies.
    const double duration = accelerated ? std::sqrt(2.0 * distance / acceleration) : fallback_sec;
    double elapsed = 0;
    while (elapsed < duration) {
        co_await pausable_step(get_tree());
        elapsed = std::min(elapsed + step_sec(), duration);
        double travelled;
        if (accelerated) {
            travelled = 0.5 * acceleration * elapsed * elapsed;
        } else {
            const double t = duration > 0 ? elapsed / duration : 1.0;
            // At half time the ease-in curve has covered a quarter of the way and the other three
            // quarters. ease_in matters in this branch alone.
            travelled = distance * (ease_in ? t * t : 1.0 - (1.0 - t) * (1.0 - t));
        }
        set_position({static_cast<float>(from_x + direction * std::min(travelled, distance)), position().y});
    }
    // Sets the exact end, also when the duration is zero and the loop did not run.
    set_position({static_cast<float>(to_x), position().y});
}

engine::Task BossLevel3::ram_attack() {
    pin_to_anchor();
    // Stops _physics_process from pinning the truck until the return is complete.
    is_ramming = true;
    if (pressing_player_) pressing_player_->play();
    start_dust(ram_dust_flip_h_forward);
    // The truck stands at the anchor during this wind-up, with its animation at a changed rate.
    if (ram_animation_speed_duration > 0) {
        truck_animator->set_speed_scale(ram_animation_speed_scale);
        co_await pausable_wait(ram_animation_speed_duration);
        truck_animator->set_speed_scale(1.0);
    }
    const double anchor_x = arena_left_x;
    // Taken after the wind-up, so the ram uses the view as it is when the truck sets off.
    const double target_x = ram_target_x();
    co_await ram_move(position().x, target_x, ram_forward_acceleration + ram_forward_bonus_, ram_time, true);
    start_dust(ram_dust_flip_h_return);
    stop_ram_sound();
    co_await ram_move(position().x, anchor_x, ram_return_acceleration + ram_return_bonus_, ram_return_time, false);
    stop_dust();
    is_ramming = false;
    pin_to_anchor();
}

engine::Task BossLevel3::shoot_bullet() {
    snarvel_animator->play("shoot");
    play_sound(snarvel_shoot_sound);
    // The sound and the animation start before the bullet, which leaves at the end of the wind-up.
    co_await pausable_wait(SHOT_WINDUP_SEC);
    if (!bullet_scene.empty() && bullet_spawn_point) spawn_in_container(bullet_scene, bullet_spawn_point->global_position());
    co_await pausable_wait(SHOT_RECOVER_SEC);
    if (!is_dead && phase == Phase::PHASE_1) snarvel_animator->play("idle");
}

// Returns null, and drops the new node, without a container or when the scene is not a Node2D. The
// pointer is taken before ownership moves to the container, and the position is set after that,
// since a global position depends on the parent.
engine::Node2D* BossLevel3::spawn_in_container(const std::string& scene, engine::Vec2 global_at) {
    engine::Node* container = SpawnHelper::get_container();
    auto made = engine::SceneRegistry::instance().instantiate(scene);
    auto* placed = dynamic_cast<engine::Node2D*>(made.get());
    if (!container || !placed) return nullptr;
    container->add_child_node(std::move(made));
    placed->set_global_position(global_at);
    return placed;
}

void BossLevel3::throw_bomb() {
    engine::Node* container = SpawnHelper::get_container();
    auto made = engine::SceneRegistry::instance().instantiate(bomb_scene);
    auto* bomb = dynamic_cast<BossLevel3Bomb*>(made.get());
    if (!container || !bomb) return;
    // The boss and the speed are set before the bomb joins the tree, so they are in place when its
    // entry callbacks run.
    bomb->boss = this;
    bomb->scroll_speed = current_scroll_speed;
    container->add_child_node(std::move(made));
    bomb->set_global_position(bomb_spawn_point->global_position());
    bomb->enable_falling();
    const Player* hero = ServiceLocator::player_instance();
    if (hero) {
        // Aims at the hero's x on the floor line and passes the horizontal velocity only, so a
        // jump does not alter the throw.
        bomb->throw_to_target({hero->global_position().x, bomb_target_floor_y}, {hero->velocity.x, 0}, bomb_target_floor_y);
    } else {
        bomb->throw_to_target({100, bomb_target_floor_y}, {}, bomb_target_floor_y);
    }
    // Remembered so that set_scroll_speed can pass later speed changes on to it.
    spawned_bombs_.emplace_back(bomb);
}

engine::Task BossLevel3::shoot_bomb() {
    // The gunner is hidden once the phase change is complete; bombs then come without a wind-up,
    // and the recovery alone follows.
    if (snarvel_animator->visible()) {
        snarvel_animator->play("shoot");
        co_await pausable_wait(SHOT_WINDUP_SEC);
    }
    if (!bomb_scene.empty() && bomb_spawn_point) throw_bomb();
    co_await pausable_wait(SHOT_RECOVER_SEC);
}

// The phase stays PHASE_1 until the explosions are over. Meanwhile the flag holds back new attacks
// in wait_attack_cooldown and turns away a second call.
engine::Task BossLevel3::switch_to_phase_2() {
    if (phase != Phase::PHASE_1 || is_transitioning_phase_2) co_return;
    is_transitioning_phase_2 = true;
    invulnerable = true;
    snarvel_animator->play("broken");
    co_await play_blow_circle(phase2_transition_duration, phase2_transition_blow_delay);
    phase = Phase::PHASE_2;
    truck_animator->play("phase_2");
    snarvel_animator->set_visible(false);
    burst_door();
    // Comes after the phase change, so the next hit lights flames by the phase 2 count from the
    // first one on.
    reset_fires();
    apply_phase_2_enrage();
    invulnerable = false;
    is_transitioning_phase_2 = false;
}

void BossLevel3::burst_door() {
    if (door_piece_scene.empty() || door_textures.empty()) return;
    for (size_t kind = 0; kind < door_textures.size(); ++kind) {
        const engine::Texture& texture = door_textures[kind];
        if (!texture.is_valid()) continue;
        // A kind without an entry in the counts gets one piece, and a negative count gives none.
        const int count = kind < door_texture_spawn_counts.size() ? std::max(door_texture_spawn_counts[kind], 0) : 1;
        // The start points are used in turn, so with two of them the third kind starts at the
        // first again. Without any, the gunner's place serves.
        const engine::Node2D* marker = door_spawn_points.empty() ? nullptr : door_spawn_points[kind % door_spawn_points.size()];
        const engine::Vec2 from = marker ? marker->global_position() : snarvel_animator->global_position();
        for (int piece = 0; piece < count; ++piece) launch_door_piece(texture, from - engine::Vec2{0, door_spawn_lift});
    }
}

void BossLevel3::launch_door_piece(const engine::Texture& texture, engine::Vec2 global_at) {
    auto* piece = dynamic_cast<BossLevel3DoorPiece*>(spawn_in_container(door_piece_scene, global_at));
    if (!piece) return;
    // The hero is kept out of its collisions by its layers: it meets the road only.
    if (piece->sprite) piece->sprite->set_texture(texture);
    if (piece->collision_shape) {
        const engine::Vec2i size = texture.size();
        // Each kind has its own texture size, so the collision rectangle is made to match it.
        piece->collision_shape->set_shape(engine::Shape2D::rectangle({static_cast<float>(size.x), static_cast<float>(size.y)}));
    }
    const double horizontal = rng_.randf_range(-door_spawn_spread, door_spawn_spread);
    // The upward speed varies by a tenth either way: 200 becomes 180 to 220.
    const double up = door_burst_up_speed * rng_.randf_range(0.9, 1.1);
    piece->set_scroll_speed(current_scroll_speed);
    // The burst comes after this function has finished setting up the piece.
    piece->call_deferred([piece, horizontal, up] { piece->launch_burst(horizontal, up); });
    spawned_door_pieces_.emplace_back(piece);
}

engine::Task BossLevel3::die() {
    // These flags are set before the first wait, so the attack loop ends at its next check and
    // further hits are ignored.
    is_dead = true;
    active = false;
    invulnerable = true;
    phase = Phase::DEAD;
    set_contacts(false);
    stop_ram_sound();
    stop_dust();
    // Death may interrupt the wind-up of a ram, which leaves a changed animation rate.
    truck_animator->set_speed_scale(1.0);
    truck_animator->play("dead");
    death_started.emit();
    // Runs beside the explosions, so the truck slows down while they go off.
    run_task(coast_down());
    co_await play_blow_circle(death_explosion_duration, death_explosion_blow_delay);
    co_await pausable_wait(death_post_explosion_wait);
    while (current_scroll_speed > 0) co_await pausable_step(get_tree());
    freeze_truck();
    // Comes last: the explosions, the extra wait and the coast-down are all over by now.
    boss_dead.emit();
}

engine::Task BossLevel3::coast_down() {
    const double from = current_scroll_speed;
    double elapsed = 0;
    while (current_scroll_speed > 0) {
        co_await pausable_step(get_tree());
        elapsed += step_sec();
        const double t = final_stop_time > 0 ? std::min(elapsed / final_stop_time, 1.0) : 1.0;
        // Falls in a straight line: from 120 with a stop time of 2 s, half a second leaves 90. The
        // end is set to exactly 0, which ends this loop and the wait in die. A stop time of zero
        // or less stops the road on the first step.
        set_scroll_speed(t >= 1.0 ? 0.0 : from * (1.0 - t));
    }
    // Needed when the road already stood still, since the loop then never called set_scroll_speed.
    freeze_truck();
}

// Counts the delays, not the explosions' own length: a duration of 1.0 with a delay of 0.3 gives
// blows at 0, 0.3, 0.6 and 0.9 and ends at 1.2. With no points or no duration it returns without a
// sound.
engine::Task BossLevel3::play_blow_circle(double duration, double blow_delay) {
    if (blow_points.empty() || duration <= 0) co_return;
    AudioManager* audio = blow_loop_sound ? AudioManager::instance() : nullptr;
    if (audio) audio->play_loop_audio(blow_loop_sound);
    double elapsed = 0;
    size_t index = 0;
    while (elapsed < duration) {
        ++blows_played;
        if (!blow_prefab.empty()) spawn_in_container(blow_prefab, blow_points[index]->global_position());
        index = (index + 1) % blow_points.size();
        // Without a delay elapsed would never grow, so there is a single blow.
        if (blow_delay <= 0) break;
        co_await pausable_wait(blow_delay);
        elapsed += blow_delay;
    }
    stop_blow_loop();
}

void BossLevel3::stop_blow_loop() {
    AudioManager* audio = AudioManager::instance();
    // stop_loop_audio takes no clip, so the check keeps it from cutting off a different loop.
    if (audio && blow_loop_sound && audio->is_loop_audio_playing(blow_loop_sound)) audio->stop_loop_audio();
}

// A level unloaded in the middle of an explosion circle leaves no loop behind.
void BossLevel3::_exit_tree() {
    stop_blow_loop();
    engine::CharacterBody2D::_exit_tree();
}

}  // namespace game
