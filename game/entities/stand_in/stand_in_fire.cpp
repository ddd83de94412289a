/*
 * Holds a strength that douse() lowers and _process restores after regrow_delay, with the sprite
 * scaled to match. A douse switches processing on and full strength switches it off again.
 * Reaching 0 sets _out, after which both methods return early and the node is freed when its
 * animation ends.
 */
#include "game/entities/stand_in/stand_in_fire.h"

#include <algorithm>

#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/stand_in/stand_in_breakable.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

namespace {
// The smallest drawn size of a fire that still burns.
constexpr float MIN_SCALE = 0.25f;
}  // namespace

StandInFire::StandInFire() : engine::Area2D("Fire") {
    set_scene_file_path(SCENE_PATH);
    set_collision_layer(COLLISION_LAYER);
    set_collision_mask(0);
    set_monitoring(false);
    // Centred 7 above the origin, the 14 high shape has its bottom edge on it.
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({12, 14}))->set_position({0, -7});
    _sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    _sprite->set_sprite_frames(engine::Assets::sprite_frames(StandInBreakable::SPRITE_SHEET));
    _sprite->set_offset({0, -7});
}

void StandInFire::_ready() {
    _strength = std::max(health, 1.0);
    ObjectTag::set(this, GameNames::TAG_FIRE_ROOT, this);
    _sprite->play("fire");
    set_process(false);
}

void StandInFire::douse(double amount) {
    if (_out) return;
    ++_douses;
    // A negative amount stands for douse_per_hit: by default 20 - 4 = 16.
    _strength = std::max(_strength - (amount < 0 ? douse_per_hit : amount), 0.0);
    _quiet_left = regrow_delay;
    if (_strength <= 0) {
        _out = true;
        set_collision_layer(0);
        _sprite->play("fire_out");
        _sprite->animation_finished.connect(this, [this] { queue_free(); }, engine::CONNECT_ONE_SHOT);
        return;
    }
    _apply_size();
    set_process(true);
}

void StandInFire::_process(double delta_sec) {
    if (_out) return;
    if (_quiet_left > 0) {
        _quiet_left -= delta_sec;
        return;
    }
    _strength = std::min(_strength + regrow_per_second * delta_sec, std::max(health, 1.0));
    _apply_size();
    // With health below 1 the cap is 1, which also passes this test.
    if (_strength >= health) set_process(false);
}

void StandInFire::_apply_size() {
    const auto ratio = static_cast<float>(_strength / std::max(health, 1.0));
    // Strength 16 of 20 gives 0.25 + 0.75 * 0.8 = 0.85. Only the sprite shrinks, not the collision
    // shape.
    const float size = MIN_SCALE + (1.0f - MIN_SCALE) * ratio;
    _sprite->set_scale({size, size});
}

}  // namespace game
