#pragma once

#include "game/entities/world/levels/finale_scene.h"

namespace engine {
class AnimatedSprite2D;
class Node2D;
}  // namespace engine

namespace game {

class DialogResource;

// Finale scene 1, the rescue: the robot walks in and cuts the rope that holds the tied-up
// Vantor with a laser shot, Vantor drops down, the two talk, Lirabel and Fubb walk in and a
// second dialog follows; then finale scene 2 loads.
class LevelFinal1 : public FinaleScene {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_final_1";

    LevelFinal1();

    engine::AnimatedSprite2D* mekk = nullptr;
    engine::AnimatedSprite2D* vantor = nullptr;
    engine::AnimatedSprite2D* fubb = nullptr;
    engine::AnimatedSprite2D* lirabel = nullptr;
    engine::Node2D* laser = nullptr;
    engine::Node2D* rope_point = nullptr;
    engine::Node2D* rope = nullptr;
    engine::Node2D* mekk_target = nullptr;
    engine::Node2D* fubb_target = nullptr;
    engine::Node2D* lirabel_target = nullptr;
    engine::Node2D* vantor_fall_point = nullptr;

    double offscreen_x = -40.0;
    double mekk_move_time = 1.2;
    double aim_delay = 0.5;
    double laser_time = 0.25;
    double vantor_fall_time = 0.4;
    double vantor_landed_pause = 1.0;
    double walk_in_time = 1.4;
    double step_pause = 0.4;
    AudioManager::Clip laser_sound;
    AudioManager::Clip landing_sound;

    // The two dialogs as shown (built fresh each time).
    DialogResource first_dialog();
    DialogResource second_dialog();

protected:
    void set_up() override;
    engine::Task run_sequence() override;

private:
    engine::Task show_dialog(DialogResource dialog);
    engine::Task walk_in_allies();
};

}  // namespace game
