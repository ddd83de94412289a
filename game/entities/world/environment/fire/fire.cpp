/*
 * Keeps a strength value that dousing lowers and time restores, and shows it as the node's scale.
 * The damage area's signals track whether the hero is inside: entry burns him at once, and
 * _process repeats the burn each time the cooldown has run out. A douse tweens the scale down and
 * restarts the quiet period, after which _process grows the fire by setting the scale directly.
 * Once _out is set, burning, dousing and regrowth all stop, and a last tween shrinks the node
 * before it is freed.
 */
#include "game/entities/world/environment/fire/fire.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/player/player.h"
#include "game/global/achievement_manager.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/service_locator.h"

namespace game {

Fire::Fire(std::string name) : engine::Node2D(std::move(name)) {
    set_scene_file_path(SCENE_PATH);
    sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    damage_area = create_child<engine::Area2D>("DamageArea");
    damage_area->set_collision_layer(TARGET_LAYER);
    damage_area->set_collision_mask(Player::BODY_LAYER);
    damage_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(AREA_SIZE))
        ->set_position({0, -AREA_SIZE.y * 0.5f});
}

// The tween calls set_scale on this node, so it must not outlive it.
Fire::~Fire() { stop_tween(); }

void Fire::_ready() {
    // At least 1, so the ratios below never divide by zero. A health of 0.5 gives a maximum of 1,
    // and the fire grows up to that.
    _max_health = std::max(health, 1.0);
    _strength = std::min(std::max(health, 0.0), _max_health);
    ObjectTag::set(damage_area, GameNames::TAG_FIRE_ROOT, this);
    if (const engine::SpriteAnimation* flame = sprite->sprite_frames() ? sprite->sprite_frames()->get_animation("fire") : nullptr;
        flame && !flame->frames.empty()) {
        // Raises the sprite by half its frame height, which puts the bottom of the flame on the
        // node's origin.
        sprite->set_offset({0, -static_cast<float>(flame->frames.front().texture.size().y) * 0.5f});
        sprite->play("fire");
    }
    // Covers a hero who already exists; the signal below covers one who spawns later or replaces
    // him.
    _player = ServiceLocator::player_instance();
    if (auto* bus = EventBus::instance()) bus->on_player_spawned.connect(this, [this](Player* hero) { _player = hero; });
    damage_area->body_entered.connect(this, &Fire::on_body_entered);
    damage_area->body_exited.connect(this, &Fire::on_body_exited);
    set_process(true);
}

void Fire::_process(double delta_sec) {
    // Clamping gives exactly 0.0, which the equality tests here and in on_body_entered rely on.
    _inside_timer = std::max(_inside_timer - delta_sec, 0.0);
    // Comes before the early return below, because a fire at full strength still has to burn.
    if (_inside_timer == 0.0 && _player_inside && !_out) burn(_player.get());
    if (_out || _strength >= _max_health) return;
    if (_regrow_left > 0.0) {
        _regrow_left = std::max(_regrow_left - delta_sec, 0.0);
        return;
    }
    // With a regrow_delay shorter than shrink_time the douse's tween could still be running and
    // would fight over the scale.
    stop_tween();
    // With the defaults, one douse takes 20 to 16. After 1.5 s of quiet the missing 4 return at 6
    // per second, in about 0.67 s.
    _strength = std::min(_strength + regrow_rate * delta_sec, _max_health);
    const auto ratio = static_cast<float>(_strength / _max_health);
    set_scale({ratio, ratio});
}

void Fire::on_body_entered(engine::Node2D* body) {
    if (_out || !body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    _player_inside = true;
    // Stepping out and back in does not bypass the cooldown; _process burns him once it has run
    // out.
    if (_inside_timer == 0.0) burn(body);
}

void Fire::on_body_exited(engine::Node2D* body) {
    if (body && body->is_in_group(GameNames::GROUP_PLAYER)) _player_inside = false;
}

void Fire::burn(engine::Node2D* target) {
    if (_out || !target) return;
    auto* hurt = dynamic_cast<PlayerDamageTarget*>(target);
    if (!hurt) return;
    // Set only after the target has proved able to take damage, so other targets do not use up the
    // cooldown.
    _inside_timer = damage_cooldown;
    // Points from the fire's base to the target, so the knockback pushes away from the fire.
    const engine::Vec2 direction = (target->global_position() - global_position()).normalized();
    hurt->take_damage(damage, direction, knockback);
}

void Fire::douse(double amount) {
    if (_out) return;
    if (amount < 0.0) amount = douse_per_hit;
    _strength = std::max(_strength - amount, 0.0);
    _regrow_left = regrow_delay;
    const double ratio = _strength / _max_health;
    // With the defaults the limit is a strength of 3. Four douses of 4 leave 4, a ratio of 0.2,
    // and the fifth puts the fire out.
    if (ratio <= extinguish_ratio) {
        go_out();
        return;
    }
    tween_scale(static_cast<float>(ratio));
}

void Fire::go_out() {
    // Set first, so further douses return early and the achievement is notified once per fire.
    _out = true;
    _player_inside = false;
    if (auto* achievements = AchievementManager::instance()) achievements->notify_fire_extinguished();
    // Areas may not change their watching inside the physics step that reported the douse.
    call_deferred([this] {
        damage_area->set_monitoring(false);
        damage_area->set_monitorable(false);
    });
    if (auto* audio = AudioManager::instance()) audio->play_audio(engine::AudioLibrary::get().load(OUT_SOUND));
    tween_scale(OUT_SCALE);
    // tween_scale has just created this tween, so it is not null here; the callback is queued
    // behind the shrinking.
    _scale_tween->tween_callback([this] { queue_free(); }, this);
}

void Fire::tween_scale(float ratio) {
    stop_tween();
    _scale_tween = create_tween();
    _scale_tween->tween_property(static_cast<engine::Node2D*>(this), &engine::Node2D::scale, &engine::Node2D::set_scale, engine::Vec2(ratio, ratio), shrink_time)
        ->set_trans(engine::TransitionType::SINE)
        ->set_ease(engine::EaseType::OUT);
}

void Fire::stop_tween() {
    if (_scale_tween) _scale_tween->kill();
    _scale_tween.reset();
}

}  // namespace game
