/*
 * Takes shots, turns water hits into charge and bursts when the charge is full. catch_projectile
 * decides whether a shot is spent, add_charge updates charge, bar and shake, and explode sets
 * destroyed_, after which catching, shaking and the bar's timer stop. Shakes swing around rest_x_,
 * which _ready records, so the sprite's resting place must be set before that.
 */
#include "game/entities/bosses/level_5/arcwright/transformator.h"

#include <algorithm>

#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_sound.h"
#include "game/entities/player/weapons/projectile/projectile.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/object_tag.h"

namespace game {

namespace {
constexpr engine::Vec2 BODY_SIZE{16, 18};
constexpr engine::Vec2 INDICATOR_AT{0, -16};
}  // namespace

Transformator::Transformator() : engine::Node2D("Transformator") {
    set_scene_file_path(SCENE_PATH);
    sprite = create_child<engine::AnimatedSprite2D>("Sprite");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    sprite->set_autoplay("idle");
    hit_area = create_child<engine::Area2D>("HitArea");
    hit_area->set_collision_layer(TARGET_LAYER);
    // The area only has to be found by others: with an empty mask and monitoring off it detects
    // nothing itself.
    hit_area->set_collision_mask(0);
    hit_area->set_monitoring(false);
    hit_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(BODY_SIZE));
    indicator = create_child<engine::Node2D>("Indicator");
    indicator->set_position(INDICATOR_AT);
    auto* frame = indicator->create_child<engine::AnimatedSprite2D>("Frame");
    frame->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    frame->set_autoplay("indicator");
    indicator_fill = indicator->create_child<engine::AnimatedSprite2D>("Fill");
    indicator_fill->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    indicator_fill->set_autoplay("fill");
    // Drawn from its left edge so that a narrower scale shortens it toward the left.
    indicator_fill->set_centered(false);
    // -27 / 2 = -13.5 centres a full bar on the indicator's origin.
    indicator_fill->set_position({-DEFAULT_FILL_WIDTH / 2, -1});
}

void Transformator::_ready() {
    // Links the hit area to this node, so that a shot meeting the area can be led to its catcher.
    ObjectTag::set(hit_area, GameNames::TAG_PROJECTILE_CATCHER, this);
    if (sprite) rest_x_ = sprite->position().x;
    if (indicator) indicator->set_visible(false);
    draw_fill();
}

bool Transformator::catch_projectile(Projectile& projectile) {
    // A burst transformer lets shots pass; an unpowered one is still scenery.
    if (destroyed_) return false;
    if (powered_) {
        if (indicator) indicator->set_visible(true);
        // Each hit while powered restarts the delay, so the bar stays up under steady fire.
        indicator_timer_ = indicator_hide_delay;
        if (projectile.weapon_type() == static_cast<int>(Global::WeaponType::WATERCANNON)) {
            add_charge(charge_per_water_hit);
        } else {
            shake();
        }
    }
    // Comes after add_charge, so the shot that causes the burst is spent as well.
    projectile.destroy();
    return true;
}

void Transformator::_process(double delta_sec) {
    if (destroyed_ || indicator_timer_ <= 0) return;
    // Stopping at exactly 0 lets the test below hide the bar once; later frames return early.
    indicator_timer_ = std::max(indicator_timer_ - delta_sec, 0.0);
    if (indicator_timer_ == 0.0 && indicator) indicator->set_visible(false);
}

void Transformator::add_charge(double amount) {
    // With the defaults the 25th hit makes 96 + 4 = 100. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow.
    charge_ = std::clamp(charge_ + amount, 0.0, std::max(max_charge, 0.0));
    draw_fill();
    shake();
    if (charge_ >= max_charge) explode();
}

// A max_charge of 0 or less gives an empty bar instead of a division by zero.
double Transformator::fill_ratio() const { return max_charge > 0 ? charge_ / max_charge : 0.0; }

void Transformator::draw_fill() {
    if (!indicator_fill) return;
    const double ratio = fill_ratio();
    indicator_fill->set_scale({static_cast<float>(ratio), 1});
    indicator_fill->set_visible(ratio > 0);
}

void Transformator::shake() {
    if (destroyed_ || !sprite) return;
    // Ends a shake still running and puts the sprite back to rest, so that two tweens never pull
    // at it together.
    stop_shake();
    shake_tween_ = create_tween();
    for (int i = 0; i < shake_count; ++i) {
        // Even swings go right and odd ones left: 4 swings of 1 px aim at +1, -1, +1, -1 from
        // rest.
        const float x = rest_x_ + static_cast<float>(i % 2 == 0 ? shake_amount : -shake_amount);
        shake_tween_->tween_method<float>([this](const float& at) { sprite->set_position({at, sprite->position().y}); },
                                          sprite->position().x, x, shake_step, this);
    }
    // The way back starts on the side of the last swing: left after an even count, right after an
    // odd one.
    shake_tween_->tween_method<float>([this](const float& at) { sprite->set_position({at, sprite->position().y}); },
                                      rest_x_ + static_cast<float>(shake_count % 2 == 1 ? shake_amount : -shake_amount),
                                      rest_x_, shake_step, this);
}

void Transformator::stop_shake() {
    if (shake_tween_) shake_tween_->kill();
    shake_tween_.reset();
    // A killed tween leaves the sprite wherever it was, so x is put back by hand.
    if (sprite) sprite->set_position({rest_x_, sprite->position().y});
}

void Transformator::explode() {
    // Set before the signal goes out, so a listener that sends another hit or asks is_destroyed()
    // already meets a burst transformer.
    destroyed_ = true;
    // A burst comes from within catch_projectile, so the area is switched off by a deferred call
    // and not in the middle of the hit.
    call_deferred([this] { hit_area->set_monitorable(false); });
    stop_shake();
    if (sprite) sprite->play("explode");
    if (indicator) indicator->set_visible(false);
    play_arcwright_sound(explosion_sound);
    destroyed.emit(this);
    run_task(explosion_wave());
}

engine::Task Transformator::explosion_wave() {
    // Four shakes 0.12 s apart; leaving the tree ends the wave after the current wait.
    for (int i = 0; i < WAVE_SHAKES && is_inside_tree(); ++i) {
        if (auto* events = EventBus::instance()) events->camera_on_shake_start.emit();
        co_await ArcwrightBoss::pausable_wait(WAVE_GAP_SEC);
    }
}

void Transformator::set_destroyed_silently() {
    destroyed_ = true;
    // Makes charge() and fill_ratio() read full, as they do after a real burst.
    charge_ = max_charge;
    stop_shake();
    if (sprite) sprite->play("destroyed");
    if (indicator) indicator->set_visible(false);
    call_deferred([this] { hit_area->set_monitorable(false); });
}

}  // namespace game
