#pragma once

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/render/node2d.h"

namespace engine {
class Area2D;
}

namespace game {

class ArcwrightBoss;
class ElectrifiedWires;
class Player;
class Room;
class Transformator;
class WireSpark;

// Stages Arcwright's fight inside his room of level 5. The hero's first entry through either
// trigger seals the room, heals and locks him, puts him in his armour, walks him to the mark on
// his side, lets the boss jump down and talk (once per save), sends the boss back onto his wire,
// starts the fight and powers the grid. Each fallen transformer cuts its part of the grid; with
// both down the boss loses his shield. At his death the room opens, the win is saved and the
// level's own music comes back. While the fight runs a hero found outside the room is put back
// inside, and each escape is reported once. A room whose fight is won stays open and silent.
class ArcwrightRoomController : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/arcwright/arcwright_room_controller";
    static constexpr const char* INTRO_DIALOG = "arcwright_intro";
    static constexpr const char* PLAYER_PLACEHOLDER = "player";
    static constexpr const char* ARCWRIGHT_DEFEATED_KEY = "arcwright_boss_defeated";
    static constexpr const char* ARCWRIGHT_INTRO_SEEN_KEY = "arcwright_intro_seen";
    static constexpr const char* ESCAPE_EVENT = "arcwright_arena_escape";
    static constexpr double PLAYER_MOVE_TIMEOUT = 3.0;
    // How far inside the room's rectangle an escaped hero is put back.
    static constexpr float ESCAPE_INSET = 24;

    ArcwrightRoomController();
    ~ArcwrightRoomController() override;

    // ---- Links (null: that part is skipped) ----
    Room* room = nullptr;
    ArcwrightBoss* boss = nullptr;
    engine::Area2D* trigger_area_left = nullptr;
    engine::Area2D* trigger_area_right = nullptr;
    engine::Node2D* player_target_left = nullptr;
    engine::Node2D* player_target_right = nullptr;
    Transformator* transformator_left = nullptr;
    Transformator* transformator_right = nullptr;
    WireSpark* left_cable_spark = nullptr;
    WireSpark* right_cable_spark = nullptr;
    WireSpark* top_wire_spark = nullptr;
    WireSpark* bottom_wire_spark = nullptr;
    ElectrifiedWires* electrified_zone = nullptr;

    // ---- Tunables ----
    double arrive_distance = 8.0;
    double settle_delay = 0.3;

    bool is_started() const { return started_; }
    bool is_finished() const { return finished_; }
    bool is_power_on() const { return power_on_; }
    bool left_standing() const { return left_standing_; }
    bool right_standing() const { return right_standing_; }
    bool walk_running() const { return walk_running_; }
    // Sent when the fight is running (the hero is free and the grid has power).
    engine::Signal<> fight_started;

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;

private:
    void on_entered(engine::Node2D* body, bool from_left);
    engine::Task run_encounter(bool from_left);
    engine::Task force_armour(Player& hero);
    engine::Task play_intro_dialog();
    void walk_step(Player& hero, double delta_sec);
    void stop_walk(Player& hero);
    void on_transformer_down(bool left);
    void on_boss_dead();
    void refresh_electric();
    void clear_room_music();
    void keep_hero_inside();
    void lock_hero(Player& hero);
    Player* hero() const;

    bool started_ = false;
    bool finished_ = false;
    bool power_on_ = false;
    bool left_standing_ = false;
    bool right_standing_ = false;
    bool escape_reported_ = false;
    bool walk_running_ = false;
    double walk_timer_ = 0.0;
    engine::WeakRef<engine::Node2D> walk_target_;
    engine::WeakRef<Player> hero_;
};

}  // namespace game
