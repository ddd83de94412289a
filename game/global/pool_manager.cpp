/*
 * Hands out instances from per-scene pools, creating a pool on the first request for its path. The
 * spawn methods acquire under a parent, then place the instance, aim it if it is a bullet, and arm
 * it last. The pools are child nodes, and the map holds only weak references to them. A level
 * unload schedules a deferred clearing that empties the map, after which requests start over.
 */
#include "game/global/pool_manager.h"

#include <string>

#include "engine/core/scene_tree.h"
#include "engine/render/sprite_base.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/game/game.h"
#include "game/global/aimed_projectile.h"
#include "game/global/event_bus.h"
#include "game/global/object_pool.h"
#include "game/global/poolable.h"
#include "game/global/service_locator.h"

namespace game {

namespace {

void prepare_for_use(engine::Node* instance) {
    if (auto* pooled = dynamic_cast<Poolable*>(instance)) pooled->prepare_for_use();
}
}  // namespace

PoolManager::PoolManager() : BaseManager("PoolManager") {}

PoolManager::~PoolManager() = default;

void PoolManager::_setup() {
    EventBus::get().level_on_level_unloaded.connect(this, &PoolManager::_on_level_unloaded);
}

void PoolManager::_exit_tree() {
    EventBus::get().level_on_level_unloaded.disconnect_owner(this);
}

void PoolManager::_on_level_unloaded() {
    // The level being freed still holds instances in use; everything goes at the end of the frame.
    call_deferred([this] { clear_all_pools(); });
}

int PoolManager::_get_initial_pool_size(std::string_view scene) {
    // The end of the base name decides: "entities/effects/dust" gives "dust" and 12, while a name
    // matching none of the three endings gets 10.
    const std::string_view name = engine::SceneRegistry::base_name(scene);
    if (name.ends_with("bubble")) return BUBBLE_POOL_SIZE;
    if (name.ends_with("dust")) return DUST_POOL_SIZE;
    if (name.ends_with("bullet")) return ENEMY_BULLET_POOL_SIZE;
    return PROJECTILE_POOL_SIZE;
}

ObjectPool* PoolManager::find_pool(std::string_view scene) const {
    const auto found = _pools.find(scene);
    // Null covers both an unknown path and a pool whose weak reference has gone dead.
    return found == _pools.end() ? nullptr : found->second.get();
}

ObjectPool* PoolManager::_get_pool_by_path(std::string_view scene) {
    if (ObjectPool* pool = find_pool(scene)) return pool;
    auto* pool = create_child<ObjectPool>("Pool_" + std::string(engine::SceneRegistry::base_name(scene)));
    // Replaces a dead reference left under the same path, which a plain insert would keep.
    _pools.insert_or_assign(std::string(scene), engine::WeakRef<ObjectPool>(pool));
    pool->setup(scene, _get_initial_pool_size(scene));
    return pool;
}

engine::Node* PoolManager::acquire(std::string_view scene, engine::Node* parent) {
    return _get_pool_by_path(scene)->acquire(parent);
}

engine::Node* PoolManager::_get_spawn_container() const {
    if (Game* root = ServiceLocator::game_instance()) return root->get_level_spawn_container();
    // Null outside the tree, in which case acquire() is given no parent to move the instance to.
    return is_inside_tree() ? get_tree()->root() : nullptr;
}

engine::SpriteBase* PoolManager::spawn_dust(engine::Vec2 global_position, bool flip_h, engine::Node* parent) {
    engine::Node* instance = acquire(DUST_SCENE, parent ? parent : _get_spawn_container());
    auto* dust = dynamic_cast<engine::SpriteBase*>(instance);
    if (!dust) return nullptr;
    dust->set_global_position(global_position);
    dust->set_flip_h(flip_h);
    prepare_for_use(dust);
    return dust;
}

engine::Node2D* PoolManager::spawn_enemy_bullet(std::string_view scene, engine::Vec2 global_position,
                                                engine::Vec2 direction, engine::Node* parent,
                                                std::string_view source_name) {
    engine::Node* instance = acquire(scene, parent ? parent : _get_spawn_container());
    auto* item = dynamic_cast<engine::Node2D*>(instance);
    if (!item) return nullptr;
    // Placed only after acquire(), since moving under the parent keeps the instance's old global
    // position.
    item->set_global_position(global_position);
    if (auto* bullet = dynamic_cast<AimedProjectile*>(item)) {
        bullet->aim(direction, source_name.empty() ? engine::SceneRegistry::base_name(scene) : source_name);
    }
    prepare_for_use(item);
    return item;
}

void PoolManager::clear_all_pools() {
    if (_is_clearing) return;
    _is_clearing = true;
    for (auto& [path, ref] : _pools) {
        if (ObjectPool* pool = ref.get()) {
            // clear() reaches instances in use that sit under other parents; freeing the pool node
            // alone would miss them.
            pool->clear();
            pool->queue_free();
        }
    }
    // Emptied at once although the pools die later, so a request in between gets a new pool, not a
    // dying one.
    _pools.clear();
    _is_clearing = false;
}

void PoolManager::reset() { clear_all_pools(); }

}  // namespace game
