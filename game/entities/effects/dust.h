#pragma once

#include "engine/render/animated_sprite_2d.h"
#include "game/global/poolable.h"

namespace game {

// A puff of dust on the ground, made through PoolManager::spawn_dust: it plays once and goes
// back to its pool when the animation ends (freed instead when it has no pool).
class Dust : public engine::AnimatedSprite2D, public Poolable {
public:
    static constexpr const char* SCENE_PATH = "entities/effects/dust";
    static constexpr const char* SHEET = "sprites/world/world_objects";
    static constexpr const char* ANIMATION = "dust";

    Dust();

    void prepare_for_use() override;
    void prepare_for_pool() override;
    bool in_use() const { return _in_use; }

protected:
    void _ready() override;

private:
    bool _in_use = false;
};

}  // namespace game
