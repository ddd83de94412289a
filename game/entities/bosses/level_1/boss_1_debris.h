#pragma once

#include <string>

#include "engine/physics/character_body_2d.h"

namespace engine {
class VisibleOnScreenNotifier2D;
}

namespace game {

// A blown-off arm of the level-1 boss (its machine gun or flame tower): it hops off with the
// velocity its spawner gives, falls through everything and is freed once off screen.
class Boss1Debris : public engine::CharacterBody2D {
public:
    static constexpr const char* MACHINEGUN_SCENE = "entities/bosses/level_1/boss_1_machinegun";
    static constexpr const char* FLAMETOWER_SCENE = "entities/bosses/level_1/boss_1_flametower";
    static constexpr double GRAVITY = 500.0;

    // `frame` names the picture of the arm in the boss's sheet.
    explicit Boss1Debris(const std::string& frame);

    engine::VisibleOnScreenNotifier2D* visible_notifier = nullptr;

protected:
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;
};

}  // namespace game
