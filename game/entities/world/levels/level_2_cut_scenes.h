#pragma once

#include <vector>

#include "game/entities/world/levels/outro_cut_scenes.h"

namespace engine {
class AnimatedSprite2D;
}

namespace game {

// The outro after the level-2 boss: the flooded docks in the morning, then the robot rising
// out of the harbour water towards the city on the hill while the narration is typed.
class Level2CutScenes : public OutroCutScenes {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_2_cut_scenes";

    Level2CutScenes();

    std::vector<std::string> scene_2_replicas;
    engine::AnimatedSprite2D* scene_1_animator = nullptr;
    engine::AnimatedSprite2D* scene_2_mekk_animator = nullptr;
    double scene_2_mekk_start_y = 224.0;
    double scene_2_mekk_end_y = 60.0;
    double scene_2_mekk_move_speed = 18.0;

    bool is_rising() const { return rising_; }

protected:
    void _process(double delta) override;
    void set_up_scene(int scene) override;
    engine::Task begin_scene(int scene) override;
    engine::Task play_replicas(int scene) override;
    void stop_scene(int scene) override;

private:
    bool rising_ = false;
    double target_y_ = 0.0;
};

}  // namespace game
