// Rooms under a room controller: streaming by distance, what a streamed-out room keeps of its
// collision, the rebuild from stored copies, and giving rooms up.
#include <functional>

#include <gtest/gtest.h>

#include "demo/stand_in_box.h"
#include "engine/core/log.h"
#include "engine/physics/area_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/camera/camera_zone.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Builds a small level of rooms at chosen distances and checks what the controller and its rooms
// do as the anchor moves, a room is streamed by hand, or a reset is asked for. make_rooms must run
// first, since nth reads the controller it sets. Distance to the anchor decides which rooms are
// in; a room's first streaming-in also stores the copies that a later reset rebuilds from. Resets
// act only at the end of a frame, so those tests run frames before they look at the children.
class RoomStreamingTest : public LevelFixture {
protected:
    // A controller with rooms centred at `centres`, in that order, under the tree's root.
    // `fill` gives each room its content before the level enters the tree.
    RoomController* make_rooms(std::initializer_list<Vec2> centres, bool streaming = true,
                               const std::function<void(Room*)>& fill = {}) {
        start(false);
        auto level = std::make_unique<engine::Node2D>("Level");
        controller = level->create_child<RoomController>();
        controller->streaming_enabled = streaming;
        int i = 0;
        for (Vec2 centre : centres) {
            // Names count from 1 while nth counts from 0: "Room2" is nth(1).
            auto* made = controller->create_child<Room>("Room" + std::to_string(++i));
            made->set_position(centre);
            if (fill) fill(made);
        }
        // The level goes in last and whole, so the controller and rooms enter the tree with
        // streaming_enabled, positions and content already set. The tree owns them from here on;
        // `controller` only points at them.
        tree->root()->add_child(std::move(level));
        run_frames(1);
        return controller;
    }
    // No range check. Indices follow the controller's current list, so they shift when a room is
    // unregistered.
    Room* nth(int index) const { return controller->rooms()[static_cast<size_t>(index)]; }
    RoomController* controller = nullptr;
};

TEST_F(RoomStreamingTest, KeepsRoomsWithin1400PixelsInclusive) {
    // The third room is off by height, not width, so vertical distance is shown to count as well.
    make_rooms({{0, 0}, {1400, 0}, {0, 1401}, {3000, 0}});
    EXPECT_EQ(controller->anchor(), nth(0)) << "no start marker: the room at (0, 0)";
    EXPECT_TRUE(nth(0)->is_stream_active());
    EXPECT_TRUE(nth(1)->is_stream_active()) << "exactly 1400 px away";
    EXPECT_FALSE(nth(2)->is_stream_active()) << "1401 px away";
    EXPECT_FALSE(nth(2)->visible()) << "never streamed in, it sleeps from the start all the same";
    EXPECT_EQ(nth(2)->process_mode(), engine::ProcessMode::DISABLED);
    EXPECT_EQ(controller->active_rooms(), (std::vector<Room*>{nth(0), nth(1)}));

    controller->set_active_anchor(nth(1));
    EXPECT_TRUE(nth(0)->is_stream_active()) << "1400 px from the new anchor too";
    EXPECT_FALSE(nth(3)->is_stream_active()) << "1600 px away";
    // Room 1 lies 3000 px from this anchor. Unlike the third room, it was in before, so this
    // checks the actual streaming-out.
    controller->set_active_anchor(nth(3));
    EXPECT_FALSE(nth(0)->is_stream_active());
    EXPECT_FALSE(nth(0)->visible());
    EXPECT_EQ(nth(0)->process_mode(), engine::ProcessMode::DISABLED);
}

TEST_F(RoomStreamingTest, StreamedOutRoomLeavesCollisionAndGetsItsFirstLayersBack) {
    engine::StandInBox* box = nullptr;
    make_rooms({{0, 0}, {5000, 0}}, true, [&](Room* room) {
        // `fill` is called for each room; only the far one, out from the start, gets the box.
        if (room->name() != "Room2") return;
        box = room->reset_items_container->create_child<engine::StandInBox>("Crate");
        // Set before the room enters the tree, so 4 and 1 are the values that the first
        // streaming-out saves and clears.
        box->set_collision_layer(4);
        box->set_collision_mask(1);
    });
    Room* far = nth(1);
    EXPECT_FALSE(far->is_stream_active()) << "out from the first pass";
    EXPECT_EQ(box->collision_layer(), 0u);
    EXPECT_EQ(box->collision_mask(), 0u);
    EXPECT_EQ(far->camera_zone->collision_mask(), 0u) << "its zone detects nothing while out";
    // A marker value set while the room is out: a second streaming-out that cleared again would
    // leave 0, and one that saved again would bring back 8 instead of 4 later.
    box->set_collision_layer(8);
    far->set_stream_active(false);
    EXPECT_EQ(box->collision_layer(), 8u) << "streaming out twice changes nothing";
    far->set_stream_active(true);
    EXPECT_EQ(box->collision_layer(), 4u) << "the layers saved at the first streaming-out";
    EXPECT_EQ(box->collision_mask(), 1u);
    EXPECT_EQ(far->camera_zone->collision_mask(), Player::BODY_LAYER);
    EXPECT_TRUE(far->visible());
    EXPECT_EQ(far->process_mode(), engine::ProcessMode::INHERIT);
}

