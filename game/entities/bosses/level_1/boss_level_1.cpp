#include "game/entities/bosses/level_1/boss_level_1.h"

#include <array>
#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/io/translation_server.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/ui/label.h"
#include "game/entities/bosses/boss_zone.h"
#include "game/entities/bosses/level_1/boss_1_ball.h"
#include "game/entities/bosses/level_1/states/boss_1_attack_ride_state.h"
#include "game/entities/bosses/level_1/states/boss_1_blow_off_state.h"
#include "game/entities/bosses/level_1/states/boss_1_dead_state.h"
#include "game/entities/bosses/level_1/states/boss_1_flame_strike_state.h"
#include "game/entities/bosses/level_1/states/boss_1_machinegun_state.h"
#include "game/entities/bosses/level_1/states/boss_1_pose_state.h"
#include "game/entities/bosses/level_1/states/boss_1_ride_to_crane_point_state.h"
#include "game/entities/bosses/level_1/states/boss_1_rocket_strike_state.h"
#include "game/entities/bosses/level_1/states/boss_1_to_crane_state.h"
#include "game/entities/bosses/level_1/states/boss_1_transform_state.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/audio_manager.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {

constexpr const char* EXPLOSION_SHEET = "sprites/bosses/boss_1_explosion";
constexpr double TICK_EPSILON = 1e-9;

// Where the boss's parts are, relative to its feet (the middle of its base on the floor). It
// faces left, toward the hero's side of the arena.
constexpr engine::Vec2 BODY_CENTRE{0, -68};
constexpr engine::Rect2 STAGE_1_ZONE{-44, -64, 88, 64};
constexpr engine::Rect2 SOLID_ZONE{-32, -60, 72, 60};
constexpr engine::Rect2 STAGE_2_HURT_ZONE{-42, -62, 84, 54};
// The riding body leaves room below for a crouching hero.
constexpr engine::Rect2 STAGE_2_BODY_ZONE{-42, -62, 84, 36};
constexpr engine::Rect2 STAGE_3_ZONE{-30, -72, 60, 72};

engine::AnimatedSprite2D* make_sprite(engine::Node* parent, const char* name, const char* sheet, engine::Vec2 at,
                                      const char* animation) {
    auto* sprite = parent->create_child<engine::AnimatedSprite2D>(name);
    sprite->set_sprite_frames(engine::Assets::sprite_frames(sheet));
    sprite->set_position(at);
    sprite->set_autoplay(animation);
    return sprite;
}

engine::Node2D* marker(engine::Node* parent, const char* name, engine::Vec2 at) {
    auto* point = parent->create_child<engine::Node2D>(name);
    point->set_position(at);
    return point;
}

engine::RayCast2D* make_ray(engine::Node* parent, const char* name, engine::Vec2 at) {
    auto* ray = parent->create_child<engine::RayCast2D>(name);
    ray->set_position(at);
    // Turned around: the rides set the reach in the ray's own frame.
    ray->set_rotation(static_cast<float>(M_PI));
    ray->collision_mask = BossLevel1::SOLID_LAYER;
    return ray;
}

// Explosion sprites over the boss, hidden until they play.
std::vector<engine::AnimatedSprite2D*> explosions(engine::Node* parent, const char* prefix,
                                                  std::initializer_list<engine::Vec2> points) {
    std::vector<engine::AnimatedSprite2D*> made;
    int index = 0;
    for (engine::Vec2 at : points) {
        auto* sprite = parent->create_child<engine::AnimatedSprite2D>(fmt::format("{}{}", prefix, ++index));
        sprite->set_sprite_frames(engine::Assets::sprite_frames(EXPLOSION_SHEET));
        sprite->set_position(at);
        sprite->set_z_index(1);
        sprite->set_animation("empty");
        made.push_back(sprite);
    }
    return made;
}

}  // namespace

BossLevel1::BossLevel1() : engine::CharacterBody2D("BossLevel1") {
    set_scene_file_path(SCENE_PATH);
    // The boss itself is seen by nothing; it slides on the floor and stops at the walls.
    set_collision_layer(0);
    set_collision_mask(SOLID_LAYER);
    build_scene();
    build_states();
}

