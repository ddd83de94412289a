#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "game/entities/dialog_system/dialog_resource.h"
#include "game/entities/world/levels/boss_arena_director.h"

namespace game {

class GrimshankBoss;
class GrimshankLever;
class SpikeGirder;

// The level-5 boss level: the storm keep's roof where the last villain waits. The hero walks in
// to his mark behind the letterbox bars, Grimshank beams in and, on the first arrival in a
// save, says his piece; then the fight runs by itself (phases, lever, girder, robots) until he
// falls. The room's own camera zone is switched off from the start, so no hand-over can move
// the view. After a 1 s pause, the win pose and the toasts, the first finale scene loads.
class Level5Boss : public BossArenaDirector {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_5_boss";
    static constexpr const char* MAP_KEY = "level5boss";
    static constexpr const char* INTRO_DIALOG = "grimshank_intro";
    static constexpr const char* PLAYER_PLACEHOLDER = "player";
    static constexpr const char* INTRO_DIALOG_SEEN_KEY = "grimshank_intro_seen";
    static constexpr double PLAYER_MOVE_TIMEOUT = 3.0;
    static constexpr int BOSS_Z_INDEX = 6;

    Level5Boss();
    ~Level5Boss() override;

    // ---- Links (found in the map by name) and tunables ----
    engine::Node2D* player_move_point = nullptr;
    engine::Node2D* boss_appear_point = nullptr;
    std::vector<engine::Node2D*> appear_points;
    engine::Node2D* lever_point = nullptr;
    GrimshankLever* lever = nullptr;
    SpikeGirder* girder = nullptr;
    std::string tavrok_scene;
    engine::Node2D* tavrok_spawn_left = nullptr;
    engine::Node2D* tavrok_spawn_right = nullptr;
    double arrive_distance = 5.0;
    // The intro dialog as authored (never changed: each showing works on a copy); none plays
    // no dialog.
    std::optional<DialogResource> intro_dialog;

    GrimshankBoss* level_boss() const;
    // True while the hero walks in to his mark.
    bool moving_player() const { return moving_player_; }

    // The walk-in: the hero walks to the move point's x, at most PLAYER_MOVE_TIMEOUT.
    engine::Task move_player_to_target();
    // The intro dialog, once per save, with the hero's lines spoken by his current form.
    engine::Task start_dialog();

protected:
    engine::Task stage_fight() override;
    engine::Signal<>* boss_dead_signal() override;
    void _physics_process(double delta_sec) override;

private:
    GrimshankBoss* place_boss();
    void switch_off_camera_zone();
    void step_walk_in(double delta_sec);

    bool moving_player_ = false;
    double player_move_timer_ = 0.0;
};

}  // namespace game
