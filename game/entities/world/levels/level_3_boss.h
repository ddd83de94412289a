#pragma once

#include <string>

#include "engine/core/weak_ref.h"
#include "game/entities/world/levels/boss_arena_director.h"

namespace engine {
class ParallaxLayer;
}

namespace game {

class BossLevel3;

// The level-3 boss level: a chase on a highway. The hero drives from a start room into the
// arena room, the truck rolls in behind him from the left and, a second after it has landed,
// the road starts to scroll under him: the hero, the road's floor segments and the skyline
// drift left at the speed the truck announces, so a hero who stands still rides back into the
// truck. The segments wrap round to the right so that the road never ends. The start room is
// removed once the intro is over. The first hit of the fight that leaves the hero at half
// health or less (but alive) calls the rescue helicopter, once per load of the level. After
// the truck's death the win pose follows at once, then the outro and level 4 with its card.
class Level3Boss : public BossArenaDirector {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_3_boss";
    static constexpr const char* MAP_KEY = "level3boss";
    // The rooms of the map by their object names.
    static constexpr const char* START_ROOM = "Room_Start";
    static constexpr const char* ARENA_ROOM = "Room_Arena";
    // The map's tile layers that are the road's floor segments (this prefix and a number), and
    // the parallax layer the map builder makes of its repeating skyline.
    static constexpr const char* SEGMENT_PREFIX = "RoadSegment";
    static constexpr const char* SKYLINE_PARALLAX = "SkylineParallax";
    // The parent the director gives the floor segments; it sits at the arena room's left edge.
    static constexpr const char* SCROLL_ROOMS = "ScrollRooms";
    static constexpr int BOSS_Z_INDEX = 0;
    // The hero's pause after the drive before the truck shows itself.
    static constexpr double DRIVE_SETTLE_SEC = 0.25;

    Level3Boss();
    ~Level3Boss() override;

    // ---- Links and tunables ----
    Room* start_room = nullptr;
    Room* arena_room = nullptr;
    engine::Node2D* boss_spawn_point = nullptr;
    engine::Node2D* cutscene_drive_target = nullptr;
    double room_width = 256.0;
    double arena_floor_y = 176.0;
    double intro_drive_duration = 2.6;
    double scroll_start_delay = 1.0;
    double boss_intro_spawn_offset_x = -220.0;
    double player_drift_speed = 28.0;
    engine::ParallaxLayer* background_parallax = nullptr;
    engine::Node2D* scroll_rooms = nullptr;
    double parallax_scroll_factor = 1.0;
    double scroll_rooms_scroll_factor = 1.0;
    // The rescue helicopter's scene; empty calls nothing (the one call of the load is used up).
    std::string helicopter_rescue_scene;
    double helicopter_rescue_hp_fraction = 0.5;
    bool debug_helicopter_rescue_on_start = false;

    BossLevel3* level_boss() const;
    // The road's speed now (0 until the scroll starts and after the victory begins).
    double drift_speed() const { return drift_speed_; }
    bool scroll_running() const { return scroll_running_; }
    double enrage_multiplier() const { return enrage_multiplier_; }
    bool helicopter_called() const { return helicopter_called_; }
    // The helicopter this load called, while it lives.
    engine::Node2D* helicopter() const { return helicopter_.get(); }
    // The least x the road carries the hero to: his body against the arena's left wall.
    double drift_left_limit() const;

    // Moves every 2D child of `parent` left by `distance`, then, in child order, puts each one
    // that has passed `-width` right after the rightmost of them, so that the segments stay
    // one after another with no gap.
    static void scroll_segments(engine::Node& parent, double distance, double width);

protected:
    void _ready() override;
    void _exit_tree() override;
    void _physics_process(double delta_sec) override;
    engine::Task stage_fight() override;
    engine::Signal<>* boss_dead_signal() override;
    void before_next_level() override;

private:
    engine::Task open_rooms();
    engine::Task drive_in();
    // The truck made at its spawn point, hidden, with its anchor and road speed, its road
    // signals heard and the victory shield raised as soon as it starts to die.
    BossLevel3* place_truck();
    void start_scroll();
    void remove_start_room();
    void set_arena_walls(bool enabled);
    // The room's camera takes the view within the room's own limits, following the hero or not.
    void activate_room_camera(Room* target, bool follow_hero);
    void on_player_take_damage(int amount, const std::string& source);
    void spawn_helicopter();
    void on_truck_dead();
    void gather_scroll_segments();

    double drift_speed_ = 0;
    double background_factor_ = 1;
    double segment_factor_ = 1;
    double enrage_multiplier_ = 1;
    bool scroll_running_ = false;
    // From the start of the staging until the fight starts: input stays locked.
    bool intro_running_ = false;
    bool helicopter_called_ = false;
    engine::WeakRef<engine::Node2D> helicopter_;
};

}  // namespace game
