/*
 * Holds what the enemies share: building their parts, sleeping off screen, hurting the hero on
 * touch, taking hits, dying and dropping items. _ready() links the signals and starts the state
 * machine last; from then on the frame step runs contact damage, states and the subclass hook, and
 * the physics step does the same for movement. A hit goes from take_damage() through apply_hit()
 * to dead(), which either hands over to a dead state or makes the corpse itself. Flags for the
 * reported kill and the scheduled freeing keep these from happening twice.
 */
#include "game/entities/enemy/enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/assets.h"
#include "engine/platform/os/os.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/player/player.h"
#include "game/entities/state_machine/base_state.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"

namespace game {

Enemy::Enemy(std::string name) : engine::CharacterBody2D(std::move(name)) {}

void Enemy::play_clip(const std::shared_ptr<const engine::AudioStream>& clip) {
    if (!clip) return;
    AudioManager::get().play_audio(clip);
}

// The body collides with solid ground only, so enemies and the hero pass through each other;
// touching him is noticed by the detection area instead. The screen rectangle matches that area,
// centred on the origin.
void Enemy::build_parts(engine::Vec2 body_size, engine::Vec2 area_size, const char* sprite_sheet,
                        const char* death_sound) {
    set_collision_layer(ENEMY_LAYER);
    set_collision_mask(SOLID_LAYER);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(body_size));
    sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(sprite_sheet));
    detection_area = create_child<engine::Area2D>("DetectionArea");
    detection_area->set_collision_layer(ENEMY_LAYER);
    detection_area->set_collision_mask(HERO_LAYER);
    detection_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(area_size));
    screen_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    screen_notifier->set_rect({-area_size.x / 2, -area_size.y / 2, area_size.x, area_size.y});
    hurt_sound = engine::AudioLibrary::get().load(HIT_SOUND);
    dead_sound = engine::AudioLibrary::get().load(death_sound);
}

Enemy::~Enemy() = default;

// The target is relative to the ray's own start: from (5, 0) to (12, 0) gives (7, 0). The ray
// stays disabled because ray_hits() casts it on demand.
engine::RayCast2D* Enemy::add_check_ray(engine::Node2D* parent, const char* name, engine::Vec2 from, engine::Vec2 to) {
    auto* ray = parent->create_child<engine::RayCast2D>(name);
    ray->set_position(from);
    ray->target_position = to - from;
    ray->collision_mask = SOLID_LAYER;
    ray->set_enabled(false);
    return ray;
}

// The forced update gives an answer for the present position and facing. A missing ray counts as
// no hit.
bool Enemy::ray_hits(engine::RayCast2D* ray) {
    if (!ray) return false;
    ray->force_raycast_update();
    return ray->is_colliding();
}

// One wall hit is enough to turn. The floor ray works the other way round, asking for a turn when
// it finds nothing; a null floor ray means that drops are not watched.
bool Enemy::must_turn(std::initializer_list<engine::RayCast2D*> wall_rays, engine::RayCast2D* floor_ray) {
    for (engine::RayCast2D* ray : wall_rays) {
        if (ray_hits(ray)) return true;
    }
    return floor_ray && !ray_hits(floor_ray);
}

void Enemy::_ready() {
    current_health = health;
    add_to_group(GROUP_ENEMY);
    if (detection_area) {
        ObjectTag::set(detection_area, GameNames::TAG_ENEMY_ROOT, this);
        detection_area->body_entered.connect(this, &Enemy::_on_body_entered);
        detection_area->body_exited.connect(this, &Enemy::_on_body_exited);
    }
    // The hero may already exist or may spawn later, so the pointer is taken now and again on each
    // spawn signal.
    player = ServiceLocator::player_instance();
    if (auto* bus = EventBus::instance()) {
        bus->on_player_spawned.connect(this, [this](Player* hero) { player = hero; });
    }
    if (screen_notifier) {
        screen_notifier->screen_entered.connect(this, &Enemy::_on_screen_entered);
        screen_notifier->screen_exited.connect(this, &Enemy::_on_screen_exited);
        // Placed off screen, the enemy does nothing until it first shows.
        screen_notifier->update_on_screen();
        _sleep(!screen_notifier->is_on_screen());
    } else {
        engine::warning("Enemy {} has no on-screen notifier: it never sleeps and neither hurts nor is hit", name());
    }
    // The subclass hook comes before the state machine starts, so whatever it sets up is ready
    // when the first state is entered.
    _enemy_ready();
    if (state_machine) {
        state_machine->root = this;
        state_machine->change_state(initial_state);
    }
}

