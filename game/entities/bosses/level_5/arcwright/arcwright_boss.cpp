/*
 * Drives a boss through an intro, two battle stages and death with coroutines that share
 * current_stage, is_dead and the record of the hero's touch. The intro tasks come before
 * start_battle, which launches run_stage_1: walks along the wire with an attack after each, behind
 * a shield. on_generators_down drops the shield and leads through enter_stage_2 to run_stage_2, a
 * circuit of hops over road and wire. Damage enters through take_damage, and at zero health die
 * sets is_dead, which the stage loops test after their waits. The arena's marker nodes may be null
 * and are tested before use.
 */
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_big_spark.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_lightning.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_sound.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_thunderbolt.h"
#include "game/entities/bosses/level_5/arcwright/states/arcwright_attack_state.h"
#include "game/entities/bosses/level_5/arcwright/states/arcwright_dead_state.h"
#include "game/entities/bosses/level_5/arcwright/states/arcwright_idle_state.h"
#include "game/entities/bosses/level_5/arcwright/states/arcwright_walk_state.h"
#include "game/entities/player/player.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {

// The body stands on its feet: the wire line and the road are where his boots are.
constexpr engine::Rect2 HURT_ZONE{-6, -24, 12, 24};
constexpr engine::Vec2 SPRITE_CENTRE{0, -12};
constexpr engine::Vec2 BATTERY_OFFSET{-5, -14};

}  // namespace

ArcwrightBoss::ArcwrightBoss() : engine::CharacterBody2D("ArcwrightBoss") {
    set_scene_file_path(SCENE_PATH);
    // Seen by nothing; the death fall goes through the floor and off the screen.
    set_collision_layer(0);
    set_collision_mask(0);
    big_spark_scene = ArcwrightBigSpark::SCENE_PATH;
    thunderbolt_scene = ArcwrightThunderbolt::SCENE_PATH;
    build_scene();
    build_states();
}

ArcwrightBoss::~ArcwrightBoss() = default;

void ArcwrightBoss::build_scene() {
    // The zone is given by its corner and the shape by its centre: (-6, -24) plus half of (12, 24)
    // is (0, -12), the same point as SPRITE_CENTRE.
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(HURT_ZONE.size))
        ->set_position(HURT_ZONE.position + HURT_ZONE.size / 2);
    animator = create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    animator->set_position(SPRITE_CENTRE);
    animator->set_autoplay("idle");
    shield_sprite = create_child<engine::AnimatedSprite2D>("ShieldSprite");
    shield_sprite->set_sprite_frames(engine::Assets::sprite_frames(SHIELD_SHEET));
    shield_sprite->set_position(SPRITE_CENTRE);
    shield_sprite->set_z_index(1);
    // Seen by the hero's shots on the enemies' layer; it looks for the hero's hit area.
    hurt_area = create_child<engine::Area2D>("HurtArea");
    hurt_area->set_collision_layer(ENEMY_LAYER);
    hurt_area->set_collision_mask(HERO_LAYER);
    hurt_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(HURT_ZONE.size))
        ->set_position(HURT_ZONE.position + HURT_ZONE.size / 2);
    visible_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleNotifier");
    visible_notifier->set_rect(HURT_ZONE);
    battery_point = create_child<engine::Node2D>("BatteryPoint");
    battery_point->set_position(BATTERY_OFFSET);
}

void ArcwrightBoss::build_states() {
    state_machine = create_child<BaseStateMachine>("StateMachine");
    // The tree takes ownership of each state; the members only keep the pointers that add_child
    // returns.
    auto add = [this](auto state) { return state_machine->add_child(std::move(state)); };
    idle_state = add(std::make_unique<ArcwrightIdleState>());
    walk_state = add(std::make_unique<ArcwrightWalkState>());
    dead_state = add(std::make_unique<ArcwrightDeadState>());
    big_spark_state = add(std::make_unique<ArcwrightAttackState>(Attack::BIG_SPARK));
    thunderbolt_state = add(std::make_unique<ArcwrightAttackState>(Attack::THUNDERBOLT));
}

