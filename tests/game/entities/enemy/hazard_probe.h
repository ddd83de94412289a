#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {

// A stand-in hero that only records the hits it takes: a body on the hero's layer tagged
// "player_root", with a hit area of the same size tagged the same.
class HazardProbe : public engine::CharacterBody2D, public PlayerDamageTarget {
public:
    struct Hit {
        double damage;
        engine::Vec2 direction;
        double knockback;
        std::string source;
    };

    explicit HazardProbe(engine::Vec2 size = {8, 20}) : engine::CharacterBody2D("Probe") {
        set_collision_layer(Enemy::HERO_LAYER);
        set_collision_mask(0);
        create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(size));
        hit_area = create_child<engine::Area2D>("HitArea");
        hit_area->set_collision_layer(Enemy::HERO_LAYER);
        hit_area->set_collision_mask(0);
        hit_area->set_monitoring(false);
        hit_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(size));
    }
    void take_damage(double damage, engine::Vec2 direction, double knockback, const std::string& source) override {
        hits.push_back({damage, direction, knockback, source});
    }

    engine::Area2D* hit_area = nullptr;
    std::vector<Hit> hits;

protected:
    void _ready() override {
        game::ObjectTag::set(this, GameNames::TAG_PLAYER_ROOT, this);
        game::ObjectTag::set(hit_area, GameNames::TAG_PLAYER_ROOT, this);
    }
};

// The bare services and a hero placed on demand, with hazards of a scene and stand-in heroes
// placed under the root.
class HazardFixture : public PlayerFixture {
protected:
    // An instance of `scene` at `at`; `before_ready` runs before it enters the tree.
    template <class Kind>
    Kind* place(const char* scene, engine::Vec2 at, const std::function<void(Kind&)>& before_ready = {}) {
        auto made = engine::SceneRegistry::instance().instantiate(scene);
        auto* kind = dynamic_cast<Kind*>(made.get());
        EXPECT_TRUE(kind) << scene;
        if (!kind) return nullptr;
        kind->set_position(at);
        if (before_ready) before_ready(*kind);
        tree->root()->add_child_node(std::move(made));
        return kind;
    }
    HazardProbe* probe_at(engine::Vec2 at) {
        auto* made = tree->root()->create_child<HazardProbe>();
        made->set_position(at);
        return made;
    }
};

}  // namespace game::testing
