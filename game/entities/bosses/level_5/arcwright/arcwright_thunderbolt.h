#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/render/node2d.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_lightning.h"

namespace engine {
class AnimatedSprite2D;
}

namespace game {

// A bolt dropped by Arcwright: it falls straight down to the road and there lays a lightning
// strip centred on the road's centre, then goes.
class ArcwrightThunderbolt : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/arcwright/thunderbolt";
    static constexpr const char* SHEET = "sprites/enemy/electric_trap";

    ArcwrightThunderbolt();

    double fall_speed = 900;
    // The strip it lays.
    ArcwrightLightning::Shock lightning;
    double lightning_y_offset = -8;
    // Empty: the default strip scene.
    std::string lightning_scene;
    std::string strike_sound = "audio/sfx/explosion";
    double ground_y = 210;
    double lightning_center_x = 128;

    engine::AnimatedSprite2D* animator = nullptr;

    engine::Signal<> struck;

protected:
    void _physics_process(double delta_sec) override;

private:
    void strike();

    bool struck_ = false;
};

}  // namespace game