void ArcwrightBoss::_ready() {
    add_to_group(GROUP_BOSS);
    // root is set before the first change_state at the end, so the state entered there can already
    // use it.
    state_machine->root = this;
    current_hp = max_hp;
    // Leads whoever touches the hurt area to this boss, just as the hero's areas are resolved to
    // his root below.
    ObjectTag::set(hurt_area, GameNames::TAG_ENEMY_ROOT, this);
    hurt_area->area_entered.connect(this, [this](engine::Area2D* area) {
        auto* hero = ObjectTag::get_as<engine::Node2D>(area, GameNames::TAG_PLAYER_ROOT);
        if (!hero) return;
        follow_hero(hero);
        contact_.enter(hero);
        // A touch hurts at once if no delay is running; otherwise _physics_process strikes when
        // hit_due reports it.
        if (contact_.timer() == 0.0) contact_hit();
    });
    hurt_area->area_exited.connect(this, [this](engine::Area2D* area) {
        if (ObjectTag::get(area, GameNames::TAG_PLAYER_ROOT)) contact_.leave();
    });
    shield_sprite->set_visible(false);
    shield_sprite->animation_finished.connect(this, [this] {
        shield_flashing_ = false;
        shield_sprite->set_visible(false);
    });
    follow_hero(ServiceLocator::player_instance());
    // The hero may be spawned later than the boss or anew, so the reference is renewed on each
    // spawn.
    if (auto* events = EventBus::instance()) {
        events->on_player_spawned.connect(this, [this](Player* hero) { follow_hero(hero); });
    }
    // The dead body falls until it is out of view and is freed there; a living boss may leave the
    // view and stays.
    visible_notifier->screen_exited.connect(this, [this] {
        if (is_dead) queue_free();
    });
    if (left_point) set_global_position(pole(true));
    set_visible(false);
    state_machine->change_state(idle_state);
}

void ArcwrightBoss::_exit_tree() {
    // The lightning's loop is played by the audio manager, not by this node, so it would go on if
    // the boss left the tree during that attack.
    if (auto* audio = AudioManager::instance()) audio->stop_loop_audio();
}

void ArcwrightBoss::follow_hero(engine::Node2D* hero) {
    // A null hero does not clear the one already known.
    if (hero) hero_ = hero;
}

// In stage 1 this runs the state machine and then puts the boss back on the wire, so the states
// need only move him along x. In stage 2 the hop tweens set his position, and only the touch
// damage is handled here.
void ArcwrightBoss::_physics_process(double delta_sec) {
    if (is_dead) {
        // Speed builds up even while a last hop is finishing, so the fall starts with what was
        // gained meanwhile.
        velocity.y += static_cast<float>(gravity * delta_sec);
        // A hop under way finishes its arc first; the fall continues from its landing.
        if (!hopping_) move_and_slide();
        return;
    }
    contact_.tick(delta_sec);
    if (contact_.hit_due()) contact_hit();
    if (current_stage == Stage::STAGE_1 && battle_started_) {
        state_machine->physics_process(delta_sec);
        set_global_position({global_position().x, wire_y_at(global_position().x)});
    }
}

void ArcwrightBoss::contact_hit() {
    // Touches are recorded before the battle too, but they hurt only between start_battle and
    // death.
    if (is_dead || !battle_started_ || !contact_.hero()) return;
    contact_.hit(global_position(), damage, knockback, SOURCE);
}

engine::Vec2 ArcwrightBoss::pole(bool left) const {
    engine::Node2D* marker = left ? left_point : right_point;
    // A missing marker gives the boss's own position, a target he has already reached.
    return marker ? marker->global_position() : global_position();
}

// Interpolates the wire's height between the poles. With poles at (100, 80) and (300, 100), x =
// 150 gives t = 0.25 and y = 85; an x beyond a pole gets that pole's height.
float ArcwrightBoss::wire_y_at(float x) const {
    if (!has_poles()) return global_position().y;
    const engine::Vec2 left = left_point->global_position();
    const engine::Vec2 right = right_point->global_position();
    // Poles almost above each other would make the division below meaningless or divide by zero.
    if (std::abs(right.x - left.x) < 0.5f) return left.y;
    const float t = std::clamp((x - left.x) / (right.x - left.x), 0.0f, 1.0f);
    return left.y + (right.y - left.y) * t;
}

