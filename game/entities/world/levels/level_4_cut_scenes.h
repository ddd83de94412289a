#pragma once

#include <vector>

#include "game/entities/world/levels/outro_cut_scenes.h"

namespace game {

// The outro after the level-4 boss: the broken tower in the storm, then a dark screen whose
// picture of the power station appears only once the intro list of scene 2 is read.
class Level4CutScenes : public OutroCutScenes {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_4_cut_scenes";

    Level4CutScenes();

    std::vector<std::string> scene_2_replicas_intro;
    std::vector<std::string> scene_2_replicas_outro;
    // The picture of scene 2.
    engine::Control* scene_2_visual = nullptr;

protected:
    void set_up_scene(int scene) override;
    engine::Task play_replicas(int scene) override;
};

}  // namespace game
