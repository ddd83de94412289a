// Hand-overs back and forth between two rooms with stand-in enemies in both: every one empties
// and rebuilds the room left, and nothing is left behind (live nodes, hub connections, pools,
// resident memory). MEKKANAUT_SOAK_HANDOVERS sets the number (10,000 in a release build takes
// a few seconds; CI runs the short default). On the same two rooms: a boss fight holds the old
// room's contents through the glide.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/camera/camera_zone.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/pool_manager.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

class HandOverSoakTest : public LevelFixture {
protected:
    // Two rooms side by side on one floor, three walkers and a crate in each, and the hero.
    void build() {
        start(false);
        auto level = std::make_unique<engine::Node2D>("Level");
        auto* controller = level->create_child<RoomController>();
        for (int i = 0; i < 2; ++i) {
            auto* made = controller->create_child<Room>(i == 0 ? "Left" : "Right");
            made->set_position({128.0f + 256.0f * static_cast<float>(i), 112});
            made->left_bound_enabled = i == 1 ? false : true;
            made->right_bound_enabled = i == 0 ? false : true;
            // Instant glides: the soak is about what a hand-over leaves, not how long it takes.
            made->camera_zone->tween_duration = 0;
            for (int k = 0; k < 4; ++k) {
                auto walker = engine::SceneRegistry::instance().instantiate("engine/stand_in_box");
                static_cast<engine::Node2D*>(walker.get())->set_position({-60.0f + 40.0f * static_cast<float>(k), 80});
                (k < 3 ? made->enemies_container : made->reset_items_container)->add_child_node(std::move(walker));
            }
            rooms[i] = made;
        }
        auto* floor = level->create_child<engine::StaticBody2D>("Floor");
        floor->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({512, 16}))
            ->set_position({256, 216});
        level->create_child<engine::CameraDirector2D>("CameraDirector2D");
        auto made = engine::SceneRegistry::instance().instantiate(Player::SCENE_PATH);
        auto* player = static_cast<Player*>(made.get());
        player->set_position({100, 207});
        level->add_child_node(std::move(made));
        ServiceLocator::instance()->PlayerInstance = player;
        tree->root()->add_child(std::move(level));
        EventBus::instance()->on_player_spawned.emit(player);
        run_frames(10);
    }
    // Moves the hero over the border into the other room and lets the hand-over finish.
    void hand_over(int i) {
        Player* player = hero();
        player->set_global_position({i % 2 == 0 ? 262.0f : 250.0f, 207});
        player->velocity = {};
        run_frames(3);
    }
    Room* rooms[2] = {};
};

TEST_F(HandOverSoakTest, BackAndForthLeavesNothingBehind) {
    const char* env = std::getenv("MEKKANAUT_SOAK_HANDOVERS");
    const int count = env ? std::atoi(env) : 200;
    build();
    int changes = 0;
    EventBus::instance()->room_on_active_room_changed.connect([&](Room*) { ++changes; });
    for (int i = 0; i < 10; ++i) hand_over(i);
    const size_t nodes = engine::Node::live_count();
    const size_t connections = EventBus::instance()->connection_count();
    const int pools = PoolManager::instance() ? PoolManager::instance()->pool_count() : 0;
    const long memory = resident_kib();
    changes = 0;
    for (int i = 0; i < count; ++i) hand_over(i);
    std::printf("%d hand-overs: live nodes %zu -> %zu, hub connections %zu -> %zu, pools %d -> %d, resident %ld -> %ld KiB\n",
                count, nodes, engine::Node::live_count(), connections, EventBus::instance()->connection_count(), pools,
                PoolManager::instance() ? PoolManager::instance()->pool_count() : 0, memory, resident_kib());
    EXPECT_EQ(changes, count) << "every move over the border handed the view over";
    EXPECT_FALSE(Global::instance()->input_locked());
    EXPECT_EQ(engine::Node::live_count(), nodes);
    EXPECT_EQ(EventBus::instance()->connection_count(), connections);
    EXPECT_EQ(PoolManager::instance() ? PoolManager::instance()->pool_count() : 0, pools);
    for (Room* room : rooms) {
        EXPECT_EQ(room->enemies_container->get_child_count(), 3) << room->name();
        EXPECT_EQ(room->reset_items_container->get_child_count(), 1) << room->name();
    }
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(resident_kib() - memory, 4096);
#endif
}

// While a boss fight holds the room being left, its enemies and resettable objects live on
// through the glide; when the glide ends the room is rebuilt all the same. Without the fight
// they are gone as soon as the view starts to move.
TEST_F(HandOverSoakTest, BossFightKeepsTheOldRoomsEnemiesUntilTheGlideEnds) {
    build();
    Room* left = rooms[0];
    left->right_camera_limit_enabled = true;  // so the hand-over to the right glides
    for (Room* room : rooms) room->camera_zone->tween_duration = 1;
    bool started = false;
    engine::Node listener("Listener");
    EventBus::instance()->camera_on_camera_start_tween.connect(&listener, [&](engine::Vec2) { started = true; });
    for (const bool fight : {true, false}) {
        SCOPED_TRACE(fight ? "boss fight" : "no fight");
        hero()->set_global_position({100, 207});
        run_frames(90);
        ASSERT_EQ(CameraManager::instance()->current_room.get(), left);
        ASSERT_FALSE(Global::instance()->input_locked());
        left->boss_fight_active = fight;
        engine::WeakRef<engine::Node> enemy(left->enemies_container->get_child(0));
        engine::WeakRef<engine::Node> item(left->reset_items_container->get_child(0));
        started = false;
        hero()->set_global_position({262, 207});
        ASSERT_TRUE(run_until([&] { return started; }, 30));
        run_frames(2);
        EXPECT_EQ(enemy.get() != nullptr, fight) << "they live through the glide only in a boss fight";
        EXPECT_EQ(item.get() != nullptr, fight);
        ASSERT_TRUE(Global::instance()->input_locked()) << "still gliding";
        ASSERT_TRUE(run_until([&] { return !Global::instance()->input_locked(); }, 90));
        run_frames(2);
        EXPECT_EQ(enemy.get(), nullptr) << "rebuilt when the glide ends";
        EXPECT_EQ(item.get(), nullptr);
        EXPECT_EQ(left->enemies_container->get_child_count(), 3);
        EXPECT_EQ(left->reset_items_container->get_child_count(), 1);
        left->boss_fight_active = false;
    }
}

}  // namespace
}  // namespace game::testing
