#pragma once

#include "game/entities/player/weapons/projectile/projectile.h"

namespace game {

// The laser bolt: flies straight and stops at the first thing it meets. A breakable (not a
// defence block) or an enemy takes the hit and the bolt vanishes at once; anything else
// (walls, defence blocks, other areas) makes it fizzle with its impact animation.
class ProjectileLaser : public Projectile {
public:
    static constexpr const char* SCENE_PATH = "entities/player/weapons/projectile/laser/projectile_laser";

    ProjectileLaser();

    void on_body_entered(engine::Node2D* body) override { _handle_hit(body); }
    void on_area_entered(engine::Area2D* area) override;

private:
    void _handle_hit(engine::Node2D* target);
};

}  // namespace game
