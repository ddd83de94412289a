#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_object_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/destructible/destructible.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/entities/tutorial/tutorial.h"
#include "game/entities/world/levels/base_level.h"

namespace game::testing {

// A breakable or an enemy on the ground, and whether a laser shot from the floor the hero shoots
// it from reaches it standing, crouched, both or neither.
struct LaserTarget {
    std::string name;
    float x;
    bool standing;
    bool crouched;
};
struct LaserTargets {
    std::vector<LaserTarget> targets;
    float first_crouch_fire_sign = std::numeric_limits<float>::infinity();  // x of the first sign teaching it
};

namespace detail {

// The vertical span, relative to the floor under the hero, that a laser shot covers.
struct ShotBand {
    float top;
    float bottom;
    bool reaches(float target_top, float target_bottom) const { return top < target_bottom && bottom > target_top; }
};

// The band of a shot `laser_height` tall leaving `muzzle` (a marker somewhere under the hero).
inline ShotBand shot_band(const engine::Node2D& muzzle, float laser_height) {
    float y = muzzle.position().y;
    for (const engine::Node* up = muzzle.get_parent(); up && !dynamic_cast<const Player*>(up); up = up->get_parent()) {
        if (const auto* node = dynamic_cast<const engine::Node2D*>(up)) y += node->position().y;
    }
    return {y - laser_height * 0.5f, y + laser_height * 0.5f};
}

inline const engine::CollisionShape2D* first_shape(const engine::Node& node) {
    for (int i = 0; i < node.get_child_count(); ++i) {
        if (const auto* shape = dynamic_cast<const engine::CollisionShape2D*>(node.get_child(i))) return shape;
    }
    return nullptr;
}

}  // namespace detail

// Every breakable and every enemy on the ground of `level`, with the floor the hero shoots it
// from: its own, or the lower one 24 px before it on his way (levels run left to right). Empty
// when the laser or the physics world is missing.
inline LaserTargets laser_targets(const BaseLevel& level, const Player& hero) {
    using detail::first_shape;
    LaserTargets result;
    const auto laser = engine::SceneRegistry::instance().instantiate(ProjectileLaser::SCENE_PATH);
    const engine::CollisionShape2D* laser_shape = laser ? first_shape(*laser) : nullptr;
    engine::PhysicsWorld2D* world = engine::PhysicsWorld2D::of(hero.get_tree());
    if (!laser_shape || !world) return result;
    const float laser_height = laser_shape->shape().size().y;
    const PlayerStateMachine& machine = *hero.state_machine;
    const detail::ShotBand standing = detail::shot_band(*machine.front_fire_point, laser_height);
    const detail::ShotBand crouched = detail::shot_band(*machine.crouch_fire_point, laser_height);

    const auto add = [&](const engine::Node2D& node, const engine::CollisionShape2D& shape) {
        const engine::Vec2 centre = shape.global_position();
        const engine::Vec2 half = shape.shape().size() * 0.5f;
        const float top = centre.y - half.y;
        const float bottom = centre.y + half.y;
        // He stands on what the target stands on, or lower where it stands on a crate: a ray
        // down beside it finds his floor (off a tile seam, which a ray along it passes by).
        float floor_y = bottom;
        engine::PhysicsWorld2D::RayQuery down;
        down.from = {centre.x - half.x - 24.5f, bottom - 6};
        down.to = {down.from.x, bottom + 40};
        down.collision_mask = Player::BODY_MASK;
        down.exclude_object = dynamic_cast<const engine::CollisionObject2D*>(&node);
        if (const auto floor = world->intersect_ray(down); floor && floor->position.y > bottom + 1) {
            floor_y = floor->position.y;
        }
        result.targets.push_back({std::string(node.name()), centre.x, standing.reaches(top - floor_y, bottom - floor_y),
                                  crouched.reaches(top - floor_y, bottom - floor_y)});
    };
    const std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
        if (const auto* sign = dynamic_cast<const Tutorial*>(&node)) {
            const auto& a = sign->actions;
            if (std::find(a.begin(), a.end(), "crouch") != a.end() && std::find(a.begin(), a.end(), "fire") != a.end()) {
                result.first_crouch_fire_sign = std::min(result.first_crouch_fire_sign, sign->global_position().x);
            }
        }
        if (const auto* breakable = dynamic_cast<const Destructible*>(&node)) {
            // Defence blocks are walls for bombs; the laser fizzles on them by design.
            if (node.scene_file_path() == "entities/destructible/defence_block/defence_block") return;
            // Shots meet its body or, where it has one, its taller hit area (the streetlight's pole).
            const engine::CollisionShape2D* tallest = breakable->collider;
            for (int i = 0; i < node.get_child_count(); ++i) {
                const auto* area = dynamic_cast<const engine::Area2D*>(node.get_child(i));
                const engine::CollisionShape2D* shape = area ? first_shape(*area) : nullptr;
                if (shape && (!tallest || shape->shape().size().y > tallest->shape().size().y)) tallest = shape;
            }
            if (tallest) add(*breakable, *tallest);
            return;
        }
        if (const auto* enemy = dynamic_cast<const Enemy*>(&node)) {
            // Bats hang from ceilings and dive at the hero, crows fly across the room: no floor to
            // shoot them from.
            const bool flyer = node.scene_file_path() == "entities/enemy/bat/bat" ||
                               node.scene_file_path() == "entities/enemy/crow/crow";
            if (const auto* shape = enemy->detection_area ? first_shape(*enemy->detection_area) : nullptr; shape && !flyer) {
                add(*enemy, *shape);
            }
            return;
        }
        for (int i = 0; i < node.get_child_count(); ++i) visit(*node.get_child(i));
    };
    visit(level);
    return result;
}

// Each target is within reach of a standing or a crouched shot, and those only a crouched shot
// reaches come after a sign that teaches firing crouched.
inline void expect_targets_reached(const LaserTargets& reach) {
    float first_low = std::numeric_limits<float>::infinity();
    for (const LaserTarget& t : reach.targets) {
        EXPECT_TRUE(t.standing || t.crouched) << t.name << " is out of reach of the laser";
        if (!t.standing) first_low = std::min(first_low, t.x);
    }
    if (first_low < std::numeric_limits<float>::infinity()) {
        EXPECT_LT(reach.first_crouch_fire_sign, first_low)
            << "a target at x " << first_low << " needs a crouched shot, and no crouch-and-fire sign stands before it";
    }
}

}  // namespace game::testing