// The side chosen here is used again by both intro tasks and by start_battle.
void ArcwrightBoss::set_appear_side(bool on_left) {
    appear_left_ = on_left;
    engine::Node2D* marker = on_left ? left_point : right_point;
    if (marker) set_global_position({marker->global_position().x, wire_y_at(marker->global_position().x)});
}

engine::Task ArcwrightBoss::play_intro_to_floor() {
    engine::Node2D* marker = appear_left_ ? floor_point : floor_point_right;
    const engine::Vec2 landing = marker ? marker->global_position() : global_position();
    // The offset is written for the left side and mirrored for the right: (-40, -60) becomes (40,
    // -60).
    const engine::Vec2 offset{appear_left_ ? floor_spawn_offset.x : -floor_spawn_offset.x, floor_spawn_offset.y};
    set_global_position(landing + offset);
    if (engine::Node2D* hero = hero_.get()) set_facing(hero->global_position().x > landing.x ? 1 : -1);
    set_visible(true);
    co_await intro_arc(landing, floor_jump_height, floor_jump_time);
    // The hero may have moved during the jump, so the facing is worked out again.
    if (engine::Node2D* hero = hero_.get()) set_facing(hero->global_position().x > global_position().x ? 1 : -1);
}

engine::Task ArcwrightBoss::jump_to_wire() {
    engine::Vec2 end = global_position();
    if (engine::Node2D* marker = appear_left_ ? left_point : right_point) {
        end = {marker->global_position().x, wire_y_at(marker->global_position().x)};
    }
    set_facing(appear_left_ ? 1 : -1);
    co_await intro_arc(end, wire_jump_height, wire_jump_time);
}

// Moves in a straight line from start to end and adds a sine as height: nothing at both ends, the
// full height at p = 0.5. hopping_ stays set for the whole flight, so that a boss killed in the
// air is not also moved by gravity in _physics_process.
engine::Task ArcwrightBoss::arc(engine::Vec2 end, double height, double time) {
    const engine::Vec2 start = global_position();
    animator->play("jump");
    hopping_ = true;
    auto tween = create_tween();
    tween->tween_method<float>(
        [this, start, end, height](const float& p) {
            const float lift = static_cast<float>(std::sin(M_PI * p) * height);
            set_global_position(start + (end - start) * p - engine::Vec2{0, lift});
        },
        0.0f, 1.0f, time, this);
    co_await engine::wait(tween->finished);
    set_global_position(end);
    hopping_ = false;
}

engine::Task ArcwrightBoss::intro_arc(engine::Vec2 end, double height, double time) {
    co_await arc(end, height, time);
    animator->play("landing");
    co_await engine::wait(animator->animation_finished);
    animator->play("idle");
}

// Ends with a fixed pause, not with the end of the landing animation as intro_arc does. A hop
// straight up or down keeps the old facing.
engine::Task ArcwrightBoss::hop(engine::Vec2 end, double height, double time) {
    if (std::abs(end.x - global_position().x) > 0.01f) set_facing(end.x > global_position().x ? 1 : -1);
    co_await arc(end, height, time);
    animator->play("landing");
    co_await pausable_wait(stage2_landing_pause);
}

void ArcwrightBoss::start_battle() {
    // A second call would start another run_stage_1 beside the first.
    if (battle_started_) return;
    battle_started_ = true;
    invulnerable = false;
    shielded = true;
    // Place, visibility and facing are all set here, so the battle can also start without the
    // intro jumps.
    if (engine::Node2D* marker = appear_left_ ? left_point : right_point) {
        set_global_position({marker->global_position().x, wire_y_at(marker->global_position().x)});
    }
    set_visible(true);
    set_facing(appear_left_ ? 1 : -1);
    set_stage(Stage::STAGE_1);
}

void ArcwrightBoss::set_stage(Stage stage) {
    current_stage = stage;
    // Stage 2 is not started here: on_generators_down sets it directly and runs its transition
    // first.
    if (stage == Stage::STAGE_1) run_task(run_stage_1());
}

