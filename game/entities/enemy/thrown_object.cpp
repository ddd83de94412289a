/*
 * Gives a thrown object to the spawn container; without a container the object is destroyed as the
 * call returns.
 */
#include "game/entities/enemy/thrown_object.h"

#include "engine/render/node2d.h"
#include "game/global/spawn_helper.h"

namespace game {

engine::Node2D* add_thrown_object(std::unique_ptr<engine::Node2D> object, engine::Vec2 global_position) {
    engine::Node* container = SpawnHelper::get_container();
    if (!container || !object) return nullptr;
    engine::Node2D* placed = container->add_child(std::move(object));
    // Placed after joining, so the parent's transform counts.
    placed->set_global_position(global_position);
    return placed;
}

}  // namespace game
