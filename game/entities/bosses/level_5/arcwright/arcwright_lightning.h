#pragma once

#include "engine/render/node2d.h"
#include "game/entities/bosses/level_5/arcwright/shock_contact.h"

namespace engine {
class Area2D;
class CollisionShape2D;
class AnimatedSprite2D;
}  // namespace engine

namespace game {

// A row of lightning tiles across the road, centred on its position. It is harmless until it has
// been out for `damage_delay`, then shocks the hero inside every `damage_cooldown`, and removes
// itself once `lifetime` is over. The maker sets the settings before adding it (the width builds
// the row when it becomes ready).
class ArcwrightLightning : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/arcwright/lightning";
    static constexpr const char* SOURCE = "arcwright_lightning";
    static constexpr const char* TILE_SHEET = "sprites/enemy/electric_trap";
    static constexpr float HAZARD_HEIGHT = 16;

    // What its maker hands over before adding it.
    struct Shock {
        double lifetime = 1.5;
        double width = 256;
        double damage = 4;
        double knockback = 140;
        double damage_cooldown = 0.3;
        double damage_delay = 0.4;
    };

    ArcwrightLightning();

    void configure(const Shock& shock);

    double width = 256;
    double tile_width = 32;
    double lifetime = 1.5;
    double damage = 4;
    double knockback = 140;
    double damage_cooldown = 0.3;
    double damage_delay = 0.4;

    engine::AnimatedSprite2D* tile_template = nullptr;
    engine::Area2D* hazard = nullptr;
    engine::CollisionShape2D* hazard_shape = nullptr;

    bool is_armed() const { return armed_; }
    double age() const { return age_; }
    int tile_count() const { return tile_count_; }
    const ShockContact& contact() const { return contact_; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    void build_tiles();
    void shock();

    ShockContact contact_;
    double age_ = 0.0;
    bool armed_ = false;
    bool freed_ = false;
    int tile_count_ = 0;
};

}  // namespace game