// Each round walks for attack_interval, stands still, carries out one attack and waits for it to
// report its end. The stage is tested again after the walk so that no attack begins once the boss
// is dead or stage 2 has come.
engine::Task ArcwrightBoss::run_stage_1() {
    const auto running = [this] { return !is_dead && current_stage == Stage::STAGE_1; };
    bool go_right = true;
    while (running()) {
        // pole takes true for the left side, hence the negation: going right asks for pole(false).
        if (has_poles()) walk_target_x = pole(!go_right).x;
        state_machine->change_state(walk_state);
        co_await pausable_wait(attack_interval);
        if (!running()) co_return;
        // The direction turns only on arrival; a walk cut short by an attack goes on to the same
        // pole in the next round.
        if (std::abs(global_position().x - walk_target_x) <= walk_arrive_distance) go_right = !go_right;
        state_machine->change_state(idle_state);
        BaseState* attack = choose_attack() == Attack::BIG_SPARK ? big_spark_state : thunderbolt_state;
        bool done = false;
        // Connected before the state is entered, so an attack that ends while being entered still
        // sets done. Waiting for the signal alone would miss that and never return.
        const engine::ConnectionId id = attack->change_state_done.connect(this, [&done] { done = true; });
        state_machine->change_state(attack);
        while (!done) co_await engine::wait(attack->change_state_done);
        // The handler refers to the local done, so it must be gone before this round's scope ends.
        attack->change_state_done.disconnect(id);
    }
}

// Draws evenly, but breaks up runs: after two big sparks, a third draw of the same is swapped for
// a thunderbolt, and the count starts again at 1.
ArcwrightBoss::Attack ArcwrightBoss::choose_attack() {
    Attack choice = get_tree()->rng().randf() < 0.5 ? Attack::BIG_SPARK : Attack::THUNDERBOLT;
    if (choice == last_attack_ && last_attack_count_ >= 2) {
        choice = choice == Attack::BIG_SPARK ? Attack::THUNDERBOLT : Attack::BIG_SPARK;
    }
    if (choice == last_attack_) {
        ++last_attack_count_;
    } else {
        last_attack_ = choice;
        last_attack_count_ = 1;
    }
    return choice;
}

// The shield drops at any time, but the transition runs once and only out of stage 1. Changing
// current_stage before the task starts keeps stage 1 from beginning another attack and stops the
// state machine's updates in _physics_process.
void ArcwrightBoss::on_generators_down() {
    shielded = false;
    shield_flashing_ = false;
    if (current_stage != Stage::STAGE_1 || entering_stage_2_) return;
    entering_stage_2_ = true;
    current_stage = Stage::STAGE_2;
    run_task(enter_stage_2());
}

engine::Task ArcwrightBoss::enter_stage_2() {
    velocity = {};
    animator->play("idle");
    double counted = 0.0;
    // Time is counted in whole on-off pairs, so the blinking can run over: with a blink of 0.1 s
    // and a limit of 0.5 s, three pairs take 0.6 s. The boss can already be hurt meanwhile, since
    // shielded is off.
    while (counted < stage2_shield_down_time && !is_dead) {
        shield_sprite->set_visible(true);
        shield_sprite->play("default");
        co_await pausable_wait(SHIELD_BLINK_SEC);
        shield_sprite->set_visible(false);
        co_await pausable_wait(SHIELD_BLINK_SEC);
        counted += 2 * SHIELD_BLINK_SEC;
    }
    shield_sprite->set_visible(false);
    if (!is_dead) run_task(run_stage_2());
}

// One lap goes right along the road in low hops, up to the right pole, left along the wire and
// down to the road below the left pole. Death is tested after each part because a hop under way is
// left to land. Without both poles and the road marker no lap starts.
engine::Task ArcwrightBoss::run_stage_2() {
    if (!has_poles() || !road_point) co_return;
    const float road_y = road_point->global_position().y;
    co_await hop({global_position().x, road_y}, stage2_entry_height, stage2_entry_time);
    while (!is_dead) {
        co_await low_hops(pole(false).x, road_y, false);
        if (is_dead) co_return;
        co_await hop(pole(false), stage2_high_height, stage2_high_time);
        if (is_dead) co_return;
        co_await low_hops(pole(true).x, pole(false).y, true);
        if (is_dead) co_return;
        co_await hop({pole(true).x, road_y}, stage2_drop_height, stage2_drop_time);
    }
}

