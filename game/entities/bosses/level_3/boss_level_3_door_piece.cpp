/*
 * Throws a piece of door into the air, lets it slide to rest on the road and then carries it left
 * with the road. Until it rests, physics moves it and each step corrects its velocity; afterwards
 * it is frozen and moved by position. Separately, a timer started in _ready() blinks the piece and
 * frees it, whether or not it has landed.
 */
#include "game/entities/bosses/level_3/boss_level_3_door_piece.h"

#include <cmath>

#include "engine/core/tween.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/sprite_2d.h"
#include "game/entities/bosses/level_3/road_contact.h"

namespace game {

namespace {

constexpr engine::Vec2 DEFAULT_SIZE{6, 6};
// In front of the truck it came off.
constexpr int DRAW_ORDER = 1;

}  // namespace

BossLevel3DoorPiece::BossLevel3DoorPiece() : engine::RigidBody2D("BossLevel3DoorPiece") {
    set_scene_file_path(SCENE_PATH);
    set_z_index(DRAW_ORDER);
    // It lands on the road only: on no layer itself, so neither the hero nor the truck meets it.
    set_collision_layer(0);
    set_collision_mask(SOLID_LAYER);
    contact_monitor = true;
    max_contacts_reported = 4;
    collision_shape = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(DEFAULT_SIZE));
    sprite = create_child<engine::Sprite2D>("Sprite");
}

BossLevel3DoorPiece::~BossLevel3DoorPiece() = default;

void BossLevel3DoorPiece::_ready() {
    if (sprite) run_task(blink_out());
}

void BossLevel3DoorPiece::launch_burst(double horizontal_speed, double up_speed) {
    launch_horizontal_speed_ = horizontal_speed;
    // The road speed is taken off the sideways speed: 60 to the right over a road at 45 gives 15
    // on screen. Up is negative y, so the sign of up_speed does not matter.
    set_linear_velocity({static_cast<float>(horizontal_speed - scroll_speed_), -static_cast<float>(std::abs(up_speed))});
}

void BossLevel3DoorPiece::_physics_process(double delta_sec) {
    if (scrolling_) {
        if (scroll_speed_ > 0) set_global_position({global_position().x - static_cast<float>(scroll_speed_ * delta_sec), rest_y_});
        return;
    }
    const bool on_ground = touches_ground_not_hero(*this);
    engine::Vec2 velocity = linear_velocity();
    if (on_ground) {
        // Damping applies once per physics step on the ground. Downward speed is cut to zero,
        // while the upward speed of a bounce is kept.
        velocity.x *= static_cast<float>(ground_slide_damping);
        velocity.y = std::min(velocity.y, 0.0f);
    } else if (scroll_speed_ > 0) {
        // Rebuilt from the launch speed each step, so a piece in the air follows changes of road
        // speed.
        velocity.x = static_cast<float>(launch_horizontal_speed_ - scroll_speed_);
    }
    if (velocity != linear_velocity()) set_linear_velocity(velocity);
    if (on_ground && std::abs(velocity.y) < settle_vertical_speed && std::abs(velocity.x) < stop_horizontal_speed) {
        start_scrolling();
    }
}

void BossLevel3DoorPiece::start_scrolling() {
    if (scrolling_) return;
    scrolling_ = true;
    rest_y_ = global_position().y;
    set_freeze(true);
    set_linear_velocity({});
    // The resting height is held by rest_y_ from now on, so the shape is no longer needed for
    // support.
    call_deferred([this] { collision_shape->set_disabled(true); });
}

engine::Task BossLevel3DoorPiece::blink_out() {
    co_await engine::wait_seconds(lifetime, false);
    auto tween = create_tween();
    const auto alpha = [this](const float& value) {
        engine::Color tint = sprite->modulate();
        tint.a = value;
        sprite->set_modulate(tint);
    };
    // Queues each fade down and back up in turn on one tween, so a blink takes two BLINK_HALF_SEC
    // and the last one ends opaque.
    for (int blink = 0; blink < BLINKS; ++blink) {
        tween->tween_method<float>(alpha, 1.0f, BLINK_ALPHA, BLINK_HALF_SEC, this);
        tween->tween_method<float>(alpha, BLINK_ALPHA, 1.0f, BLINK_HALF_SEC, this);
    }
    co_await engine::wait(tween->finished);
    queue_free();
}

}  // namespace game
