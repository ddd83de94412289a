#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/headless_game.h"
#include "demo/demo_classes.h"
#include "engine/core/class_db.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"
#include "engine/input/input.h"
#include "engine/io/user_data_dir.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/platform/headless/headless_window.h"
#include "engine/platform/os/os.h"
#include "engine/platform/window_service.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/snarvel_gunner/snarvel_gunner.h"
#include "game/entities/player/player.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"
#include "game/game_setup.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"

namespace {

constexpr int ENEMIES_PER_ROOM = 10;
// Room widths in screens, repeated along the level: the one- to four-screen rooms of the
// levels' room plans, most of them wider than a screen.
constexpr int ROOM_SCREENS[] = {1, 2, 3, 1, 4, 2, 1, 3, 2, 2};
constexpr float SCREEN_WIDTH = 256;
constexpr float SCREEN_HEIGHT = 224;

// A stand-in enemy: the enemy base (asleep while off screen, detection area, on-screen
// notifier) walking to and fro on its floor, harmless to the hero.
class StandInWalker : public game::Enemy {
public:
    static constexpr const char* SCENE_PATH = "bench/stand_in_walker";
    static constexpr float WALK_SPEED = 30;

    StandInWalker() : game::Enemy("StandInWalker") {
        build_parts({10, 14}, {16, 14}, game::SnarvelGunner::SPRITE_SHEET, "audio/sfx/enemy_dead");
        detection_area->set_collision_mask(0);
    }

    static void register_scene() {
        engine::SceneRegistry& scenes = engine::SceneRegistry::instance();
        if (scenes.has(SCENE_PATH)) return;
        engine::ClassDB::instance().register_class<StandInWalker, game::Enemy>("StandInWalker");
        scenes.register_scene(SCENE_PATH, [] { return std::unique_ptr<engine::Node>(std::make_unique<StandInWalker>()); });
    }

protected:
    void _enemy_physics_process(double delta_sec) override {
        if (!is_on_floor()) velocity.y += 500.0f * static_cast<float>(delta_sec);
        if (is_on_wall() && get_wall_normal().x * direction_ < 0) direction_ = -direction_;
        velocity.x = WALK_SPEED * direction_;
        move_and_slide();
    }

private:
    float direction_ = 1;
};

// The game's services and a generated level of `rooms` rooms in a row, one to four screens
// wide, each with its own floor and ten stand-in enemies spread over it, and the hero walking
// through it.
struct GeneratedLevel : HeadlessGame {
    explicit GeneratedLevel(int rooms) : HeadlessGame("mekkanaut_bench_level") {
        StandInWalker::register_scene();
        auto level = std::make_unique<engine::Node2D>("GeneratedLevel");
        auto* controller = level->create_child<game::RoomController>();
        for (int i = 0; i < rooms; ++i) {
            const float room_width = SCREEN_WIDTH * static_cast<float>(ROOM_SCREENS[i % std::size(ROOM_SCREENS)]);
            auto* room = controller->create_child<game::Room>("Room" + std::to_string(i + 1));
            room->set_size({room_width, SCREEN_HEIGHT});
            room->set_position({width + room_width / 2, SCREEN_HEIGHT / 2});
            room->left_bound_enabled = i == 0;
            room->right_bound_enabled = i == rooms - 1;
            // Each room's own floor, streamed with it.
            auto* floor = room->create_child<engine::StaticBody2D>("Floor");
            floor->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({room_width, 16}))
                ->set_position({0, 104});
            const float spacing = room_width / static_cast<float>(ENEMIES_PER_ROOM);
            for (int k = 0; k < ENEMIES_PER_ROOM; ++k) {
                auto enemy = engine::SceneRegistry::instance().instantiate(StandInWalker::SCENE_PATH);
                static_cast<engine::Node2D*>(enemy.get())
                    ->set_position({-room_width / 2 + spacing * (static_cast<float>(k) + 0.5f), 89});
                room->enemies_container->add_child_node(std::move(enemy));
            }
            width += room_width;
        }
        level->create_child<engine::CameraDirector2D>("CameraDirector2D");
        auto made = engine::SceneRegistry::instance().instantiate(game::Player::SCENE_PATH);
        hero = static_cast<game::Player*>(made.get());
        hero->set_position({40, 207});
        level->add_child_node(std::move(made));
        game::ServiceLocator::instance()->PlayerInstance = hero;
        tree.root()->add_child(std::move(level));
        game::EventBus::instance()->on_player_spawned.emit(hero);
        for (int i = 0; i < 60; ++i) step();
        tree.input().action_press("right");
    }
    game::Player* hero = nullptr;
    float width = 0;
};

// One frame of one physics step with the hero walking to and fro through the level, handing
// the camera over at every border; the argument is the number of rooms.
void BM_LevelStepRooms(benchmark::State& state) {
    GeneratedLevel level(static_cast<int>(state.range(0)));
    bool right = true;
    for (auto _ : state) {
        const float x = level.hero->global_position().x;
        if ((right && x > level.width - 40) || (!right && x < 40)) {
            level.tree.input().action_release(right ? "right" : "left");
            right = !right;
            level.tree.input().action_press(right ? "right" : "left");
        }
        level.step();
    }
}
BENCHMARK(BM_LevelStepRooms)->Arg(4)->Arg(12)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