BossLevel1::~BossLevel1() = default;

void BossLevel1::build_scene() {
    auto* shape = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({80, 40}));
    shape->set_position({0, -20});
    wheel_animator = make_sprite(this, "WheelAnimator", "sprites/bosses/boss_1_wheel", {0, -8}, "default");
    wheel_animator->set_visible(false);
    body_animator = make_sprite(this, "BodyAnimator", BossLevel1::SHEET, BODY_CENTRE, "idle");
    machinegun_animator = make_sprite(this, "MachinegunAnimator", "sprites/bosses/boss_1_machinegun", {-48, -20}, "idle");
    flametower_animator = make_sprite(this, "FlametowerAnimator", "sprites/bosses/boss_1_flametower", {-8, -64}, "idle");
    dust_spawn_point = marker(this, "DustSpawnPoint", {36, -2});

    hurt_box_stage_1 = make_boss_zone(this, "HurtBoxStage1", STAGE_1_ZONE, ENEMY_LAYER, 0);
    hurt_box_stage_2 = make_boss_zone(this, "HurtBoxStage2", STAGE_2_HURT_ZONE, ENEMY_LAYER, 0);
    hurt_box_stage_3 = make_boss_zone(this, "HurtBoxStage3", STAGE_3_ZONE, ENEMY_LAYER, 0);
    hurt_bound_stage_1 = make_boss_zone(this, "HurtBoundStage1", STAGE_1_ZONE, 0, HERO_LAYER);
    hurt_bound_stage_2 = make_boss_zone(this, "HurtBoundStage2", STAGE_2_BODY_ZONE, 0, HERO_LAYER);
    hurt_bound_stage_3 = make_boss_zone(this, "HurtBoundStage3", STAGE_3_ZONE, 0, HERO_LAYER);
    solid_body = create_child<engine::StaticBody2D>("BossBound");
    solid_body->set_collision_layer(SOLID_LAYER);
    solid_body->set_collision_mask(0);
    boss_bound_stage_1 = solid_body->create_child<engine::CollisionShape2D>("CollisionShape2D",
                                                                           engine::Shape2D::rectangle(SOLID_ZONE.size));
    boss_bound_stage_1->set_position(SOLID_ZONE.position + SOLID_ZONE.size / 2);
    boss_bound_stage_1->set_disabled(true);

    stage_3_ball = add_child(std::make_unique<Boss1Ball>());
    stage_3_ball->set_process_mode(engine::ProcessMode::DISABLED);
    hurt_sound = engine::AudioLibrary::get().load("audio/player/mekk_laser_dead");

    stage_text = create_child<engine::Label>("StageText");
    stage_text->set_position({-40, -100});
    stage_text->set_visible(false);
    state_text = create_child<engine::Label>("StateText");
    state_text->set_position({-40, -90});
    state_text->set_visible(false);
}

