#pragma once

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/animatable_body_2d.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/physics/tile_map_collision_2d.h"

namespace engine::test {

// A running tree with helpers that build bodies from text tile maps.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        tree.initialize();
        world = PhysicsWorld2D::of(&tree);
        world->gravity = {0, 600};
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) tree.step_frame();
    }

    // Rows of '#' solid, '=' one-way, '/' and '\' 45-degree slopes, 'a' 'b' shallow slope up
    // right (low, high), 'c' 'd' shallow slope up left (high, low); 8 px cells at the origin.
    TileMapCollision2D* tiles(const std::vector<std::string>& rows, uint32_t layer = 1) {
        auto* map = tree.root()->create_child<TileMapCollision2D>("Tiles");
        map->set_collision_layer(layer);
        map->resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {8, 8});
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < rows[y].size(); ++x) {
                TileCollision c = TileCollision::NONE;
                switch (rows[y][x]) {
                    case '#': c = TileCollision::SOLID; break;
                    case '=': c = TileCollision::ONE_WAY; break;
                    case '/': c = TileCollision::SLOPE_45_UP_RIGHT; break;
                    case '\\': c = TileCollision::SLOPE_45_UP_LEFT; break;
                    case 'a': c = TileCollision::SLOPE_22_UP_RIGHT_LOW; break;
                    case 'b': c = TileCollision::SLOPE_22_UP_RIGHT_HIGH; break;
                    case 'c': c = TileCollision::SLOPE_22_UP_LEFT_HIGH; break;
                    case 'd': c = TileCollision::SLOPE_22_UP_LEFT_LOW; break;
                    default: break;
                }
                map->set_cell(static_cast<int>(x), static_cast<int>(y), c);
            }
        }
        return map;
    }

    template <class T>
    T* body(Vec2 position, Shape2D shape, Node* parent = nullptr) {
        auto node = std::make_unique<T>();
        node->set_position(position);
        node->template create_child<CollisionShape2D>("Shape", std::move(shape));
        return (parent ? parent : tree.root())->add_child(std::move(node));
    }

    // An area that writes its signals to `events` ("Water enter Box", "Water exit Box").
    Area2D* area(const std::string& name, Vec2 position, Vec2 size, Node* parent = nullptr) {
        auto* a = body<Area2D>(position, Shape2D::rectangle(size), parent);
        a->set_name(name);
        a->body_entered.connect([this, a](Node2D* b) { events.push_back(a->name() + " enter " + b->name()); });
        a->body_exited.connect([this, a](Node2D* b) { events.push_back(a->name() + " exit " + b->name()); });
        a->area_entered.connect([this, a](Area2D* b) { events.push_back(a->name() + " enter " + b->name()); });
        a->area_exited.connect([this, a](Area2D* b) { events.push_back(a->name() + " exit " + b->name()); });
        return a;
    }

    // Declared before the tree: exit handlers still write to it while the tree goes.
    std::vector<std::string> events;
    SceneTree tree;
    PhysicsWorld2D* world = nullptr;
};

// A character that adds gravity and keeps a set horizontal speed, like a simple player.
class WalkingBody : public CharacterBody2D {
public:
    real_t walk_speed = 0;
    real_t gravity = 600;
    int steps = 0;
    int airborne_steps = 0;
    std::vector<Vec2> trail;

protected:
    void _physics_process(double delta) override {
        velocity.x = walk_speed;
        if (!is_on_floor()) velocity.y += gravity * static_cast<real_t>(delta);
        move_and_slide();
        ++steps;
        if (!is_on_floor()) ++airborne_steps;
        trail.push_back(global_position());
    }
};

}  // namespace engine::test
