#pragma once

#include <string>

#include "engine/render/node2d.h"

namespace engine {
class Area2D;
}

namespace game {

// A rope hanging between two markers: a climbable strip 12 px wide in the group
// "rope_climb" on physics layer 8, which the plain-form hero grabs and climbs, and the rope
// drawn along it. Without both markers it has no strip.
class Rope : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/rope/rope";
    static constexpr uint32_t CLIMB_LAYER = 1u << 7;
    static constexpr float CLIMB_WIDTH = 12.0f;

    explicit Rope(std::string name = "Rope");

    // Paths of the two end markers, relative to the rope (maps give object references).
    std::string start_point;
    std::string end_point;

    // The climb strip, or null when the markers are missing.
    engine::Area2D* climb_area() const { return _climb_area; }

protected:
    void _ready() override;

private:
    engine::Area2D* _climb_area = nullptr;
};

}  // namespace game