void BossLevel1::build_states() {
    state_machine = create_child<BaseStateMachine>("StateMachine");
    auto add = [this](auto state) { return state_machine->add_child(std::move(state)); };
    idle_state = add(std::make_unique<Boss1PoseState>(Boss1PoseState::Pose::IDLE));
    dialogue_state = add(std::make_unique<Boss1PoseState>(Boss1PoseState::Pose::DIALOGUE));
    ride_state = add(std::make_unique<Boss1PoseState>(Boss1PoseState::Pose::RIDE));
    attack_crane_state = add(std::make_unique<Boss1PoseState>(Boss1PoseState::Pose::ATTACK_CRANE));
    ride_to_idle_state = add(std::make_unique<Boss1TransformState>(Boss1TransformState::Kind::RIDE_TO_IDLE));
    idle_to_ride_state = add(std::make_unique<Boss1TransformState>(Boss1TransformState::Kind::IDLE_TO_RIDE));
    load_missiles_state = add(std::make_unique<Boss1TransformState>(Boss1TransformState::Kind::LOAD_MISSILES));

    auto* rockets = add(std::make_unique<Boss1RocketStrikeState>());
    rockets->rocket_spawn_points = {marker(this, "RocketSpawnPoint1", {-29, -70}), marker(this, "RocketSpawnPoint2", {-23, -70}),
                                    marker(this, "RocketSpawnPoint3", {-17, -70})};
    attack_missiles_state = rockets;
    auto* flames = add(std::make_unique<Boss1FlameStrikeState>());
    flames->flame_ball_spawn_point = marker(this, "FlameBallSpawnPoint", {-19, -71});
    attack_flametower_state = flames;
    auto* gun = add(std::make_unique<Boss1MachinegunState>());
    gun->bullet_spawn_point = marker(this, "BulletSpawnPoint", {-62, -20});
    attack_machinegun_state = gun;

    auto* blow_gun = add(std::make_unique<Boss1BlowOffState>(Boss1BlowOffState::Arm::MACHINEGUN));
    blow_gun->animators = explosions(this, "MachinegunExplosion", {{-52, -22}, {-40, -16}, {-56, -14}});
    blow_gun->hand_spawn_point = marker(this, "MachinegunHandSpawnPoint", {-48, -20});
    blow_machinegun_state = blow_gun;
    auto* blow_tower = add(std::make_unique<Boss1BlowOffState>(Boss1BlowOffState::Arm::FLAMETOWER));
    blow_tower->animators = explosions(this, "FlametowerExplosion", {{-10, -72}, {0, -62}, {-16, -58}});
    blow_tower->hand_spawn_point = marker(this, "FlametowerHandSpawnPoint", {-8, -64});
    blow_flametower_state = blow_tower;

    auto* ride = add(std::make_unique<Boss1AttackRideState>());
    ride->left_raycast = make_ray(this, "LeftRayCast", {-42, -12});
    ride->right_raycast = make_ray(this, "RightRayCast", {42, -12});
    attack_ride_state = ride;
    const auto body_blasts = explosions(this, "BodyExplosion", {{-24, -40}, {10, -20}, {26, -50}, {-6, -56}, {-30, -14}});
    auto* to_crane_point = add(std::make_unique<Boss1RideToCranePointState>());
    to_crane_point->right_raycast = ride->right_raycast;
    to_crane_point->blow_points_animators = body_blasts;
    ride_to_crane_place_state = to_crane_point;
    auto* to_crane = add(std::make_unique<Boss1ToCraneState>());
    to_crane->ball_move_point_1 = marker(this, "BallMovePoint1", {-12, -96});
    to_crane->ball_move_point_2 = marker(this, "BallMovePoint2", {-28, -112});
    to_crane_state = to_crane;
    auto* dead = add(std::make_unique<Boss1DeadState>());
    dead->blow_points_animators = body_blasts;
    dead_state = dead;
}

void BossLevel1::_ready() {
    add_to_group(GROUP_BOSS);
    state_machine->root = this;
    state_machine->change_state(idle_state);
    for (engine::Area2D* box : {hurt_box_stage_1, hurt_box_stage_2, hurt_box_stage_3}) {
        ObjectTag::set(box, GameNames::TAG_ENEMY_ROOT, this);
    }
    for (engine::Area2D* bound : {hurt_bound_stage_1, hurt_bound_stage_2, hurt_bound_stage_3}) {
        bound->body_entered.connect(this, &BossLevel1::on_hurt_bound_entered);
        bound->body_exited.connect(this, &BossLevel1::on_hurt_bound_exited);
    }
    // The ball frees itself once it has flown off after the boss's death.
    stage_3_ball->tree_exiting.connect(this, [this] { stage_3_ball = nullptr; }, engine::CONNECT_ONE_SHOT);
    stage_3_ball->set_visible(false);
    stage_3_ball->is_gravity_active = false;
    stage_3_ball->is_need_move = false;
    stage_3_ball->damage = stage_3_ball_damage;
    stage_3_ball->move_speed = stage_3_ball_move_speed;
    stage_3_ball->move_acceleration = stage_3_ball_move_acceleration;
    if (fast_test) {
        stage_1_hp = 2;
        stage_2_hp = 1;
        stage_3_hp = 1;
    }
}

