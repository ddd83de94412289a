#pragma once

#include <vector>

#include "game/entities/world/levels/outro_cut_scenes.h"

namespace game {

// The outro after the level-3 chase: the truck wrecked on the mountain road, then the rescue
// helicopter over the valley, its picture shown through both of scene 2's lists.
class Level3CutScenes : public OutroCutScenes {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_3_cut_scenes";

    Level3CutScenes();

    std::vector<std::string> scene_2_replicas_intro;
    std::vector<std::string> scene_2_replicas_outro;
    // The picture of scene 2.
    engine::Control* scene_2_visual = nullptr;

protected:
    void set_up_scene(int scene) override;
    engine::Task play_replicas(int scene) override;
};

}  // namespace game
