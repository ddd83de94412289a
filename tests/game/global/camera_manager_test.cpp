// The camera register: the shake gate over level unloads, room cameras, the hero and his own
// camera; fields that outlive their objects read as null.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/virtual_camera_2d.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class CameraManagerTest : public GameFixture {
protected:
    void SetUp() override {
        start(false);
        reg = CameraManager::instance();
        ASSERT_NE(reg, nullptr);
        build_world();
    }
    // A room with its camera as the current one, and a live hero with his own camera.
    void build_world() {
        if (room) room->queue_free();
        if (hero) hero->queue_free();
        run_frames(1);
        room = tree->root()->create_child<engine::Node>("Room1");
        camera = room->create_child<engine::VirtualCamera2D>("Camera");
        hero = tree->root()->create_child<engine::Node>("Hero");
        hero->add_to_group("player");
        hero_camera = hero->create_child<engine::Node>("HeroCamera");
        reg->hero_view = [this] { return CameraManager::HeroView{hero, hero_camera}; };
        reg->current_camera = camera;
        reg->current_room = room;
    }
    CameraManager* reg = nullptr;
    engine::Node* room = nullptr;
    engine::VirtualCamera2D* camera = nullptr;
    engine::Node* hero = nullptr;
    engine::Node* hero_camera = nullptr;
};

TEST_F(CameraManagerTest, ShakeGate) {
    struct Case {
        std::string name;
        std::function<void()> change;
        bool expected;
    };
    const Case cases[] = {
        {"everything in place", [] {}, true},
        {"no room camera", [this] { reg->current_camera = nullptr; }, false},
        {"room camera freed", [this] { camera->queue_free(); run_frames(1); }, false},
        {"no hero", [this] { hero = nullptr; }, false},
        {"hero out of the player group (dead)", [this] { hero->remove_from_group("player"); }, false},
        {"hero without his camera", [this] { hero_camera = nullptr; }, false},
        {"no hero lookup installed", [this] { reg->hero_view = nullptr; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build_world();
        c.change();
        EXPECT_EQ(reg->can_camera_shake(), c.expected);
    }
}

TEST_F(CameraManagerTest, NoShakeFromLevelUnloadUntilTheGameIsReady) {
    ASSERT_TRUE(reg->can_camera_shake());
    EventBus::instance()->level_on_level_unloaded.emit();
    // The register still names the old level's camera, yet the gate is shut.
    EXPECT_EQ(reg->current_camera.get(), camera);
    EXPECT_FALSE(reg->can_camera_shake());

    // The new level's camera takes over; the gate stays shut until the game is ready.
    auto* new_room = tree->root()->create_child<engine::Node>("Room2");
    auto* new_camera = new_room->create_child<engine::VirtualCamera2D>("Camera");
    reg->previous_camera = reg->current_camera;
    reg->previous_room = reg->current_room;
    reg->current_camera = new_camera;
    reg->current_room = new_room;
    room->queue_free();
    run_frames(1);
    EXPECT_FALSE(reg->can_camera_shake());
    EventBus::instance()->on_game_ready.emit();
    EXPECT_TRUE(reg->can_camera_shake());
    // The old level's room and camera are gone: the register reads them as absent.
    EXPECT_EQ(reg->previous_camera.get(), nullptr);
    EXPECT_EQ(reg->previous_room.get(), nullptr);
    EXPECT_EQ(reg->current_room.get(), new_room);
}

TEST_F(CameraManagerTest, DeadHeroDropsTheCameraAndShutsTheGate) {
    hero->remove_from_group("player");
    EXPECT_FALSE(reg->can_camera_shake());
    // His dead state lets go of the camera 2 s later; even back in the group nothing shakes.
    reg->current_camera = nullptr;
    hero->add_to_group("player");
    EXPECT_FALSE(reg->can_camera_shake());
}

}  // namespace
}  // namespace game::testing
