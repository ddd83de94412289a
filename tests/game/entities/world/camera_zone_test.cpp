// Camera hand-overs in the test level, played with the input map: sideways with and without the
// old room's camera limit, up and down between a room and the one below it, shakes.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene/virtual_camera_2d.h"
#include "game/entities/camera/camera_zone.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class CameraZoneTest : public LevelFixture {
protected:
    struct HandOver {
        std::string room;
        Vec2 moved;  // the hero's move since the last frame, push included
        bool locked;
        Vec2 pushed;  // the move less the step his speed of the last frame makes
        bool on_rope;
        size_t starts;  // glide starts announced so far
    };

    void SetUp() override {
        start();
        load("test_level");
        EventBus* bus = EventBus::instance();
        bus->camera_on_camera_start_tween.connect([this](Vec2 v) { starts.push_back(v); });
        bus->camera_on_camera_end_tween.connect([this](Vec2 v) { ends.push_back(v); });
        bus->on_items_need_reset.connect([this] { ++item_resets; });
        bus->room_on_active_room_changed.connect([this](Room* room) {
            const Vec2 moved = hero()->global_position() - last_position;
            hand_overs.push_back({room ? room->name() : "none", moved, Global::instance()->input_locked(),
                                  moved - last_velocity / 60.0f, hero()->is_on_rope, starts.size()});
        });
        tree->process_frame.connect([this] {
            if (!hero()) return;
            last_position = hero()->global_position();
            last_velocity = hero()->velocity;
        });
    }
    void clear() {
        starts.clear();
        ends.clear();
        hand_overs.clear();
        item_resets = 0;
    }
    // Puts the hero down at `at` and waits until the view has settled on him.
    void put_hero(Vec2 at) {
        if (hero()->is_on_rope) hero()->release_rope();
        hero()->set_global_position(at);
        hero()->velocity = {};
        run_frames(120);
        clear();
    }
    CameraManager* cameras() const { return CameraManager::instance(); }
    bool locked() const { return Global::instance()->input_locked(); }

    std::vector<Vec2> starts;
    std::vector<Vec2> ends;
    std::vector<HandOver> hand_overs;
    int item_resets = 0;
    Vec2 last_position;
    Vec2 last_velocity;
};

TEST_F(CameraZoneTest, SidewaysWithTheLimitOffNeitherLocksNorPushes) {
    ASSERT_EQ(cameras()->current_room.get(), room("Room1"));
    ASSERT_FALSE(room("Room1")->right_camera_limit_enabled);
    input().action_press("right");
    ASSERT_TRUE(run_until([&] { return !hand_overs.empty(); }, 600));
    EXPECT_EQ(hand_overs[0].room, "Room2");
    EXPECT_FALSE(hand_overs[0].locked);
    EXPECT_LT(std::abs(hand_overs[0].moved.x), 2.0f) << "walking only, no push";
    run_frames(5);
    EXPECT_FALSE(locked());
    EXPECT_EQ(item_resets, 0);
    EXPECT_EQ(starts, (std::vector<Vec2>{{1, 0}})) << "the camera's glide start, once";
    EXPECT_EQ(cameras()->previous_room.get(), room("Room1"));
}

TEST_F(CameraZoneTest, SidewaysWithTheLimitOnPushesAndLocksForTheGlide) {
    put_hero({507, 207});
    ASSERT_EQ(cameras()->current_room.get(), room("Room2"));
    // The test level's rooms let the view run on sideways; this room's camera stops instead.
    room("Room2")->right_camera_limit_enabled = true;
    input().action_press("right");
    ASSERT_TRUE(run_until([&] { return !hand_overs.empty(); }, 300));
    EXPECT_EQ(hand_overs[0].room, "Room3");
    EXPECT_TRUE(hand_overs[0].locked);
    EXPECT_NEAR(hand_overs[0].moved.x, 15.0f, 2.0f) << "pushed 15 px into the room";
    EXPECT_EQ(item_resets, 1);
    run_frames(30);
    EXPECT_TRUE(locked()) << "locked through the glide";
    ASSERT_TRUE(run_until([&] { return !ends.empty(); }, 60));
    EXPECT_FALSE(locked());
    EXPECT_EQ(starts, (std::vector<Vec2>{{1, 0}}));
    EXPECT_EQ(ends, (std::vector<Vec2>{{1, 0}}));
}

