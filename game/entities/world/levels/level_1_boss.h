#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "game/entities/world/levels/boss_arena_director.h"

namespace game {

class BossLevel1;
class DialogResource;

// The level-1 boss level: a factory hall where the war machine rides in, loads its missiles
// and, on a save's first visit, announces itself, while the hero walks in; then stage 1 starts
// and the machine runs its fight by itself. A death in the second or a later stage after the
// riding machine's body touched the hero leaves the crawl hint for level 1.
class Level1Boss : public BossArenaDirector {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_1_boss";
    static constexpr const char* MAP_KEY = "level1boss";
    static constexpr const char* INTRO_DIALOG_SEEN_KEY = "boss_1_intro_seen";
    static constexpr const char* INTRO_TEXT_KEY = "INTRUDER_DETECTED_DESTROY_2";
    static constexpr const char* INTRO_SPEAKER = "boss_1";
    static constexpr double MOVER_LIMIT_SEC = 3.0;
    static constexpr float ARRIVE_PX = 5;
    static constexpr double CUTSCENE_OPEN_SEC = 1.0;
    static constexpr double SETTLE_SEC = 0.1;

    Level1Boss();
    ~Level1Boss() override;

    engine::Node2D* player_move_point = nullptr;
    engine::Node2D* boss_spawn_point = nullptr;
    engine::Node2D* boss_move_point = nullptr;
    std::string intro_music = "audio/music/boss1_intro";

    engine::Signal<> player_moved;
    engine::Signal<> boss_moved;

    BossLevel1* level_boss() const;
    bool intro_dialog_shown() const { return intro_dialog_ != nullptr; }

protected:
    void _physics_process(double delta_sec) override;
    void start_music() override;
    engine::Task stage_fight() override;
    engine::Signal<>* boss_dead_signal() override;
    void on_hero_died() override;

private:
    // One mover: a body driven toward a marker until it is within 5 px or 3 s have passed.
    struct Mover {
        bool running = false;
        double elapsed = 0.0;
    };
    void drive_boss(double delta_sec);
    void drive_hero(double delta_sec);
    engine::Task play_intro_dialog();
    void play_intro_music();

    Mover boss_mover_;
    Mover hero_mover_;
    std::unique_ptr<DialogResource> intro_dialog_;
};

}  // namespace game