// Hops towards x_end and shortens the last hop to land on it: from 100 to 250 with a hop distance
// of 60, he lands at 160, 220 and 250. If he is already there, it returns without a hop.
engine::Task ArcwrightBoss::low_hops(float x_end, float y_line, bool on_wire) {
    const float d = x_end > global_position().x ? 1.0f : x_end < global_position().x ? -1.0f : 0.0f;
    if (d == 0) co_return;
    bool lightning_done = false;
    const float centre_x = road_point ? road_point->global_position().x : 0.0f;
    while (!is_dead) {
        const float x = global_position().x;
        // The tolerance of 1 keeps a rounding remainder from causing one more tiny hop.
        if ((d > 0 && x >= x_end - 1) || (d < 0 && x <= x_end + 1)) co_return;
        const float step = x + d * static_cast<float>(stage2_hop_distance);
        const float next = d > 0 ? std::min(step, x_end) : std::max(step, x_end);
        co_await hop({next, y_line}, stage2_low_height, stage2_low_time);
        if (is_dead) co_return;
        // On the wire each landing sends up a spark. On the road the first landing near the centre
        // sets off the lightning; lightning_done is local, so the next lap can do it again.
        if (on_wire) {
            spawn_big_spark();
        } else if (!lightning_done &&
                   std::abs(global_position().x - centre_x) <= CENTRE_REACH_HOPS * stage2_hop_distance) {
            lightning_done = true;
            co_await centre_lightning_attack();
            if (is_dead) co_return;
        }
    }
}

engine::Task ArcwrightBoss::centre_lightning_attack() {
    animator->play("attack");
    spawn_center_lightning(stage2_lightning_lifetime);
    AudioManager* audio = AudioManager::instance();
    if (audio && !center_lightning_loop_sound.empty()) {
        audio->play_loop_audio(engine::AudioLibrary::get().load(center_lightning_loop_sound));
    }
    double stood = 0.0;
    engine::SceneTree* tree = get_tree();
    // Counting physics steps lets death end the stand early, which one long wait would not.
    while (stood < stage2_lightning_lifetime && !is_dead && tree) {
        co_await engine::next_physics_frame();
        // After a wait the boss may be out of the tree; _exit_tree has then stopped the loop sound
        // already.
        if (!is_inside_tree()) co_return;
        stood += tree->physics_step_sec();
    }
    // The manager is fetched again because it may have gone during the waits.
    if ((audio = AudioManager::instance())) audio->stop_loop_audio();
    if (!is_dead) animator->play("idle");
}

// The shield is tested before invulnerable, so a shielded hit flashes even when the boss could not
// be hurt anyway. Direction and knockback are ignored: hits do not push him.
void ArcwrightBoss::take_damage(int amount, engine::Vec2, double) {
    if (is_dead) return;
    if (shielded) {
        shield_flash();
        return;
    }
    if (invulnerable) return;
    // An amount of zero or less counts as water_damage, so it neither heals nor passes without
    // effect.
    current_hp -= amount > 0 ? amount : water_damage;
    auto tween = create_tween();
    tween->tween_method<float>([this](const float& value) { set_shader_intensity(value); }, 1.0f, 0.0f, HIT_FLASH_SEC, this);
    play_arcwright_sound(take_damage_sound);
    if (current_hp <= 0) die();
}

void ArcwrightBoss::shield_flash() {
    // A flash under way is not restarted, so rapid hits give one sound per flash; the end of the
    // animation clears the flag.
    if (!shield_sprite || shield_flashing_) return;
    shield_flashing_ = true;
    shield_sprite->set_visible(true);
    shield_sprite->play("default");
    play_arcwright_sound(shield_sound);
}

// is_dead is set first, so listeners of boss_dead, the dead state and the running tasks all find
// him dead. Ending the contact keeps a hero who still touches him from being hurt again.
void ArcwrightBoss::die() {
    is_dead = true;
    invulnerable = true;
    contact_.leave();
    // Nothing finds the body any more: the hurt area and the fall's collisions are cleared.
    call_deferred([this] {
        hurt_area->set_monitoring_and_monitorable(false, false);
        set_collision_layer(0);
        set_collision_mask(0);
    });
    if (auto* audio = AudioManager::instance()) audio->stop_loop_audio();
    // The strip hangs under another parent and would outlast the boss's death, so it is removed by
    // hand if it still exists.
    if (ArcwrightLightning* strip = centre_lightning_.get()) strip->queue_free();
    play_arcwright_sound(dead_sound);
    boss_dead.emit();
    state_machine->change_state(dead_state);
}