// Room7 lies under Room6: the hero falls into it through a hole, climbs down into it on the
// rope hanging through that hole, and jumps back up from the top of its platform stack through
// the one-way lid. Each hand-over pushes him on into the new room (25 px on the rope), locks
// input and holds him still for the whole glide, announces the glide's start at the entry and
// again when the view starts to move, and lets him go when it ends.
TEST_F(CameraZoneTest, VerticalHandOversPushLockForTheGlideAndAnnounceTheStartTwice) {
    struct Case {
        const char* what;
        Vec2 from;
        std::vector<const char*> hold;  // actions held from the start
        std::vector<const char*> then;  // actions held once he hangs on the rope
        const char* to;
        Vec2 direction;
        float push;
        bool on_rope;
    };
    const Case cases[] = {
        {"falls through the hole", {2326, 207}, {"right"}, {}, "Room7", {0, 1}, 15, false},
        {"climbs down the rope", {2326, 207}, {"right", "up"}, {"crouch"}, "Room7", {0, 1}, 25, true},
        {"jumps up through the lid", {2528, 255}, {"jump"}, {}, "Room6", {0, -1}, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_hero(c.from);
        for (const char* action : c.hold) input().action_press(action);
        if (!c.then.empty()) {
            ASSERT_TRUE(run_until([&] { return hero()->is_on_rope; }, 120)) << "grabs the rope falling past it";
            for (const char* action : c.hold) input().action_release(action);
            for (const char* action : c.then) input().action_press(action);
        }
        ASSERT_TRUE(run_until([&] { return !hand_overs.empty(); }, 300));
        const HandOver entry = hand_overs[0];
        EXPECT_EQ(entry.room, c.to);
        EXPECT_TRUE(entry.locked);
        EXPECT_EQ(entry.on_rope, c.on_rope);
        EXPECT_NEAR(entry.pushed.x, 0.0f, 0.01f);
        EXPECT_NEAR(entry.pushed.y, c.direction.y * c.push, 1.5f) << "moved " << entry.moved.y;
        EXPECT_EQ(entry.starts, 1u) << "announced at the entry";
        EXPECT_EQ(item_resets, 1);
        const Vec2 held_at = hero()->global_position();
        int frames = 0;
        while (ends.empty() && frames < 120) {
            run_frames(1);
            ++frames;
            if (!ends.empty()) break;
            ASSERT_TRUE(locked()) << "frame " << frames << " of the glide";
            ASSERT_EQ(hero()->global_position(), held_at) << "frame " << frames << " of the glide";
        }
        EXPECT_NEAR(frames, 60, 2) << "a 1 s glide";
        EXPECT_EQ(starts, (std::vector<Vec2>{c.direction, c.direction})) << "and again as the view starts to move";
        EXPECT_EQ(ends, (std::vector<Vec2>{c.direction}));
        EXPECT_FALSE(locked());
        EXPECT_EQ(hand_overs.size(), 1u);
        EXPECT_EQ(cameras()->current_room.get(), room(c.to));
        for (const char* action : c.hold) input().action_release(action);
        for (const char* action : c.then) input().action_release(action);
        run_frames(120);
        EXPECT_EQ(cameras()->current_room.get(), room(c.to)) << "no hand-over back: the border lies behind him";
    }
    EXPECT_NEAR(hero()->global_position().y, 208, 0.5f) << "landed on the lid";
    EXPECT_TRUE(hero()->is_on_floor());
}

// The side the hero came from, read off where he stands in Room3's zone (256 x 224 centred at
// (640, 112)); near a corner his motion, his held direction or, on a rope, "up" or "crouch"
// decides instead.
TEST_F(CameraZoneTest, EntryDirectionFromTheSideOrAtACornerFromMotionInputOrRope) {
    struct Case {
        const char* what;
        Vec2 at;
        Vec2 velocity;
        std::vector<const char*> held;
        bool on_rope;
        bool locked;
        Vec2 expected;
    };
    const Vec2 corner{640 + 128 * 0.95f, 112 + 112 * 0.9f};  // |ax - ay| = 0.05
    const Case cases[] = {
        {"at the right edge: came in moving left", {766, 112}, {}, {}, false, false, {-1, 0}},
        {"at the left edge", {514, 100}, {}, {}, false, false, {1, 0}},
        {"at the top edge: came in moving down", {600, 2}, {}, {}, false, false, {0, 1}},
        {"at the bottom edge", {700, 222}, {}, {}, false, false, {0, -1}},
        {"the edge decides over motion", {766, 112}, {0, 200}, {"right"}, false, false, {-1, 0}},
        {"corner, still, no input", corner, {}, {}, false, false, {0, 0}},
        {"corner, still, right held", corner, {}, {"right"}, false, false, {1, 0}},
        {"corner, still, both held: left wins", corner, {}, {"left", "right"}, false, false, {-1, 0}},
        {"corner, still, input locked", corner, {}, {"right"}, false, true, {0, 0}},
        {"corner, moving mostly sideways", corner, {-50, 10}, {}, false, false, {-1, 0}},
        {"corner, moving mostly up", corner, {30, -40}, {}, false, false, {0, -1}},
        {"corner, a tie goes vertical", corner, {40, 40}, {}, false, false, {0, 1}},
        {"corner on a rope, up held", corner, {50, 0}, {"up"}, true, false, {0, -1}},
        {"corner on a rope, crouch held", corner, {50, 0}, {"crouch"}, true, true, {0, 1}},
        {"corner on a rope, nothing held", corner, {50, 0}, {"right"}, true, false, {0, 0}},
    };
    const CameraZone* zone = room("Room3")->camera_zone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero()->set_global_position(c.at);
        hero()->velocity = c.velocity;
        hero()->is_on_rope = c.on_rope;
        Global::instance()->set_input_locked(c.locked);
        for (const char* action : c.held) input().action_press(action);
        input().flush_events();
        EXPECT_EQ(zone->get_entry_direction(), c.expected);
        for (const char* action : c.held) input().action_release(action);
        input().flush_events();
    }
    hero()->is_on_rope = false;
    Global::instance()->set_input_locked(false);
}

