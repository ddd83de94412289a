#pragma once

#include <string>
#include <vector>

#include "game/entities/tutorial/tutorial_visual.h"

namespace game {

// A figure that plays its list of animations in turn, pausing `loop_pause` after the last.
class TutorialActionVisual : public TutorialVisual {
public:
    static constexpr const char* SCENE_PATH = "entities/tutorial/tutorial_action_visual";

    explicit TutorialActionVisual(std::string name = "TutorialActionVisual");

    double loop_pause = 0.6;  // s
    std::vector<std::string> animations;

protected:
    void on_entered() override;
    engine::Task demonstration_pass(int number, bool* go_on) override;
};

}  // namespace game