void ArcwrightBoss::set_facing(int dir) {
    if (dir == 0) return;
    facing = dir > 0 ? 1 : -1;
    animator->set_flip_h(facing < 0);
}

void ArcwrightBoss::play_electrick_sound() const { play_arcwright_sound(electrick_sound); }

void ArcwrightBoss::set_shader_intensity(float value) { animator->set_flash(value); }

engine::Vec2 ArcwrightBoss::battery_position() const {
    if (!battery_point) return global_position();
    const engine::Vec2 offset = battery_point->position();
    // Flipping the sprite does not move the child node, so x is mirrored here: -5 facing right
    // becomes 5 facing left.
    return global_position() + engine::Vec2{offset.x * static_cast<float>(facing), offset.y};
}

// Shots are placed beside the boss, not under him, so they neither move with him nor vanish when
// he is freed.
engine::Node* ArcwrightBoss::spawn_parent() const {
    if (engine::Node* container = SpawnHelper::get_container()) return container;
    return get_parent();
}

// The item is configured before it joins the tree, so its _ready already sees the settings, and
// placed afterwards, when its parent is known. An empty path, another class or no parent gives
// null, and the unique_ptr then frees the unused node. The returned pointer does not own the item;
// the tree does.
template <class Kind>
Kind* ArcwrightBoss::launch(const std::string& scene, engine::Vec2 at, const std::function<void(Kind&)>& configure) {
    if (scene.empty()) return nullptr;
    std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(scene);
    auto* item = dynamic_cast<Kind*>(made.get());
    engine::Node* parent = spawn_parent();
    if (!item || !parent) return nullptr;
    configure(*item);
    parent->add_child_node(std::move(made));
    item->set_global_position(at);
    play_arcwright_sound(spark_sound);
    return item;
}

ArcwrightLightning::Shock ArcwrightBoss::lightning_shock(double lifetime) const {
    // The values are matched by position, so their order must follow the fields of Shock.
    return {lifetime, lightning_width, static_cast<double>(lightning_damage), lightning_knockback, lightning_damage_cooldown,
            lightning_damage_delay};
}

void ArcwrightBoss::spawn_big_spark() {
    launch<ArcwrightBigSpark>(big_spark_scene, battery_position(), [this](ArcwrightBigSpark& spark) {
        spark.damage = big_spark_damage;
        spark.knockback = big_spark_knockback;
        spark.rise_speed = big_spark_rise_speed;
        spark.rise_time = big_spark_rise_time;
        spark.fall_acceleration = big_spark_fall_acceleration;
        spark.fall_max_speed = big_spark_fall_max_speed;
        // Without a road marker the spark keeps its own default ground line.
        if (road_point) spark.ground_y = road_point->global_position().y;
    });
}

void ArcwrightBoss::spawn_thunderbolt() {
    launch<ArcwrightThunderbolt>(thunderbolt_scene, global_position(), [this](ArcwrightThunderbolt& bolt) {
        bolt.fall_speed = thunderbolt_fall_speed;
        bolt.lightning = lightning_shock(lightning_lifetime);
        bolt.lightning_y_offset = lightning_y_offset;
        // Handed on even when empty, whereas spawn_center_lightning puts in the default path
        // itself.
        bolt.lightning_scene = lightning_scene;
        if (road_point) {
            bolt.ground_y = road_point->global_position().y;
            bolt.lightning_center_x = road_point->global_position().x;
        }
    });
}

void ArcwrightBoss::spawn_center_lightning(double lifetime) {
    if (!road_point) return;
    const std::string scene = lightning_scene.empty() ? ArcwrightLightning::SCENE_PATH : lightning_scene;
    const engine::Vec2 at = road_point->global_position() + engine::Vec2{0, static_cast<float>(lightning_y_offset)};
    // Kept so that die can remove the strip and center_lightning can return it.
    centre_lightning_ = launch<ArcwrightLightning>(
        scene, at, [this, lifetime](ArcwrightLightning& strip) { strip.configure(lightning_shock(lifetime)); });
}

ArcwrightLightning* ArcwrightBoss::center_lightning() const { return centre_lightning_.get(); }

engine::Task ArcwrightBoss::pausable_wait(double seconds) { return engine::wait_seconds(seconds, false); }

}  // namespace game
