#include "game/entities/enemy/bat/bat.h"

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/enemy/bat/states/bat_attack_state.h"
#include "game/entities/enemy/bat/states/bat_dead_state.h"
#include "game/entities/enemy/bat/states/bat_fly_away_state.h"
#include "game/entities/enemy/bat/states/bat_idle_state.h"
#include "game/entities/enemy/bat/states/bat_retreat_state.h"
#include "game/entities/player/player.h"
#include "engine/audio/audio_library.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/audio_manager.h"
#include "game/global/player_damage_target.h"

namespace game {

namespace {
// Solids are on layer 1, the hero's body on layer 2.
constexpr uint32_t SOLID_LAYER = 1u;
constexpr uint32_t HERO_LAYER = 1u << 1;
constexpr uint32_t ENEMY_LAYER = 1u << 2;
}  // namespace

Bat::Bat() : Enemy("Bat") {
    set_collision_layer(ENEMY_LAYER);
    set_collision_mask(SOLID_LAYER);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({10, 8}));
    sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    detection_area = create_child<engine::Area2D>("DetectionArea");
    detection_area->set_collision_layer(ENEMY_LAYER);
    detection_area->set_collision_mask(HERO_LAYER);
    detection_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({12, 10}));
    screen_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    screen_notifier->set_rect({-7, -6, 14, 12});
    wall_check_ray = create_child<engine::RayCast2D>("WallCheckRay");
    wall_check_ray->target_position = {0, -8};
    wall_check_ray->collision_mask = SOLID_LAYER;
    hurt_sound = engine::AudioLibrary::get().load("audio/sfx/enemy_hit");
    dead_sound = engine::AudioLibrary::get().load("audio/sfx/bat_dead");

    state_machine = create_child<BaseStateMachine>();
    idle_state = state_machine->create_child<BatIdleState>();
    attack_state = state_machine->create_child<BatAttackState>();
    retreat_state = state_machine->create_child<BatRetreatState>();
    fly_away_state = state_machine->create_child<BatFlyAwayState>();
    dead_state = state_machine->create_child<BatDeadState>();
    initial_state = idle_state;
}

Bat::~Bat() = default;

void Bat::body_damage(engine::Node2D* target) {
    if (!target) return;
    inside_timer = CONTACT_COOLDOWN_SEC;
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(target)) {
        hero->take_damage(damage, global_position().direction_to(target->global_position()), knockback,
                          telemetry_name());
    }
    state_machine->change_state(fly_away_state);
}

void Bat::dead(engine::Vec2 knockback_direction) {
    if (is_dead) return;
    report_kill();
    if (dead_sound) {
        if (auto* audio = AudioManager::instance()) audio->play_audio(dead_sound);
    }
    state_machine->change_state(dead_state, engine::Variant(knockback_direction));
}

void Bat::face_player() {
    const Player* hero = player.get();
    if (!hero) return;
    flip_dir = hero->global_position().x < global_position().x ? -1 : 1;
    sprite->set_scale({static_cast<float>(flip_dir), sprite->scale().y});
}

bool Bat::hero_on_land() const {
    const Player* hero = player.get();
    return hero && !hero->is_dead && !hero->is_in_water;
}

void Bat::move_per_step(float speed, engine::Vec2 direction, double delta_sec) {
    velocity = direction * speed * static_cast<float>(delta_sec);
    move_and_slide();
}

}  // namespace game