void BossLevel1::_process(double delta_sec) {
    state_machine->process(delta_sec);
    contact_.tick(delta_sec);
    engine::Area2D* zone = current_hurt_bound();
    if (contact_.hit_due() && zone && zone->overlaps_body(contact_.hero())) body_damage(contact_.hero());
}

void BossLevel1::_physics_process(double delta_sec) { state_machine->physics_process(delta_sec); }

engine::Area2D* BossLevel1::current_hurt_bound() const {
    switch (current_stage) {
        case Stages::STAGE_1: return hurt_bound_stage_1;
        case Stages::STAGE_2: return hurt_bound_stage_2;
        case Stages::STAGE_3: return hurt_bound_stage_3;
        case Stages::NONE: break;
    }
    return nullptr;
}

void BossLevel1::on_hurt_bound_entered(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    contact_.enter(body);
    if (contact_.timer() == 0.0) body_damage(body);
}

void BossLevel1::on_hurt_bound_exited(engine::Node2D* body) {
    if (body && body->is_in_group(GameNames::GROUP_PLAYER)) contact_.leave();
}

void BossLevel1::body_damage(engine::Node2D* target) {
    if (!target) return;
    if (current_stage == Stages::STAGE_2) hit_by_body_in_stage_2 = true;
    contact_.hit(global_position(), damage, knockback, SOURCE);
}

void BossLevel1::switch_off_contacts() {
    call_deferred([this] {
        for (engine::Area2D* box : {hurt_box_stage_1, hurt_box_stage_2, hurt_box_stage_3}) box->set_monitorable(false);
        for (engine::Area2D* bound : {hurt_bound_stage_1, hurt_bound_stage_2, hurt_bound_stage_3}) {
            bound->set_monitoring_and_monitorable(false, false);
        }
        boss_bound_stage_1->set_disabled(true);
    });
}

void BossLevel1::switch_on_contacts(Stages stage) {
    engine::Area2D* box = stage == Stages::STAGE_1 ? hurt_box_stage_1 : stage == Stages::STAGE_2 ? hurt_box_stage_2 : hurt_box_stage_3;
    engine::Area2D* bound = current_hurt_bound();
    call_deferred([this, box, bound, stage] {
        box->set_monitorable(true);
        if (bound) bound->set_monitoring_and_monitorable(true, true);
        if (stage == Stages::STAGE_1) boss_bound_stage_1->set_disabled(false);
    });
}

void BossLevel1::set_stage(Stages stage) { run_task(set_stage_async(stage)); }

engine::Task BossLevel1::set_stage_async(Stages stage) {
    invulnerable = true;
    current_stage = stage;
    switch_off_contacts();
    contact_.leave();
    auto& translations = engine::TranslationServer::instance();
    switch (stage) {
        case Stages::STAGE_1:
            stage_text->set_text(translations.translate("PHASE_1"));
            current_hp = stage_1_hp;
            set_z_index(-3);
            enter(idle_state);
            switch_on_contacts(stage);
            break;
        case Stages::STAGE_2:
            stage_text->set_text(translations.translate("PHASE_2"));
            current_hp = stage_2_hp;
            set_z_index(0);
            for (int i = 0; i < stage_2_rocket_prepare_count; ++i) {
                co_await enter_and_wait(attack_missiles_state);
                // Cleared without leaving, so that the same strike can be entered again.
                state_machine->current_state = nullptr;
            }
            co_await enter_and_wait(idle_to_ride_state);
            enter(attack_ride_state);
            switch_on_contacts(stage);
            break;
        case Stages::STAGE_3:
            stage_text->set_text(translations.translate("PHASE_3"));
            current_hp = stage_3_hp;
            set_z_index(-3);
            co_await enter_and_wait(ride_to_crane_place_state);
            if (stage_3_ball) stage_3_ball->set_process_mode(engine::ProcessMode::INHERIT);
            co_await enter_and_wait(to_crane_state);
            enter(attack_crane_state);
            switch_on_contacts(stage);
            break;
        case Stages::NONE: break;
    }
    co_await pausable_wait(STAGE_SETTLE_SEC);
    invulnerable = false;
    stage_running = true;
    start_stage_loop();
}

