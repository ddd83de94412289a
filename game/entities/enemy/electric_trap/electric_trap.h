#pragma once

#include <cstdint>
#include <string>

#include "engine/render/node2d.h"

namespace engine {
class Area2D;
}

namespace game {

// A column of charged parts standing on an emitter: `part_count` parts made from `part_scene`
// 16 px apart above it (parts placed by hand work the same). Any area that its hit area lets
// in (by `hit_area_mask`; the hero's areas by default) switches the trap off: the trap and all
// its parts are gone at the end of the frame.
class ElectricTrap : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/electric_trap/electric_trap";
    static constexpr float PART_SPACING = 16.0f;

    explicit ElectricTrap(std::string name = "ElectricTrap");

    int part_count = 0;
    std::string part_scene;
    // The layers of the areas that switch the trap off.
    int64_t hit_area_mask = 0;

    // Links.
    engine::Area2D* hit_area = nullptr;

protected:
    void _ready() override;
};

}  // namespace game
