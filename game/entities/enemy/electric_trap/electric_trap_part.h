#pragma once

#include <string>

#include "engine/render/node2d.h"
#include "game/entities/enemy/hazard_contact.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
}  // namespace engine

namespace game {

// One charged coil of an electric trap: it hurts the hero's hit area while it stays inside,
// on the first frame and then every 0.1 s.
class ElectricTrapPart : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/electric_trap/electric_trap_part";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/electric_trap";
    static constexpr const char* DAMAGE_SOURCE = "electric_trap";

    explicit ElectricTrapPart(std::string name = "ElectricTrapPart");

    int damage = 4;
    double knockback = 30.0;

    // Links.
    engine::Area2D* detect_area = nullptr;
    engine::AnimatedSprite2D* sprite = nullptr;

    const HazardContact& contact() const { return contact_; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    HazardContact contact_;
};

}  // namespace game
