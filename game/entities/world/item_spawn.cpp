/*
 * Decides whether a drop happens and puts the dropped scene into the world. The two steps are
 * separate: drop does not roll, so the caller asks roll first when chance matters.
 */
#include "game/entities/world/item_spawn.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/math/random_number_generator.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "game/global/spawn_helper.h"

namespace game {

// A chance of 25 passes for 0 to 24, which is 25 of the 100 outcomes.
bool ItemSpawn::roll(engine::RandomNumberGenerator& rng) const { return static_cast<int>(rng.randi() % 100) < chance; }

engine::Node* ItemSpawn::drop(engine::Vec2 global_position, const std::string& dropper,
                              const std::function<void(engine::Node&)>& prepare) const {
    std::unique_ptr<engine::Node> item = engine::SceneRegistry::instance().instantiate(scene);
    if (!item) {
        engine::warning("'{}': drop scene '{}' is not registered", dropper, scene);
        return nullptr;
    }
    engine::Node* container = SpawnHelper::get_container();
    engine::SceneTree* tree = engine::SceneTree::current();
    if (!container && tree) container = tree->root();
    // With nowhere to put it, the unused item is freed on return.
    if (!container) return nullptr;
    if (prepare) prepare(*item);
    engine::Node* added = item.get();
    container->add_child_node(std::move(item));
    // Placed after it is added, because a global position depends on the parent.
    if (auto* item2d = dynamic_cast<engine::Node2D*>(added)) item2d->set_global_position(global_position);
    return added;
}

}  // namespace game
