/*
 * Builds an emitter with a hit area, then stacks charged parts above it when it enters the tree.
 * The parts do the hurting by themselves; the trap only waits for an area to enter its hit area
 * and then frees itself, which takes its children along.
 */
#include "game/entities/enemy/electric_trap/electric_trap.h"

#include "engine/core/log.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"
#include "game/entities/enemy/electric_trap/electric_trap_part.h"
#include "game/entities/enemy/enemy.h"
#include "engine/scene/scene_registry.h"

namespace game {

ElectricTrap::ElectricTrap(std::string name) : engine::Node2D(std::move(name)) {
    part_scene = ElectricTrapPart::SCENE_PATH;
    hit_area_mask = Enemy::HERO_LAYER;
    // The emitter the column stands on, with its hit area.
    auto* emitter = create_child<engine::Sprite2D>("Emitter");
    emitter->set_texture(engine::Assets::texture(std::string(ElectricTrapPart::SPRITE_SHEET) + "#base"));
    emitter->set_position({0, -4});
    hit_area = create_child<engine::Area2D>("HitArea");
    hit_area->set_collision_layer(HazardContact::LAYER);
    hit_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({16, 8}))->set_position({0, -4});
}

void ElectricTrap::_ready() {
    if (hit_area) {
        // The mask is applied here and not in the constructor, so a value set on the trap before
        // it enters the tree counts.
        hit_area->set_collision_mask(static_cast<uint32_t>(hit_area_mask));
        hit_area->area_entered.connect(this, [this](engine::Area2D*) {
            // Several areas may enter in one frame; only the first needs to queue the freeing.
            if (!is_queued_for_deletion()) queue_free();
        });
    }
    for (int i = 0; i < part_count; ++i) {
        std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(part_scene);
        auto* part = dynamic_cast<engine::Node2D*>(made.get());
        // A failed part ends the loop, since the same scene would fail again. Parts already added
        // stay, and the trap still works with them.
        if (!part) {
            engine::warning("electric trap '{}': part scene '{}' is no registered 2D scene", name(), part_scene);
            return;
        }
        // The first part sits at y -16, the third at -48.
        part->set_position({0, -PART_SPACING * static_cast<float>(i + 1)});
        add_child_node(std::move(made));
    }
}

}  // namespace game
