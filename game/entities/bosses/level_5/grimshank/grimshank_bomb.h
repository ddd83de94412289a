#pragma once

#include <string>
#include <unordered_set>

#include "engine/core/task.h"
#include "engine/physics/rigid_body_2d.h"
#include "game/entities/enemy/throw_to_target.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class Node;
}  // namespace engine

namespace game {

// Grimshank's fused bomb: lobbed onto where the hero stands, it bounces on the floor and
// explodes when its fuse runs out or at once when the hero comes near it. The blast hurts each
// victim once (the hero's body and his hurt box count as one) while it is open, then the bomb
// fades out with its explosion and frees itself.
class GrimshankBomb : public engine::RigidBody2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/grimshank/grimshank_bomb";
    static constexpr const char* SHEET = "sprites/bosses/grimshank_bomb";
    static constexpr const char* SOURCE = "grimshank_bomb";
    static constexpr uint32_t SOLID_LAYER = 1u;
    static constexpr uint32_t HERO_LAYER = 1u << 1;
    // A higher lob than the enemies' bombs: Grimshank throws from his shoulder across the arena.
    static constexpr ArcHeights ARC{30.0, 80.0};
    static constexpr double BOUNCE_COOLDOWN_SEC = 0.06;
    // The fade after the blast when there is no explosion animation to wait for.
    static constexpr double NO_ANIMATION_END_SEC = 0.2;

    GrimshankBomb();
    ~GrimshankBomb() override;

    int explosion_damage = 5;
    double knockback = 200.0;
    double fuse_time = 3.0;
    // How long the blast hurts.
    double explosion_damage_duration = 0.2;
    std::string explosion_sound = "audio/sfx/explosion";
    std::string bounce_sound = "audio/sfx/bomb_bounce";

    engine::AnimatedSprite2D* animator = nullptr;
    engine::Area2D* detect_area = nullptr;
    engine::Area2D* explosion_damage_area = nullptr;

    // Sets the launch that carries the bomb from where it is onto `target` (global).
    void throw_to_target(engine::Vec2 target);
    // Starts the explosion; a second call does nothing.
    void explode();
    bool is_exploded() const { return exploded_; }
    bool is_blast_open() const { return blast_open_; }

protected:
    void _ready() override;

private:
    void on_contact();
    void blast_hit(engine::Node* node);
    void sweep_blast();
    engine::Task run_explosion();

    bool exploded_ = false;
    bool blast_open_ = false;
    std::unordered_set<const engine::Node*> damaged_ids_;
    double last_bounce_time_ = -1.0;
};

}  // namespace game