// The hero leaves a room's rectangle without touching another zone and comes back: the zone
// that has the view is entered again. Nothing is handed over, so nothing may lock input (no
// glide would ever end it), push the hero, empty a room or reset the items.
TEST_F(CameraZoneTest, ReenteringTheZoneThatHasTheViewHandsNothingOver) {
    struct Case {
        const char* what;
        Vec2 at;
    };
    const Case cases[] = {
        {"back in at the top edge (down)", {600, 2}},
        {"back in at the bottom edge (up)", {700, 222}},
        {"back in at the right edge (left, the room's left limit on)", {766, 112}},
    };
    Room* room3 = room("Room3");
    room3->left_camera_limit_enabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_hero({600, 207});
        ASSERT_EQ(cameras()->current_room.get(), room3);
        engine::VirtualCamera2D* view = cameras()->current_camera.get();
        const engine::Node* previous_room = cameras()->previous_room.get();
        hero()->set_global_position(c.at);
        hero()->velocity = {};
        hero()->is_in_water = true;
        room3->camera_zone->area_entered.emit(hero()->camera_change_area);
        hero()->is_in_water = false;
        EXPECT_FALSE(hero()->is_camera_change_in_water) << "no hand-over holds his water handling";
        EXPECT_EQ(hero()->global_position(), c.at) << "no push";
        EXPECT_FALSE(locked());
        EXPECT_EQ(item_resets, 0);
        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(cameras()->current_camera.get(), view);
        EXPECT_EQ(cameras()->previous_room.get(), previous_room) << "the room is not its own previous room";
        EXPECT_EQ(view->priority, 1);
        run_frames(90);
        EXPECT_FALSE(locked()) << "input is free a glide's time later";
    }
}

TEST_F(CameraZoneTest, OnlyTheActiveZoneShakes) {
    put_hero({600, 207});
    engine::VirtualCamera2D* active = cameras()->current_camera.get();
    ASSERT_EQ(active, room("Room3")->camera_zone->zone_camera);
    bool moved = false;
    EventBus::instance()->camera_on_shake_start.emit();
    for (int i = 0; i < 10; ++i) {
        run_frames(1);
        moved = moved || active->view_offset != Vec2();
        for (Room* other : level()->room_controller->rooms()) {
            if (other->camera_zone->zone_camera != active) {
                EXPECT_EQ(other->camera_zone->zone_camera->view_offset, Vec2()) << other->name();
            }
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(active->view_offset.x, active->view_offset.y) << "one noise value on both axes";
    run_frames(10);
    EXPECT_EQ(active->view_offset, Vec2()) << "back to rest after 0.2 s";
}

}  // namespace
}  // namespace game::testing
