#pragma once

#include <vector>

#include "engine/core/task.h"
#include "game/entities/world/levels/outro_cut_scenes.h"

namespace engine {
class AnimatedSprite2D;
}

namespace game {

enum class Level1CutSceneMekkState { TURN, MOVE_LEFT, MOVE_RIGHT };

// The outro after the level-1 boss: the wrecked factory, then the robot pacing to and fro at
// the workshop while the inventor talks in a speech box. It is the node "CutScenes" of the
// level-1 boss scene's overlay layer.
class Level1CutScenes : public OutroCutScenes {
public:
    static constexpr float WALK_LEFT_X = 80;
    static constexpr float WALK_RIGHT_X = 175;
    static constexpr float WALK_Y = 105;

    Level1CutScenes();

    std::vector<std::string> scene_2_replicas;
    double move_speed = 500.0;
    engine::AnimatedSprite2D* scene_2_mekk_animator = nullptr;
    engine::AnimatedSprite2D* scene_2_animator = nullptr;
    engine::Control* scene_2_dialog_box = nullptr;

    bool need_move = false;
    Level1CutSceneMekkState current_state = Level1CutSceneMekkState::MOVE_RIGHT;

    // Places the robot at the left end facing right and lets it walk.
    void start_walk();

protected:
    void _process(double delta) override;
    void set_up_scene(int scene) override;
    engine::Task begin_scene(int scene) override;
    engine::Task play_replicas(int scene) override;
    void stop_scene(int scene) override;
    void on_typing(int scene, bool typing) override;

private:
    engine::Task turn();
};

}  // namespace game