BaseState* BossLevel1::enter(BaseState* state, const engine::Variant& params) {
    return state_machine->change_state(state, params);
}

engine::Task BossLevel1::enter_and_wait(BaseState* state, engine::Variant params) {
    // Subscribed before the entry, so that a completion during the entry is not missed.
    bool done = false;
    const engine::ConnectionId id = state->change_state_done.connect(this, [&done] { done = true; });
    if (state_machine->change_state(state, params) && !done) {
        while (!done) co_await engine::wait(state->change_state_done);
    }
    state->change_state_done.disconnect(id);
}

engine::Task BossLevel1::pausable_wait(double seconds) { return engine::wait_seconds(seconds, false); }

void BossLevel1::play_sound(const std::string& path) {
    if (path.empty()) return;
    auto* audio = AudioManager::instance();
    if (audio) audio->play_audio(engine::AudioLibrary::get().load(path));
}

double BossLevel1::my_move_toward(double current, double target, double max_delta) const {
    if (std::abs(target - current) <= max_delta) return target;
    return current + std::copysign(max_delta, target - current);
}

engine::Vec2 BossLevel1::level_point(engine::Vec2 point) const {
    const auto* level = dynamic_cast<const engine::Node2D*>(get_parent());
    return level ? level->to_global(point) : point;
}

void BossLevel1::spawn_rocket(engine::Vec2 global_at, const RocketFlight& flight, Boss1Rocket::Direction direction,
                              double delay) {
    SpawnHelper::spawn_pooled_configured(Boss1Rocket::SCENE_PATH, global_at, [&flight, direction, delay](engine::Node2D* node) {
        auto* rocket = dynamic_cast<Boss1Rocket*>(node);
        if (!rocket) return;
        rocket->movement_speed = flight.start_speed;
        rocket->launch_acceleration = flight.acceleration;
        rocket->launch_max_speed = flight.max_speed;
        rocket->damage = flight.damage;
        rocket->init(direction, delay);
    });
}

void BossLevel1::start_stage_loop() { run_task(run_stage_loop()); }

engine::Task BossLevel1::run_stage_loop() {
    const int64_t id = ++_stage_loop_id;
    while (is_stage_loop_actual(id)) {
        co_await pausable_wait(LOOP_TICK_SEC);
        if (!is_stage_loop_actual(id)) co_return;
        switch (current_stage) {
            case Stages::STAGE_1: co_await stage_1_pass(id); break;
            case Stages::STAGE_2: co_await pausable_wait(STAGE_2_PASS_SEC); break;
            case Stages::STAGE_3: co_await stage_3_pass(id); break;
            case Stages::NONE: co_return;
        }
    }
}

engine::Task BossLevel1::stage_1_pass(int64_t id) {
    enter(idle_state);
    co_await pausable_wait(stage_1_idle_delay);
    if (!is_stage_loop_actual(id)) co_return;
    engine::Dictionary with_pause;
    with_pause[Boss1RocketStrikeState::PARAM_DELAY] = true;
    co_await enter_and_wait(attack_missiles_state, engine::Variant(with_pause));
    if (!is_stage_loop_actual(id)) co_return;
    co_await pausable_wait(LOOP_TICK_SEC);
    if (!is_stage_loop_actual(id)) co_return;
    co_await enter_and_wait(load_missiles_state);
    if (!is_stage_loop_actual(id)) co_return;
    co_await enter_and_wait(attack_flametower_state);
    if (!is_stage_loop_actual(id)) co_return;
    enter(idle_state);
    if (!is_machinegun_active) co_return;
    co_await pausable_wait(stage_1_machinegun_delay);
    if (!is_stage_loop_actual(id)) co_return;
    co_await enter_and_wait(attack_machinegun_state);
}

engine::Task BossLevel1::wind_up_ball() {
    stage_3_ball->start_preparation();
    co_await engine::wait(stage_3_ball->preparation_done);
}

