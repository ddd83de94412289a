#pragma once

#include <string>

#include "engine/physics/area_2d.h"

namespace game {

// An invisible region that ends whatever enters it: the hero dies at once (thrown straight
// up), an enemy dies (counted as the hero's kill only when he hit it within the last 2 s), an
// object that belongs to a pool ends through its destroy(), and anything else it notices is
// freed at the end of the frame. What it notices is its collision mask: the hero, enemies,
// pickups and debris by default, never the level's terrain. A zone that watches another area
// puts that area on KILL_ZONE_LAYER in its stead, so the hero's projectiles find the region
// that kills.
class DeadZone : public engine::Area2D {
public:
    static constexpr const char* SCENE_PATH = "entities/dead_zone/dead_zone";
    static constexpr const char* DAMAGE_SOURCE = "dead_zone";
    static constexpr double HERO_KNOCKBACK = -200.0;
    // The hero (2), enemies (3), pickups (9) and debris pieces (10).
    static constexpr uint32_t DEFAULT_MASK = (1u << 1) | (1u << 2) | (1u << 8) | (1u << 9);
    // Every kill zone in the tree, for watching().
    static constexpr const char* GROUP = "kill_zones";

    DeadZone();

    // A node path to another area to watch; empty watches the zone itself.
    std::string area;

    engine::Vec2 size() const { return _size; }
    void set_size(engine::Vec2 size);
    // Ends `node` as described above.
    void handle_entry(engine::Node2D* node);
    // The kill zone whose watched area `area` is (a zone watching itself, or one watching
    // `area`), or null. For a projectile that entered an area on KILL_ZONE_LAYER.
    static DeadZone* watching(engine::Area2D* area);

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    engine::Area2D* watched() const;

    engine::Vec2 _size{32, 32};
};

}  // namespace game
