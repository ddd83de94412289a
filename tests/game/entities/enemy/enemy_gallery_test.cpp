// The enemy gallery's enemies (with the kinds of its fifth screen set on its floor) in a room
// of their own, through the rooms' own rebuild: the hero kills them all (and lets the barrel's
// mouse out), leaves the room and comes back to find them all fresh, thousands of times without
// leaving anything behind (live nodes, hub connections, resident memory). MEKKANAUT_SOAK_REBUILDS sets the number of rebuilds (5,000 by default,
// 200 when CI is set).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_starter.h"
#include "engine/scene/tiled_map.h"
#include "game/entities/camera/camera_zone.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/mouse_in_barrel/barrel.h"
#include "game/entities/enemy/mouse_in_barrel/mouse_in_barrel.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "tests/game/entities/enemy/enemy_fixture.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

constexpr float FLOOR_Y = 208;
// The gallery room spans the test map's first four screens; the hero leaves it to the right.
constexpr float BORDER_X = 1024;

// The kinds of the fifth screen and where each stands on the gallery's floor (its body's
// half height above FLOOR_Y), between the others and out of the hero's view at the border.
struct PlacedKind {
    const char* scene;
    engine::Vec2 at;
};
const PlacedKind FIFTH_SCREEN_KINDS[] = {
    {"entities/enemy/snarvel_bomber/snarvel_bomber", {100, FLOOR_Y - 8}},
    {"entities/enemy/snarvel_shooter/snarvel_shooter", {270, FLOOR_Y - 8}},
    {"entities/enemy/snarvel_driller/snarvel_driller", {360, FLOOR_Y - 7}},
    {"entities/enemy/crudgeon_resine/crudgeon_resine", {470, FLOOR_Y - 9}},
    {"entities/enemy/crudgeon_pistol/crudgeon_pistol", {620, FLOOR_Y - 9}},
    {"entities/enemy/grobb_scooter/grobb_scooter", {50, FLOOR_Y - 9}},
};

class EnemyGalleryTest : public LevelFixture {
protected:
    void SetUp() override {
        start(false);
        auto map = engine::TiledMap::load(engine::default_assets_dir() + "/levels/test_level_enemies.tmj");
        ASSERT_TRUE(map.has_value());
        auto level = std::make_unique<engine::Node2D>("Level");
        auto* controller = level->create_child<RoomController>();
        gallery = controller->create_child<Room>("Gallery");
        gallery->set_size({BORDER_X, 224});
        gallery->set_position({BORDER_X / 2, 112});
        gallery->right_bound_enabled = false;
        next = controller->create_child<Room>("Next");
        next->set_position({BORDER_X + 128, 112});
        next->left_bound_enabled = false;
        for (Room* room : {gallery, next}) room->camera_zone->tween_duration = 0;
        // The gallery's objects go into its room, as a level puts a map's enemies into rooms.
        // Those of the fifth screen, which stand on that screen's own blocks, have a walk of
        // their own (enemy_gallery_fifth_room_test).
        auto built = engine::MapBuilder::build(*map);
        for (engine::Node* layer : built->get_children()) {
            for (engine::Node* object : layer->get_children()) {
                auto* placed = dynamic_cast<engine::Node2D*>(object);
                if (!placed || placed->position().x >= BORDER_X) continue;
                const engine::Vec2 at = placed->position() - gallery->position();
                placed->reparent(gallery->enemies_container);
                placed->set_position(at);
            }
        }
        // The kinds met on the fifth screen stand here too, on the floor, so that the rebuilds
        // make them again.
        for (const auto& [scene, at] : FIFTH_SCREEN_KINDS) {
            auto kind = engine::SceneRegistry::instance().instantiate(scene);
            auto* placed = dynamic_cast<engine::Node2D*>(kind.get());
            ASSERT_NE(placed, nullptr) << scene;
            placed->set_position(at - gallery->position());
            gallery->enemies_container->add_child_node(std::move(kind));
        }
        auto* floor = level->create_child<engine::StaticBody2D>("Floor");
        floor->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({BORDER_X + 256, 16}))
            ->set_position({(BORDER_X + 256) / 2, FLOOR_Y + 8});
        level->create_child<engine::CameraDirector2D>("CameraDirector2D");
        auto made = engine::SceneRegistry::instance().instantiate(Player::SCENE_PATH);
        auto* player = static_cast<Player*>(made.get());
        player->set_position({BORDER_X - 24, FLOOR_Y - 1});
        level->add_child_node(std::move(made));
        ServiceLocator::instance()->PlayerInstance = player;
        tree->root()->add_child(std::move(level));
        EventBus::instance()->on_player_spawned.emit(player);
        run_frames(10);
    }
    // Over the border into the other room and back: each hand-over rebuilds the room left.
    void leave_and_come_back() {
        for (float x : {BORDER_X + 6, BORDER_X - 6}) {
            hero()->set_global_position({x, FLOOR_Y - 1});
            hero()->velocity = {};
            run_frames(3);
        }
    }
    template <class T>
    std::vector<T*> in_gallery() const {
        std::vector<T*> found;
        for (engine::Node* child : gallery->enemies_container->get_children()) {
            if (auto* wanted = dynamic_cast<T*>(child); wanted && !child->is_queued_for_deletion()) found.push_back(wanted);
        }
        return found;
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> names;
        for (Enemy* enemy : in_gallery<Enemy>()) names.push_back(enemy->telemetry_name());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Every enemy dies (as in a kill zone: off screen too).
    void kill_all() {
        for (Enemy* enemy : in_gallery<Enemy>()) enemy->dead({0, -200});
    }
    Room* gallery = nullptr;
    Room* next = nullptr;
};

