/*
 * Runs a stomp cycle on a timer and the sprite's signals. _enemy_process() counts down and starts
 * the "stomp" animation, on_frame_changed() shakes the camera and drops the stone when the foot
 * lands, and on_animation_finished() restarts the timer. can_stomp_ stays false from the start of
 * the animation to its end, so stomps cannot overlap.
 */
#include "game/entities/enemy/snarvel_heavy/snarvel_heavy.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/snarvel_heavy/heavy_stone.h"
#include "game/entities/enemy/thrown_object.h"
#include "game/entities/player/player.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/player_damage_target.h"

namespace game {

SnarvelHeavy::SnarvelHeavy() : Enemy("SnarvelHeavy") {
    build_parts({18, 22}, {20, 22}, SPRITE_SHEET, "audio/sfx/heavy_dead");
    health = 6;
    stomp_sound = engine::AudioLibrary::get().load("audio/sfx/heavy_stomp");
}

void SnarvelHeavy::_enemy_ready() {
    stomp_timer_ = FIRST_STOMP_SEC;
    if (!sprite) return;
    sprite->frame_changed.connect(this, [this] { on_frame_changed(); });
    sprite->animation_finished.connect(this, [this] { on_animation_finished(); });
    sprite->play("idle");
}

void SnarvelHeavy::_enemy_process(double delta_sec) {
    if (is_dead) return;
    const Player* hero = player.get();
    // Leaving here also holds the timer, so time spent off screen does not shorten the wait.
    if (!hero || !is_on_screen()) return;
    stomp_timer_ = std::max(stomp_timer_ - delta_sec, 0.0);
    turn_toward_hero();
    if (can_stomp_ && stomp_timer_ <= 0.0) stomp();
}

void SnarvelHeavy::stomp() {
    // The timer stays at 0 during the whole animation; without this flag each process call would
    // start the stomp again.
    can_stomp_ = false;
    if (sprite) sprite->play("stomp");
}

void SnarvelHeavy::on_frame_changed() {
    // The signal comes for frames of any animation, so both the name and the frame must match
    // before a stone falls.
    if (is_dead || sprite->animation() != "stomp" || sprite->frame() != STOMP_FRAME) return;
    if (auto* bus = EventBus::instance()) bus->camera_on_shake_start.emit();
    play_clip(stomp_sound);
    drop_stone();
}

void SnarvelHeavy::on_animation_finished() {
    if (sprite->animation() != "stomp") return;
    sprite->play("idle");
    // The cooldown is set when the animation ends, so the time between two stomps is
    // stomp_cooldown plus the length of "stomp".
    stomp_timer_ = stomp_cooldown;
    can_stomp_ = true;
}

void SnarvelHeavy::drop_stone() {
    const Player* hero = player.get();
    if (!hero) return;
    std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(stone_scene);
    auto* stone = dynamic_cast<HeavyStone*>(made.get());
    if (!stone) {
        engine::warning("Snarvel heavy {}: stone scene '{}' is no stone", name(), stone_scene);
        return;
    }
    // Ownership moves to the typed pointer only after the cast has succeeded; on the failed path
    // above, made still owns the node and frees it.
    made.release();
    std::unique_ptr<HeavyStone> owned(stone);
    owned->set_z_index(STONE_Z_INDEX);
    owned->set_freeze(false);
    owned->can_sleep = false;
    // It falls through the level's solid ground onto the hero.
    owned->set_collision_layer(owned->collision_layer() & ~SOLID_LAYER);
    owned->set_collision_mask(owned->collision_mask() & ~SOLID_LAYER);
    owned->contact_monitor = true;
    owned->max_contacts_reported = STONE_MAX_CONTACTS;
    // The contact handler gets a weak reference, so it can tell when the stone is already gone.
    const engine::WeakRef<HeavyStone> ref = stone;
    owned->body_entered.connect(this, [this, ref](engine::Node2D* body) { on_stone_contact(ref, body); });
    // A hero at (100, 50) gets the stone at (95, -170). If it cannot be added, no lifetime timer
    // is started.
    if (!add_thrown_object(std::move(owned), hero->global_position() + STONE_OFFSET)) return;
    get_tree()->create_timer(STONE_LIFE_SEC, false)->timeout.connect(stone, [stone] { stone->queue_free(); });
}

void SnarvelHeavy::on_stone_contact(const engine::WeakRef<HeavyStone>& stone_ref, engine::Node2D* body) {
    HeavyStone* stone = stone_ref.get();
    // The destroyed check keeps a stone that has already broken from hurting the hero again on a
    // further contact.
    if (!stone || !body || !body->is_in_group(GameNames::GROUP_PLAYER) || stone->is_destroyed()) return;
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(body)) {
        // The push points from the stone to the hero, so it follows the side on which he was
        // struck.
        hero->take_damage(stone_damage, stone->global_position().direction_to(body->global_position()), knockback);
    }
    stone->take_damage(STONE_BREAK_DAMAGE);
}

}  // namespace game
