#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/weak_ref.h"
#include "engine/math/vec2.h"
#include "game/global/base_manager.h"
#include "game/global/service.h"

namespace engine {
class Node2D;
class SpriteBase;
}  // namespace engine

namespace game {

class ObjectPool;

// Owns one ObjectPool per scene path (made on the first request, sized by the scene's file
// name), spawns dust puffs and enemy bullets, and throws every pool away at the end of the
// frame in which a level is unloaded.
class PoolManager : public BaseManager, public Service<PoolManager> {
public:
    static constexpr int BUBBLE_POOL_SIZE = 16;
    static constexpr int DUST_POOL_SIZE = 12;
    static constexpr int ENEMY_BULLET_POOL_SIZE = 16;
    static constexpr int PROJECTILE_POOL_SIZE = 10;
    static constexpr const char* DUST_SCENE = "entities/effects/dust";

    PoolManager();
    ~PoolManager() override;

    // An instance of `scene` from its pool, moved under `parent` when one is given.
    engine::Node* acquire(std::string_view scene, engine::Node* parent = nullptr);
    // A dust puff at `global_position` in `parent` (or the spawn container), armed for use.
    engine::SpriteBase* spawn_dust(engine::Vec2 global_position, bool flip_h = false, engine::Node* parent = nullptr);
    // A bullet of `scene` flying along `direction`, credited to `source_name` (the scene
    // file's base name when empty), in `parent` or the spawn container, armed for use.
    engine::Node2D* spawn_enemy_bullet(std::string_view scene, engine::Vec2 global_position, engine::Vec2 direction,
                                       engine::Node* parent = nullptr, std::string_view source_name = {});
    // Frees every pool and the instances they made; the next request builds a fresh pool.
    void clear_all_pools();
    void reset() override;

    // The pool of `scene`, or null when none has been made since the last clearing.
    ObjectPool* find_pool(std::string_view scene) const;
    int pool_count() const { return static_cast<int>(_pools.size()); }

    // The initial size of a new pool, by the end of the scene's file name.
    static int _get_initial_pool_size(std::string_view scene);

protected:
    void _setup() override;
    void _exit_tree() override;

private:
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };

    ObjectPool* _get_pool_by_path(std::string_view scene);
    engine::Node* _get_spawn_container() const;
    void _on_level_unloaded();

    std::unordered_map<std::string, engine::WeakRef<ObjectPool>, PathHash, std::equal_to<>> _pools;
    bool _is_clearing = false;
};

}  // namespace game