TEST_F(EnemyGalleryTest, OneOfEachKindComesBackFreshAfterEveryoneWasKilled) {
    const std::vector<std::string> placed = {
        "bat",           "crow",           "crudgeon_pistol", "crudgeon_resine", "grobb_bomber",
        "grobb_scooter", "grobb_with_pistol", "knife_duck", "pirahna", "snarvel_bomber", "snarvel_driller",
        "snarvel_gunner", "snarvel_heavy", "snarvel_jack_hammer", "snarvel_shield", "snarvel_shooter",
        "snarvel_walker_jumper", "snarvel_wheel", "snarvel_with_shovel", "turtle"};
    EXPECT_EQ(kinds(), placed);
    ASSERT_EQ(in_gallery<Barrel>().size(), 1u);
    EXPECT_EQ(CameraManager::instance()->current_room.get(), gallery);
    // The hero walks up to the barrel, which lets its mouse out into the gallery.
    Barrel* barrel = in_gallery<Barrel>()[0];
    hero()->set_global_position(barrel->global_position() + engine::Vec2(30, 7));
    run_frames(60);  // the view follows him there
    ASSERT_TRUE(barrel->is_on_screen());
    seed_for_a_mouse(*tree);
    hero()->set_global_position(barrel->global_position() + engine::Vec2(0, 7));
    run_frames(3);
    EXPECT_TRUE(barrel->is_spawned);
    ASSERT_EQ(in_gallery<MouseInBarrel>().size(), 1u) << "a mouse (not the pickup) came out";
    hero()->set_global_position({BORDER_X - 24, FLOOR_Y - 1});
    run_frames(3);
    kill_all();
    for (Enemy* enemy : in_gallery<Enemy>()) EXPECT_TRUE(enemy->is_dead) << enemy->telemetry_name();

    leave_and_come_back();
    EXPECT_EQ(kinds(), placed) << "the mouse let out at run time is not made again";
    for (Enemy* enemy : in_gallery<Enemy>()) {
        SCOPED_TRACE(enemy->telemetry_name());
        EXPECT_FALSE(enemy->is_dead);
        EXPECT_EQ(enemy->current_health, enemy->health);
        // Kinds with logic of their own have no state machine.
        if (enemy->state_machine) {
            EXPECT_EQ(enemy->state_machine->current_state, enemy->initial_state);
        }
    }
    ASSERT_EQ(in_gallery<Barrel>().size(), 1u);
    EXPECT_FALSE(in_gallery<Barrel>()[0]->is_spawned) << "the barrel can release again";
}

TEST_F(EnemyGalleryTest, ThousandsOfRebuildsLeaveNothingBehind) {
    const char* env = std::getenv("MEKKANAUT_SOAK_REBUILDS");
    const int rebuilds = env ? std::atoi(env) : (std::getenv("CI") ? 200 : 5000);
    for (int i = 0; i < 4; ++i) leave_and_come_back();
    const size_t placed = in_gallery<Enemy>().size();
    const size_t nodes = engine::Node::live_count();
    const size_t connections = EventBus::instance()->connection_count();
    const long memory = resident_kib();
    for (int i = 0; i < rebuilds; ++i) {
        if (i % 2 == 0) kill_all();
        leave_and_come_back();
        const std::vector<Enemy*> fresh = in_gallery<Enemy>();
        ASSERT_EQ(fresh.size(), placed) << "rebuild " << i;
        ASSERT_TRUE(std::none_of(fresh.begin(), fresh.end(), [](Enemy* e) { return e->is_dead; })) << "rebuild " << i;
    }
    run_frames(2);
    std::printf("%d rebuilds: live nodes %zu -> %zu, hub connections %zu -> %zu, resident %ld -> %ld KiB\n", rebuilds,
                nodes, engine::Node::live_count(), connections, EventBus::instance()->connection_count(), memory,
                resident_kib());
    EXPECT_EQ(engine::Node::live_count(), nodes);
    EXPECT_EQ(EventBus::instance()->connection_count(), connections);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(resident_kib() - memory, 4096);
#endif
}

}  // namespace
}  // namespace game::testing
