#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/headless_game.h"
#include "demo/demo_classes.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"
#include "engine/input/input.h"
#include "engine/io/user_data_dir.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/platform/headless/headless_window.h"
#include "engine/platform/os/os.h"
#include "engine/platform/window_service.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/player/player.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"
#include "game/game_setup.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"

namespace {

constexpr int ENEMIES_PER_ROOM = 10;

// The game's services and a generated level of `rooms` screen-sized rooms in a row, each with
// its own floor and ten walking stand-in enemies, and the hero walking through it.
struct GeneratedLevel : HeadlessGame {
    explicit GeneratedLevel(int rooms) : HeadlessGame("mekkanaut_bench_level") {
        width = 256.0f * static_cast<float>(rooms);
        auto level = std::make_unique<engine::Node2D>("GeneratedLevel");
        auto* controller = level->create_child<game::RoomController>();
        for (int i = 0; i < rooms; ++i) {
            auto* room = controller->create_child<game::Room>("Room" + std::to_string(i + 1));
            room->set_position({128.0f + 256.0f * static_cast<float>(i), 112});
            room->left_bound_enabled = i == 0;
            room->right_bound_enabled = i == rooms - 1;
            // Each room's own floor, streamed with it.
            auto* floor = room->create_child<engine::StaticBody2D>("Floor");
            floor->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({256, 16}))
                ->set_position({0, 104});
            for (int k = 0; k < ENEMIES_PER_ROOM; ++k) {
                auto enemy = engine::SceneRegistry::instance().instantiate("engine/stand_in_box");
                auto* body = static_cast<engine::CharacterBody2D*>(enemy.get());
                body->set_position({-110.0f + 22.0f * static_cast<float>(k), 90});
                body->set_collision_layer(4);
                room->enemies_container->add_child_node(std::move(enemy));
            }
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