void Enemy::_exit_tree() {
    // The hero may be freed before the enemy; a contact never outlives the enemy's stay.
    is_player_inside = false;
    _contact_target = nullptr;
}

// A pending sleep is settled first. The frame in which he falls asleep deals no contact damage and
// runs no states, yet the subclass hook is still called.
void Enemy::_process(double delta_sec) {
    bool base_step = true;
    if (_sleep_pending) {
        _sleep_left_sec -= delta_sec;
        if (_sleep_left_sec <= 0.0) {
            _sleep_pending = false;
            if (!is_on_screen()) {
                _sleep(true);
                base_step = false;
            }
        }
    }
    if (base_step) {
        // Clamping at exactly 0 is what lets the cooldown be compared with == here and on entry.
        // While the hero stays inside, he is hurt again each time it runs out.
        inside_timer = std::max(inside_timer - delta_sec, 0.0);
        if (inside_timer == 0.0 && is_player_inside && !is_dead) body_damage(_contact_target.get());
    }
    if (state_machine && !_asleep && _state_machine_runs()) state_machine->process(delta_sec);
    _enemy_process(delta_sec);
}

// A corpse gets its own gravity and move, and then the states and hooks still run, so a subclass
// that moves its body must check is_dead itself.
void Enemy::_physics_process(double delta_sec) {
    if (is_dead) {
        velocity.y += CORPSE_GRAVITY * static_cast<float>(delta_sec);
        move_and_slide();
    }
    _enemy_physics_process_before_states(delta_sec);
    if (state_machine && _state_machine_runs()) state_machine->physics_process(delta_sec);
    _enemy_physics_process(delta_sec);
}

void Enemy::_sleep(bool asleep) {
    _asleep = asleep;
    set_process(!asleep);
    set_physics_process(!asleep);
}

void Enemy::_on_screen_entered() {
    _sleep_pending = false;
    _sleep(false);
}

// A fast enemy stays awake for the delay, so that one thrown or leaping out of view can come back.
// The countdown runs in _process(), which is why sleep must wait until it is over.
void Enemy::_on_screen_exited() {
    if (velocity.length() > MOVING_SPEED) {
        _sleep_pending = true;
        _sleep_left_sec = offscreen_deactivate_delay;
    } else {
        _sleep(true);
    }
}

bool Enemy::is_on_screen() const { return screen_notifier && screen_notifier->is_on_screen(); }

void Enemy::_on_body_entered(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    is_player_inside = true;
    _contact_target = body;
    // Stepping out and in again does not get round the cooldown: with time left on it, the hit
    // waits for _process().
    if (inside_timer == 0.0) body_damage(body);
}

void Enemy::_on_body_exited(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    is_player_inside = false;
    _contact_target = nullptr;
}

void Enemy::body_damage(engine::Node2D* target) {
    if (!target || is_dead || !is_on_screen()) return;
    hit_target(target);
    on_body_damage.emit(target);
}

// The cooldown starts even when the target cannot take damage. The direction runs from the enemy
// to the target, so the knockback pushes away from him.
void Enemy::hit_target(engine::Node2D* target) {
    inside_timer = CONTACT_COOLDOWN_SEC;
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(target)) {
        hero->take_damage(damage, global_position().direction_to(target->global_position()), knockback,
                          telemetry_name());
    }
}

void Enemy::become_corpse(const engine::Variant& knockback_param) {
    spawn_item();
    const engine::Vec2 thrown = knockback_param.as_vec2();
    // A zero throw is replaced by a slight downward speed.
    velocity = thrown == engine::Vec2() ? engine::Vec2(0, 1) : thrown;
    set_z_index(Z_INDEX_DEAD);
    free_after_death();
}

