/*
 * Chooses the parent for spawned objects and readies pooled ones in a fixed order: acquire,
 * position, configure, prepare.
 */
#include "game/global/spawn_helper.h"

#include "engine/core/scene_tree.h"
#include "engine/render/node2d.h"
#include "game/entities/game/game.h"
#include "game/global/pool_manager.h"
#include "game/global/poolable.h"
#include "game/global/service_locator.h"

namespace game {

engine::Node* SpawnHelper::get_container() {
    if (Game* root = ServiceLocator::game_instance()) return root->get_level_spawn_container();
    engine::SceneTree* tree = engine::SceneTree::current();
    return tree ? tree->root() : nullptr;
}

engine::Node2D* SpawnHelper::spawn_pooled_configured(std::string_view scene, engine::Vec2 global_position,
                                                     const std::function<void(engine::Node2D*)>& configure,
                                                     engine::Node* parent) {
    // Null covers both a failed acquire and an instance that is no Node2D; configure does not run
    // then.
    auto* item = dynamic_cast<engine::Node2D*>(PoolManager::get().acquire(scene, parent ? parent : get_container()));
    if (!item) return nullptr;
    // Set before configure, which can therefore read the position or override it.
    item->set_global_position(global_position);
    if (configure) configure(item);
    // Comes last so that prepare_for_use() sees the final position and configuration; an item that
    // is not Poolable skips it.
    if (auto* pooled = dynamic_cast<Poolable*>(item)) pooled->prepare_for_use();
    return item;
}

}  // namespace game
