#pragma once

#include <string>

#include "game/entities/tutorial/tutorial_visual.h"

namespace game {

// A figure that jumps from `start_point` to a rope at `jump_point` and climbs it to
// `end_point`.
class TutorialJumpRopeVisual : public TutorialVisual {
public:
    static constexpr const char* SCENE_PATH = "entities/tutorial/tutorial_jump_rope_visual";
    // The jump covers ground this many times faster than the climb.
    static constexpr double JUMP_SPEED_FACTOR = 3.0;

    explicit TutorialJumpRopeVisual(std::string name = "TutorialJumpRopeVisual");

    double move_speed = 80.0;  // px/s
    // Paths of the markers, relative to the figure (maps give object references).
    std::string start_point;
    std::string end_point;
    std::string jump_point;

protected:
    void _ready() override;
    void on_entered() override;
    engine::Task demonstration_pass(int number, bool* go_on) override;
};

}  // namespace game