// For deaths led by a dead state. Without a collision mask the corpse meets no ground and falls
// through the level.
void Enemy::become_falling_corpse(const engine::Variant& knockback_param) {
    set_dead(true);
    if (detection_area) detection_area->set_collision_mask(0);
    set_collision_mask(0);
    become_corpse(knockback_param);
}

void Enemy::record_player_hit() { _last_player_damage_msec = static_cast<int64_t>(engine::OS::ticks_msec()); }

void Enemy::take_damage(int amount, engine::Vec2 damage_direction, double knockback_force) {
    if (is_dead || !is_on_screen()) return;
    record_player_hit();
    // Only the sideways part of the hit carries over: a direction x of -1 with force 20 throws him
    // at -20 px/s, while the vertical speed is a fixed one.
    if (apply_hit(amount)) dead({damage_direction.x * static_cast<float>(knockback_force), DEAD_JUMP_VELOCITY});
}

// Returns whether health is used up. With 3 health left a hit of 5 stops at 0 and gives true; a
// hit of 0 plays the sound but does not flash.
bool Enemy::apply_hit(int amount) {
    play_clip(hurt_sound);
    // A negative amount is no hit, never a heal.
    amount = std::max(amount, 0);
    current_health = std::max(current_health - amount, 0);
    if (amount > 0) flash_hit();
    return current_health == 0;
}

void Enemy::set_shader_intensity(float value) {
    if (sprite) sprite->set_flash(value);
}

void Enemy::flash_hit(float to, double seconds) {
    if (!sprite || !is_inside_tree()) return;
    // The older fade is stopped first, or two tweens would write the same intensity in turn.
    if (_flash_tween) _flash_tween->kill();
    set_shader_intensity(1.0f);
    _flash_tween = create_tween();
    _flash_tween->tween_method<float>([this](const float& v) { set_shader_intensity(v); }, 1.0f, to, seconds, this);
}

// Clearing the layers stops further hits and contacts. Passing false only lowers the flag; the
// layers are not given back.
void Enemy::set_dead(bool value) {
    is_dead = value;
    if (!value) return;
    set_collision_layer(0);
    if (detection_area) {
        detection_area->set_collision_layer(0);
        detection_area->set_collision_mask(0);
    }
}

void Enemy::dead(engine::Vec2 knockback_direction) {
    if (is_dead) return;
    // With a dead state, the corpse, the drop and the freeing are that state's business, so this
    // branch returns before the code below. Where the state marks him dead itself, is_dead is
    // still false when it is entered.
    if (state_machine && dead_state) {
        report_kill();
        if (!dead_state_marks_dead) set_dead(true);
        _enemy_dying();
        play_clip(dead_sound);
        state_machine->change_state(dead_state, engine::Variant(knockback_direction));
        return;
    }
    set_dead(true);
    free_detection_area();
    report_kill();
    if (sprite && sprite->sprite_frames() && sprite->sprite_frames()->has_animation("dead")) sprite->play("dead");
    play_clip(dead_sound);
    set_collision_mask(0);
    spawn_item();
    velocity = knockback_direction;
    set_z_index(Z_INDEX_DEAD);
    // A corpse falls even where its kind had switched the physics step off.
    _sleep(false);
    free_after_death();
}

// More than one way of dying ends here; the flag keeps it to a single timer.
void Enemy::free_after_death() {
    if (_free_scheduled) return;
    _free_scheduled = true;
    free_after(DEAD_FREE_DELAY_SEC);
}

void Enemy::free_after(double seconds) {
    if (!is_inside_tree()) return;
    get_tree()->create_timer(seconds, false)->timeout.connect(this, [this] { queue_free(); });
}

// The pointer is cleared at once, as the area itself lives on until its queued freeing. The
// contact is ended by hand, so that no further damage hangs on an exit signal.
void Enemy::free_detection_area() {
    if (detection_area) {
        detection_area->queue_free();
        detection_area = nullptr;
    }
    is_player_inside = false;
    _contact_target = nullptr;
}

