#pragma once

#include <string>

#include "engine/render/node2d.h"
#include "game/entities/enemy/hazard_contact.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
}  // namespace engine

namespace game {

// A saw blade shuttling for ever between two markers at the height of the saw's own
// position, first toward the right marker, after `start_delay`. The saw node stays put; its
// `move_body` (carrying the blade and its hit area) moves. A hit's knock-back points from the
// saw's fixed anchor to the hero, wherever the blade is.
class Saw : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/saw/saw";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/saw";
    static constexpr const char* DAMAGE_SOURCE = "saw";
    // Within this many px of a marker the blade is placed on it and turns.
    static constexpr float ARRIVE_PX = 1.0f;
    // Where the scene's own markers stand when the map names none.
    static constexpr float DEFAULT_HALF_TRACK = 48.0f;

    explicit Saw(std::string name = "Saw");

    int damage = 2;
    double knockback = 30.0;
    // px/s.
    double move_speed = 120.0;
    double start_delay = 0.0;
    // Paths of markers placed in the map (object references), replacing the scene's own.
    std::string left_marker_path;
    std::string right_marker_path;

    // Links.
    engine::Area2D* hit_area = nullptr;
    engine::Node2D* left_marker = nullptr;
    engine::Node2D* right_marker = nullptr;
    engine::Node2D* move_body = nullptr;

    bool is_moving() const { return moving_; }
    bool is_moving_right() const { return toward_right_; }
    const HazardContact& contact() const { return contact_; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    HazardContact contact_;
    bool moving_ = false;
    bool toward_right_ = true;
    float anchor_y_ = 0.0f;
};

}  // namespace game
