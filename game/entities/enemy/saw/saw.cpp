/*
 * Builds the track and the blade in the constructor, settles markers, signals and the start in
 * _ready, then runs two independent loops. The physics step moves the body between the markers,
 * while the frame step feeds the contact tracker that the hit area's signals switch on and off.
 */
#include "game/entities/enemy/saw/saw.h"

#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/enemy/enemy.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

Saw::Saw(std::string name) : engine::Node2D(std::move(name)) {
    left_marker = create_child<engine::Node2D>("LeftMarker");
    left_marker->set_position({-DEFAULT_HALF_TRACK, 0});
    right_marker = create_child<engine::Node2D>("RightMarker");
    right_marker->set_position({DEFAULT_HALF_TRACK, 0});
    move_body = create_child<engine::Node2D>("MoveBody");
    auto* blade = move_body->create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    blade->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    blade->set_autoplay("spin");
    hit_area = move_body->create_child<engine::Area2D>("HitArea");
    hit_area->set_collision_layer(HazardContact::LAYER);
    hit_area->set_collision_mask(Enemy::HERO_LAYER);
    hit_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::circle(10));
}

void Saw::_ready() {
    // A path that finds no node leaves the marker null, and _physics_process then keeps the blade
    // where it is.
    if (!left_marker_path.empty()) left_marker = get_node_or_null<engine::Node2D>(left_marker_path);
    if (!right_marker_path.empty()) right_marker = get_node_or_null<engine::Node2D>(right_marker_path);
    // Read once; it replaces the height of both markers, so markers placed at uneven heights still
    // give a level track.
    anchor_y_ = global_position().y;
    if (hit_area) {
        hit_area->body_entered.connect(this, [this](engine::Node2D* body) {
            if (auto* hero = ObjectTag::get_as<engine::Node2D>(body, GameNames::TAG_PLAYER_ROOT)) contact_.enter(hero);
        });
        hit_area->body_exited.connect(this, [this](engine::Node2D* body) {
            // Other bodies that leave must not end the hero's contact, hence the same tag test as
            // on entry.
            if (ObjectTag::get(body, GameNames::TAG_PLAYER_ROOT)) contact_.leave();
        });
    }
    if (start_delay <= 0.0) {
        moving_ = true;
    } else {
        get_tree()->create_timer(start_delay, false)->timeout.connect(this, [this] { moving_ = true; });
    }
}

void Saw::_process(double delta_sec) {
    // Does not depend on moving_, so the contact is also updated while the blade waits out its
    // start delay.
    contact_.update(delta_sec, global_position(), damage, knockback, DAMAGE_SOURCE);
}

void Saw::_physics_process(double delta_sec) {
    if (!moving_ || !hit_area || !left_marker || !right_marker || !move_body) return;
    engine::Vec2 target = (toward_right_ ? right_marker : left_marker)->global_position();
    target.y = anchor_y_;
    const engine::Vec2 at = move_body->global_position();
    // At 120 px/s and a step of 1/60 s the blade advances 2 px.
    const engine::Vec2 next = at.move_toward(target, static_cast<float>(move_speed * delta_sec));
    // With 2.5 px left, a 2 px step would end 0.5 px short; that is within ARRIVE_PX, so the blade
    // lands exactly on the target and the next step heads for the other marker.
    if (next.distance_to(target) <= ARRIVE_PX) {
        move_body->set_global_position(target);
        toward_right_ = !toward_right_;
    } else {
        move_body->set_global_position(next);
    }
}

}  // namespace game