TEST_F(RoomStreamingTest, RebuildRestoresPlainValuesAndPositionsAndKeepsNames) {
    make_rooms({{0, 0}, {5000, 0}});
    Room* far = nth(1);
    // Made through the registry so that the box carries a scene path, which the rebuild needs to
    // make it again.
    auto made = engine::SceneRegistry::instance().instantiate("engine/stand_in_box");
    auto* walker = dynamic_cast<engine::StandInBox*>(made.get());
    ASSERT_TRUE(walker);
    // Released only after the cast is known to have worked; until then `made` still frees the node
    // if the test stops. The next line takes ownership again under the box's own type.
    made.release();
    far->enemies_container->add_child(std::unique_ptr<engine::StandInBox>(walker));
    walker->set_name("Walker");
    // Speed and position are set while the room is still out, because the first streaming-in
    // stores them.
    walker->walk_speed = 12;
    walker->set_position({10, 20});
    // A plain node has no scene to be rebuilt from: it is skipped with a warning, and after the
    // reset it is gone, which leaves one child of two.
    far->enemies_container->create_child<engine::Node2D>("NotAScene");
    {
        engine::ScopedLogCapture log;
        far->set_stream_active(true);
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_EQ(log.warnings()[0], "Room 'Room': 'NotAScene' is not a scene instance, reset skipped.");
    }
    // Changes made after the copies were stored; none of them may survive the reset.
    walker->walk_speed = 99;
    walker->set_position({200, 20});
    engine::WeakRef<engine::StandInBox> old(walker);

    Vec2 added_at{-1, -1};
    bool old_gone_when_added = false;
    // The position is read at the moment of adding, because the box may move during the frames
    // that run before the checks. The handler writes to locals of this test, so it must not fire
    // after the test returns.
    far->enemies_container->child_entered_tree.connect([&](engine::Node* child) {
        added_at = static_cast<engine::Node2D*>(child)->position();
        old_gone_when_added = old.get() == nullptr;
    });
    far->reset();
    EXPECT_EQ(far->enemies_container->get_child_count(), 2) << "nothing happens before the end of the frame";
    run_frames(2);
    EXPECT_TRUE(old_gone_when_added) << "the old children are gone before the copies are added";
    ASSERT_EQ(far->enemies_container->get_child_count(), 1);
    auto* copy = dynamic_cast<engine::StandInBox*>(far->enemies_container->get_child(0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Walker");
    EXPECT_EQ(copy->walk_speed, 12) << "as stored at the first streaming-in";
    EXPECT_EQ(added_at, Vec2(10, 20)) << "placed where the copy says, not where the old one had moved";
    EXPECT_EQ(copy->scene_file_path(), "engine/stand_in_box");
}

TEST_F(RoomStreamingTest, ResetRequestRebuildsEveryRoomButTheOneExcepted) {
    make_rooms({{0, 0}, {300, 0}}, true, [](Room* room) {
        room->enemies_container->add_child_node(engine::SceneRegistry::instance().instantiate("engine/stand_in_box"));
    });
    // Weak references tell the same box from a new one in its place, which a child count alone
    // cannot.
    engine::WeakRef<engine::Node> first(nth(0)->enemies_container->get_child(0));
    engine::WeakRef<engine::Node> second(nth(1)->enemies_container->get_child(0));
    // The event's argument is the room to leave alone.
    EventBus::instance()->on_room_need_reset.emit(nth(0));
    run_frames(2);
    EXPECT_NE(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    // One child again although the old one is gone: the box was replaced, not just removed.
    EXPECT_EQ(nth(1)->enemies_container->get_child_count(), 1);
}

TEST_F(RoomStreamingTest, StreamingOffKeepsEveryRoomIn) {
    make_rooms({{0, 0}, {5000, 0}}, false);
    EXPECT_TRUE(nth(0)->is_stream_active());
    EXPECT_TRUE(nth(1)->is_stream_active());
    // With streaming off the request is ignored, and no anchor is kept.
    controller->set_active_anchor(nth(1));
    EXPECT_EQ(controller->anchor(), nullptr);
}

TEST_F(RoomStreamingTest, UnregisteringTheAnchorFallsBackToTheFirstRoom) {
    make_rooms({{0, 0}, {300, 0}, {5000, 0}});
    ASSERT_EQ(controller->anchor(), nth(0));
    // Both pointers are taken before the removal, after which nth(0) would be the second room.
    Room* first = nth(0);
    Room* second = nth(1);
    Room stranger("Stranger");
    // The camera points at the room about to be given up, so that the hand-over to `stranger` can
    // be seen.
    CameraManager::instance()->current_room = engine::WeakRef<engine::Node>(first);
    controller->unregister_room(first, &stranger);
    // `stranger` becomes the camera's room but cannot be the anchor, so the first room left in the
    // list takes over.
    EXPECT_EQ(controller->anchor(), second) << "the new anchor is not one of the controller's rooms";
    EXPECT_EQ(CameraManager::instance()->current_room.get(), &stranger);
    EXPECT_EQ(controller->rooms().size(), 2u);
    EXPECT_TRUE(second->is_stream_active());
}

TEST_F(RoomStreamingTest, ContainmentIncludesEdgesAndTheFirstRoomWins) {
    // Centres 256 px apart put the shared edge at x = 128. Both rooms contain that point, and the
    // earlier one in the list is returned; one pixel on, only the second does. At y = 113 the
    // point is below both.
    make_rooms({{0, 0}, {256, 0}});
    EXPECT_EQ(controller->find_room_at_position({128, 0}), nth(0)) << "on the shared edge";
    EXPECT_EQ(controller->find_room_at_position({129, 0}), nth(1));
    EXPECT_EQ(controller->find_room_at_position({128, 113}), nullptr);
}

}  // namespace
}  // namespace game::testing
