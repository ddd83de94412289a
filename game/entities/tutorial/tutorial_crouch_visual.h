#pragma once

#include <string>

#include "game/entities/tutorial/tutorial_visual.h"

namespace game {

// A figure that crouches at `start_point` and crawls to `end_point`.
class TutorialCrouchVisual : public TutorialVisual {
public:
    static constexpr const char* SCENE_PATH = "entities/tutorial/tutorial_crouch_visual";

    explicit TutorialCrouchVisual(std::string name = "TutorialCrouchVisual");

    double move_speed = 80.0;  // px/s
    // Paths of the markers, relative to the figure (maps give object references).
    std::string start_point;
    std::string end_point;

protected:
    void _ready() override;
    void on_entered() override;
    engine::Task demonstration_pass(int number, bool* go_on) override;
};

}  // namespace game
