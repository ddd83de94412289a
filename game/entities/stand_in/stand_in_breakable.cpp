/*
 * Takes counted hits until its health runs out, then plays a break animation and frees itself. The
 * constructor builds the shape and sprite, _ready copies health into the working _health and sets
 * the tags, and take_damage does the rest; once _broken is set, it ignores further hits.
 */
#include "game/entities/stand_in/stand_in_breakable.h"

#include <algorithm>

#include "engine/core/tween.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

namespace {
constexpr double BLINK_SEC = 0.12;
}  // namespace

StandInBreakable::StandInBreakable(bool is_defence_block)
    : engine::StaticBody2D(is_defence_block ? "DefenceBlock" : "Breakable"), defence_block(is_defence_block) {
    set_scene_file_path(is_defence_block ? DEFENCE_BLOCK_SCENE_PATH : CRATE_SCENE_PATH);
    set_collision_layer(COLLISION_LAYER);
    set_collision_mask(0);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({16, 16}));
    _sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    _sprite->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    if (is_defence_block) health = 4;
}

StandInBreakable::~StandInBreakable() = default;

void StandInBreakable::_ready() {
    // At least 1, so even a health of 0 needs a damaging hit to break. Later changes to health do
    // not reach _health.
    _health = std::max(health, 1);
    ObjectTag::set(this, GameNames::TAG_DESTRUCTIBLE_ROOT, this);
    if (defence_block) set_meta(GameNames::TAG_DEFENCE_BLOCK, true);
    _sprite->play(defence_block ? "defence_block" : "crate");
}

void StandInBreakable::take_damage(int damage, bool can_break_defence_block, engine::Vec2) {
    if (_broken || (defence_block && !can_break_defence_block)) return;
    ++_counted_hits;
    // Negative damage is raised to 0, so it cannot heal, yet the hit is still counted and blinks.
    _health = std::max(_health - std::max(damage, 0), 0);
    _sprite->set_flash(1.0f);
    // Ends the previous blink so that two tweens do not write the flash value together.
    if (_blink) _blink->kill();
    _blink = create_tween();
    _blink->tween_property<float>(
        _sprite, [this] { return _sprite->flash(); }, [this](const float& f) { _sprite->set_flash(f); }, 0.0f, BLINK_SEC);
    if (_health > 0) return;
    // Broken: no longer solid, gone once the break animation ends.
    _broken = true;
    set_collision_layer(0);
    _sprite->play(defence_block ? "defence_block_break" : "crate_break");
    _sprite->animation_finished.connect(this, [this] { queue_free(); }, engine::CONNECT_ONE_SHOT);
}

}  // namespace game