engine::Task BossLevel1::fly_ball(engine::Vec2 target) {
    stage_3_ball->target_position = target;
    stage_3_ball->is_gravity_active = false;
    stage_3_ball->is_need_move = true;
    co_await engine::wait(stage_3_ball->move_done);
}

engine::Task BossLevel1::stage_3_pass(int64_t id) {
    Boss1Ball* ball = stage_3_ball;
    if (!ball) co_return;
    co_await engine::wait(ball->on_collision);
    if (!is_stage_loop_actual(id)) co_return;
    if (!is_ball_bound_set) {
        is_ball_bound_set = true;
        const float left = ball->get_left_raycast_position(room_left_x);
        const float right = ball->get_right_raycast_position(room_right_x);
        const float low = ball->global_position().y;
        const float high = low - BALL_RISE_PX;
        left_down_point = {left, low};
        right_down_point = {right, low};
        left_up_point = {left, high};
        right_up_point = {right, high};
    }
    co_await wind_up_ball();
    if (!is_stage_loop_actual(id)) co_return;
    co_await fly_ball(left_down_point);
    if (!is_stage_loop_actual(id)) co_return;
    co_await pausable_wait(BALL_HOLD_SEC);
    if (!is_stage_loop_actual(id)) co_return;
    co_await fly_ball(left_up_point);
    if (!is_stage_loop_actual(id)) co_return;
    co_await wind_up_ball();
    if (!is_stage_loop_actual(id)) co_return;
    const std::array<engine::Vec2, 3> drops{right_up_point, left_up_point, right_up_point};
    for (size_t i = 0; i < drops.size(); ++i) {
        if (i > 0) {
            co_await wind_up_ball();
            if (!is_stage_loop_actual(id)) co_return;
        }
        co_await fly_ball(drops[i]);
        if (!is_stage_loop_actual(id)) co_return;
        co_await pausable_wait(BALL_HOLD_SEC);
        if (!is_stage_loop_actual(id)) co_return;
        ball->fall();
        if (i + 1 < drops.size()) {
            co_await engine::wait(ball->on_collision);
            if (!is_stage_loop_actual(id)) co_return;
        }
    }
}

void BossLevel1::set_shader_intensity(float value) {
    for (engine::AnimatedSprite2D* sprite : {body_animator, machinegun_animator, flametower_animator}) sprite->set_flash(value);
}

void BossLevel1::take_damage(int amount, engine::Vec2, double) {
    if (invulnerable) return;
    if (hurt_sound) {
        if (auto* audio = AudioManager::instance()) audio->play_audio(hurt_sound);
    }
    current_hp -= amount;
    auto tween = create_tween();
    tween->tween_method<float>([this](const float& value) { set_shader_intensity(value); }, 1.0f, BLINK_END, BLINK_SEC, this);
    run_task(react_to_hit());
}

engine::Task BossLevel1::react_to_hit() {
    switch (current_stage) {
        case Stages::STAGE_1:
            if (is_machinegun_active && current_hp <= stage_1_hp / 2.0) {
                invulnerable = true;
                stage_running = false;
                is_machinegun_active = false;
                co_await enter_and_wait(blow_machinegun_state);
                invulnerable = false;
                stage_running = true;
                start_stage_loop();
            }
            if (current_hp <= 0 && is_flametower_active) {
                invulnerable = true;
                stage_running = false;
                is_flametower_active = false;
                co_await enter_and_wait(blow_flametower_state);
                co_await set_stage_async(Stages::STAGE_2);
            }
            break;
        case Stages::STAGE_2:
            if (current_hp <= 0) {
                stage_running = false;
                co_await set_stage_async(Stages::STAGE_3);
            }
            break;
        case Stages::STAGE_3:
            if (current_hp <= 0) co_await die();
            break;
        case Stages::NONE: break;
    }
}

engine::Task BossLevel1::die() {
    death_started.emit();
    invulnerable = true;
    stage_running = false;
    switch_off_contacts();
    if (stage_3_ball) stage_3_ball->dead();
    co_await enter_and_wait(dead_state);
    if (defeated_) co_return;
    defeated_ = true;
    boss_dead.emit();
}

}  // namespace game
