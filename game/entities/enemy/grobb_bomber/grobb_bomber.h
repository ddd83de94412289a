#pragma once

#include <memory>
#include <string>

#include "game/entities/enemy/grobb_bomber/grenade.h"
#include "game/entities/enemy/timed_attacker.h"

namespace game {

// A Grobb who stands and lobs a grenade onto the spot where the hero stands, every
// `attack_time` (4 s) of on-screen time with the hero known, but only while the hero is within
// `throw_distance` px of him horizontally. He turns to the hero whenever he sees him.
class GrobbBomber : public TimedAttacker {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/grobb_bomber/grobb_bomber";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/grobb_bomber";

    GrobbBomber();

    int throw_distance = 100;
    engine::Node2D* throw_point = nullptr;
    std::shared_ptr<const engine::AudioStream> throw_sound;
    std::string bomb_scene = Grenade::SCENE_PATH;

protected:
    const char* attack_animation() const override { return "throw"; }
    int release_frame() const override { return 1; }
    void release() override;
    bool counts_down() const override;
    bool faces_hero() const override;
    bool may_attack() const override;
};

}  // namespace game
