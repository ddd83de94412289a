#pragma once

#include <vector>

#include "engine/core/task.h"
#include "game/entities/bosses/level_1/states/boss_1_state.h"

namespace engine {
class Node2D;
}

namespace game {

// The blow-off of one of the boss's arms (the machine gun or the flame tower): its explosions go
// off one after another, the arm's sprite goes and the arm drops off as debris. It always plays
// to its end and then completes.
class Boss1BlowOffState : public Boss1State {
public:
    enum class Arm { MACHINEGUN, FLAMETOWER };
    static constexpr double EXPLOSION_GAP_SEC = 0.3;
    static constexpr engine::Vec2 ARM_VELOCITY{50, -100};

    explicit Boss1BlowOffState(Arm arm);

    std::vector<engine::AnimatedSprite2D*> animators;
    engine::Node2D* hand_spawn_point = nullptr;

protected:
    void on_enter(const engine::Variant& params) override;

private:
    engine::Task blow();

    Arm arm_;
};

}  // namespace game
