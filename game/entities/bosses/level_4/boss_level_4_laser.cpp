/*
 * Moves, stretches and ends a damaging area that works in two modes. setup_projectile turns on the
 * fall in _process, which calls stop_with_impact at the floor line; setup_between only lays the
 * shape and sprites along a segment and leaves movement to its caller. Both overlap handlers lead
 * to hit and do nothing once active_ is cleared. Ending goes through stop_with_impact, which
 * starts the finish task that shows the burst, or just waits, and then frees the node.
 */
#include "game/entities/bosses/level_4/boss_level_4_laser.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/global/audio_manager.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"

namespace game {

namespace {
constexpr float SHOT_LENGTH = 16.0f;
// Negative y points up, so a hit also lifts the hero: one standing to the right gets (1, -0.3),
// about (0.96, -0.29) once normalized.
constexpr float HIT_LIFT = -0.3f;
}  // namespace

BossLevel4Laser::BossLevel4Laser() : engine::Area2D("BossLevel4Laser") {
    set_scene_file_path(SCENE_PATH);
    set_collision_layer(0);
    set_collision_mask(HERO_LAYER);
    collision_shape = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({6, SHOT_LENGTH}));
    const auto frames = engine::Assets::sprite_frames(SHEET);
    beam_sprite = create_child<engine::AnimatedSprite2D>("BeamSprite");
    beam_sprite->set_sprite_frames(frames);
    beam_sprite->set_autoplay("beam");
    impact_animator = create_child<engine::AnimatedSprite2D>("ImpactAnimator");
    impact_animator->set_sprite_frames(frames);
    impact_animator->set_animation(BURST_ANIMATION);
    impact_animator->set_visible(false);
    ground_hit_sound = engine::AudioLibrary::get().load("audio/sfx/boss_4_laser_ground");
}

void BossLevel4Laser::_ready() {
    body_entered.connect(this, &BossLevel4Laser::on_body_entered);
    area_entered.connect(this, &BossLevel4Laser::on_area_entered);
}

void BossLevel4Laser::_process(double delta_sec) {
    if (!projectile_ || !active_) return;
    engine::Vec2 at = global_position();
    at.y += velocity_.y * static_cast<float>(delta_sec);
    // A step can overshoot the line, so the burst is placed exactly on it: at 300 per second and
    // 1/60 s, a shot at 222 would reach 227, but with a floor of 224 it stops at 224.
    if (at.y >= floor_y_) {
        at.y = floor_y_;
        set_global_position(at);
        projectile_ = false;
        stop_with_impact();
        return;
    }
    set_global_position(at);
}

void BossLevel4Laser::setup_projectile(engine::Vec2 start_position, double speed_down, double floor_y, double width) {
    set_global_position(start_position);
    set_rotation(0);
    velocity_ = {0, static_cast<float>(speed_down)};
    floor_y_ = static_cast<float>(floor_y);
    projectile_ = true;
    show_ground_impact = true;
    active_ = true;
    if (collision_shape->shape().type() == engine::ShapeType::RECTANGLE) {
        collision_shape->set_shape(engine::Shape2D::rectangle({static_cast<float>(width), SHOT_LENGTH}));
        collision_shape->set_position({});
    }
    beam_sprite->set_position({});
    beam_sprite->set_rotation(0);
    beam_sprite->set_scale({1, 1});
    beam_sprite->set_visible(true);
    impact_animator->set_visible(false);
    impact_animator->set_position({});
    impact_animator->stop();
}

void BossLevel4Laser::setup_between(engine::Vec2 start_position, engine::Vec2 end_position, double width, bool use_impact) {
    const engine::Vec2 span = end_position - start_position;
    const float length = span.length();
    set_global_position(start_position);
    show_ground_impact = use_impact;
    // Turns local x along the span, so everything below is laid out with the length on x and the
    // width on y.
    set_rotation(span.angle());
    if (collision_shape->shape().type() == engine::ShapeType::RECTANGLE) {
        collision_shape->set_shape(engine::Shape2D::rectangle({std::max(length, 1.0f), static_cast<float>(width)}));
        collision_shape->set_position({length / 2, 0});
    }
    beam_sprite->set_position({length / 2, 0});
    // The picture stands along y, so a quarter turn lays it on local x, and its y scale then
    // stretches it along the beam: a length of 80 gives 80 / 16 = 5.
    beam_sprite->set_rotation(static_cast<float>(-M_PI / 2));
    beam_sprite->set_scale({1, std::max(length / PICTURE_LENGTH, MIN_SPRITE_SCALE)});
    impact_animator->set_visible(use_impact);
    impact_animator->set_position({length, 0});
    // A moving beam calls this again and again, so a burst that is already playing is left to run
    // instead of being restarted.
    if (use_impact && !impact_animator->is_playing()) impact_animator->play(BURST_ANIMATION);
}

void BossLevel4Laser::stop_with_impact() {
    if (!active_) return;
    active_ = false;
    // The switch-off happens a little later; until then the cleared active_ already makes both
    // overlap handlers return.
    call_deferred([this] { set_monitoring_and_monitorable(false, false); });
    run_task(finish());
}

engine::Task BossLevel4Laser::finish() {
    if (show_ground_impact && ground_hit_sound) {
        if (auto* audio = AudioManager::instance()) audio->play_audio(ground_hit_sound);
    }
    beam_sprite->set_visible(false);
    if (show_ground_impact) {
        impact_animator->set_visible(true);
        impact_animator->play(BURST_ANIMATION);
        // The node lives until the burst has finished, so the burst animation has to be one that
        // ends.
        co_await engine::wait(impact_animator->animation_finished);
    } else {
        co_await engine::wait_seconds(death_duration, false);
    }
    queue_free();
}

void BossLevel4Laser::on_body_entered(engine::Node2D* body) {
    if (active_ && body && body->is_in_group(GameNames::GROUP_PLAYER)) hit(body);
}

void BossLevel4Laser::on_area_entered(engine::Area2D* area) {
    if (!active_ || !area) return;
    // The touched area may be only a part of the hero; the tag leads to his root node, and without
    // a tag the area itself is tested for the group.
    auto* target = ObjectTag::get_as<engine::Node2D>(area, GameNames::TAG_PLAYER_ROOT);
    if (!target) target = area;
    if (target->is_in_group(GameNames::GROUP_PLAYER)) hit(target);
}

void BossLevel4Laser::hit(engine::Node2D* target) {
    auto* hero = dynamic_cast<PlayerDamageTarget*>(target);
    if (!hero) return;
    const float side = target->global_position().x - global_position().x;
    // A hero at exactly the same x gets 0 here and is pushed straight up.
    const float sign = side > 0 ? 1.0f : side < 0 ? -1.0f : 0.0f;
    hero->take_damage(damage, engine::Vec2{sign, HIT_LIFT}.normalized(), knockback, SOURCE);
}

}  // namespace game
