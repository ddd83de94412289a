/*
 * Counts down to a throw each frame, launches the bomb through a deferred add, and restarts the
 * countdown from a timer once the pose is over. can_throw and throw_timer together gate the cycle,
 * and the helmet guard decides which animations are shown and whether a hit reaches the base
 * class.
 */
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber_bomb.h"
#include "game/entities/player/player.h"

namespace game {

SnarvelBomber::SnarvelBomber() : Enemy("SnarvelBomber") {
    build_parts({10, 16}, {14, 16}, SPRITE_SHEET, "audio/sfx/enemy_dead");
    throw_point = create_child<engine::Node2D>("ThrowPoint");
    throw_point->set_position({4, -10});
    helmet.build(*this, {0, -6}, {12, 6});
    throw_sound = engine::AudioLibrary::get().load("audio/sfx/bomb_throw");
}

SnarvelBomber::~SnarvelBomber() = default;

void SnarvelBomber::_enemy_ready() {
    throw_timer = spawn_wait;
    if (sprite) sprite->play("idle_helmet");
}

void SnarvelBomber::_enemy_process(double delta_sec) {
    if (is_dead) return;
    const Player* hero = player.get();
    if (!hero || !is_on_screen()) return;
    throw_timer = std::max(throw_timer - delta_sec, 0.0);
    turn_toward_hero();
    // The exact comparison works because the countdown is clamped to 0.0. A hero out of range
    // leaves it at zero, so the throw comes as soon as he steps within reach.
    if (throw_timer == 0.0 && can_throw &&
        std::abs(hero->global_position().x - global_position().x) <= throw_distance) {
        throw_bomb();
    }
}

void SnarvelBomber::throw_bomb() {
    if (is_dead || !is_inside_tree()) return;
    // The countdown stays at zero during the pose, so this flag alone keeps the next frames from
    // throwing again.
    can_throw = false;
    if (sprite) sprite->play(helmet.is_helmet ? "throw_helmet" : "throw");
    play_clip(throw_sound);
    const Player* hero = player.get();
    std::unique_ptr<engine::Node> bomb = engine::SceneRegistry::instance().instantiate(bomb_scene);
    if (bomb && hero) {
        // Copied now, because the bomb is launched only once it has been placed and the hero may
        // have moved by then.
        const engine::Vec2 target = hero->global_position();
        add_deferred(std::move(bomb), throw_point ? throw_point->global_position() : global_position(),
                     [target](engine::Node2D& placed) {
                         if (auto* thrown = dynamic_cast<SnarvelBomberBomb*>(&placed)) thrown->throw_to_target(target);
                     });
    }
    // Started even if no bomb was made; otherwise can_throw would stay false and the throwing
    // would end.
    get_tree()->create_timer(THROW_POSE_SEC, false)->timeout.connect(this, [this] { _end_throw(); });
}

void SnarvelBomber::_end_throw() {
    // The timer can fire after death, and the corpse's animation must not be replaced.
    if (sprite && !is_dead) sprite->play(helmet.is_helmet ? "idle_helmet" : "idle");
    // The wait starts after the pose, so throws are at least 0.3 + 4.0 = 4.3 s apart.
    throw_timer = throw_time;
    can_throw = true;
}

void SnarvelBomber::take_damage(int amount, engine::Vec2 damage_direction, double knockback_force) {
    // Comes before the helmet rule, so a hit off screen costs neither helmet nor health.
    if (is_dead || !is_on_screen()) return;
    if (helmet.absorb(*this, damage_direction, knockback_force, "idle", nullptr)) return;
    Enemy::take_damage(amount, damage_direction, knockback_force);
}

void SnarvelBomber::dead(engine::Vec2 knockback_direction) {
    helmet.disarm();
    Enemy::dead(knockback_direction);
}

}  // namespace game