void Enemy::report_kill() {
    if (_kill_reported || !counts_as_player_kill) return;
    _kill_reported = true;
    if (auto* bus = EventBus::instance()) bus->on_enemy_killed.emit(telemetry_name());
}

// Each entry is rolled on its own, and one of those that passed is then picked with equal odds. If
// two pass, each has one chance in two; if none does, nothing drops.
void Enemy::spawn_item() {
    if (!item_spawn_on_destruction || items.empty() || !is_inside_tree()) return;
    engine::RandomNumberGenerator& rng = get_tree()->rng();
    std::vector<const ItemSpawn*> passed;
    for (const ItemSpawn& entry : items) {
        if (entry.roll(rng)) passed.push_back(&entry);
    }
    if (passed.empty()) return;
    const ItemSpawn* chosen = passed[static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(passed.size()) - 1))];
    std::unique_ptr<engine::Node> item = engine::SceneRegistry::instance().instantiate(chosen->scene);
    if (!item) {
        engine::warning("Enemy {}: drop scene '{}' is not registered", name(), chosen->scene);
        return;
    }
    add_deferred(std::move(item), global_position());
}

// Adds the node after the current call has finished, so the tree is not changed in the middle of a
// physics signal. `placed` runs last, when the node has its parent and position.
void Enemy::add_deferred(std::unique_ptr<engine::Node> node, engine::Vec2 at,
                         std::function<void(engine::Node2D&)> placed, engine::Node* parent) {
    if (!node || !is_inside_tree()) return;
    engine::Node* container = parent ? parent : SpawnHelper::get_container();
    if (!container) container = get_tree()->root();
    // The shared pointer lets the deferred closure be copied, which a closure holding a unique
    // pointer cannot be. If the container is gone by then, the node is freed along with the
    // closure.
    auto pending = std::make_shared<std::unique_ptr<engine::Node>>(std::move(node));
    engine::WeakRef<engine::Node> target = container;
    container->call_deferred([pending, target, at, placed = std::move(placed)] {
        engine::Node* into = target.get();
        if (!into || !*pending) return;
        // Taken before the move, which leaves `pending` empty.
        engine::Node* added = pending->get();
        into->add_child_node(std::move(*pending));
        if (auto* added2d = dynamic_cast<engine::Node2D*>(added)) {
            added2d->set_global_position(at);
            if (placed) placed(*added2d);
        }
    });
}

bool Enemy::was_recently_damaged_by_player() const {
    // A negative time stands for never having been hit by the player.
    if (_last_player_damage_msec < 0) return false;
    return static_cast<int64_t>(engine::OS::ticks_msec()) - _last_player_damage_msec <= PLAYER_DAMAGE_CREDIT_WINDOW_MS;
}

std::string Enemy::telemetry_name() const {
    if (scene_file_path().empty()) return name();
    return std::string(engine::SceneRegistry::base_name(scene_file_path()));
}

// A direction of 0 counts as right. The x scale is set to 1 or -1 outright, so a wider or narrower
// sprite loses its own x scale here; y is kept.
void Enemy::flip(float direction) {
    const float sign = direction < 0 ? -1.0f : 1.0f;
    if (flip_base) flip_base->set_scale({sign, flip_base->scale().y});
    if (sprite) sprite->set_scale({sign, sprite->scale().y});
}

float Enemy::facing() const { return sprite && sprite->scale().x < 0 ? -1.0f : 1.0f; }

// 0 means there is no hero, and both turning functions then leave the facing alone. A hero at
// exactly the same x counts as right.
float Enemy::side_of_hero() const {
    const Player* hero = player.get();
    if (!hero) return 0.0f;
    return hero->global_position().x < global_position().x ? -1.0f : 1.0f;
}

// Mirrors the whole node with its children, whereas flip_toward_hero() mirrors only the sprite and
// the flip base.
void Enemy::turn_toward_hero() {
    if (const float side = side_of_hero()) set_scale({side, scale().y});
}

void Enemy::flip_toward_hero() {
    if (const float side = side_of_hero()) flip(side);
}

}  // namespace game
