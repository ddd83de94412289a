// A run through the test level as a player would make it: right from the start with a full jump
// wherever the hero stops, down the hole into Room7, up its platform stack through the lid, and
// back left into Room_Objects. Every hand-over is checked against the route, and each glide
// against the rooms it runs between. MEKKANAUT_TOUR_SHOTS=<folder> keeps a picture of every
// hand-over as the glide starts, from the middle of each glide and as it ends.
#include <cmath>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera_director_2d.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class LevelTourTest : public LevelFixture {
protected:
    struct HandOver {
        std::string room;
        bool locked;
    };
    // One glide of the view, seen frame by frame from the hand-over on.
    struct Glide {
        Vec2 from;  // the view's centre the frame before the hand-over
        Vec2 middle;
        Vec2 to;
        engine::Rect2 view_at_end;
        int frames = 0;
    };

    void SetUp() override {
        start();
        load("test_level");
        director = level()->get_node_or_null<engine::CameraDirector2D>("CameraDirector2D");
        ASSERT_TRUE(director);
        if (const char* folder = std::getenv("MEKKANAUT_TOUR_SHOTS")) shots = folder;
        EventBus::instance()->room_on_active_room_changed.connect(&listener, [this](Room* room) {
            hand_overs.push_back({room ? room->name() : "none", Global::instance()->input_locked()});
        });
    }

    // Holds `direction` and jumps wherever the hero stops (and where `leap` first holds), frame
    // by frame, until `done` holds or `max_frames` have run. Each hand-over on the way is
    // followed through its glide.
    bool walk(const char* direction, const std::function<bool()>& done, int max_frames,
              const std::function<bool()>& leap = {}) {
        input().action_press(direction);
        JumpWhereStuck jumps{hero()->global_position().x};
        bool arrived = false;
        bool leapt = false;
        for (int frame = 0; frame < max_frames && !(arrived = done()); ++frame) {
            const size_t seen = hand_overs.size();
            const Vec2 view = director->view_center();
            run_frames(1);
            if (hand_overs.size() > seen) follow_glide(view);
            const bool leap_now = leap && !leapt && leap();
            leapt = leapt || leap_now;
            jump_where_stuck(jumps, leap_now);
        }
        input().action_release(direction);
        input().action_release("jump");
        return arrived;
    }

    // Runs the frames of the glide that the last hand-over started (none: the view switched at
    // once or runs on with the hero), keeping its course and pictures.
    void follow_glide(Vec2 from) {
        char number[8];
        std::snprintf(number, sizeof number, "%02zu_", hand_overs.size());
        const std::string name = number + hand_overs.back().room;
        shoot(name + "_start");
        if (!hand_overs.back().locked) return;
        Glide glide{from, {}, {}, {}, 0};
        while (Global::instance()->input_locked() && glide.frames < 120) {
            run_frames(1);
            if (++glide.frames == 30) {
                glide.middle = director->view_center();
                shoot(name + "_middle");
            }
        }
        glide.to = director->view_center();
        glide.view_at_end = director->view_rect();
        shoot(name + "_end");
        glides.push_back(glide);
    }

    void shoot(const std::string& name) {
        if (shots.empty()) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png(shots + "/tour_" + name + ".png");
    }

    bool standing_in(const std::string& name) {
        return hero()->is_on_floor() && room(name)->contains_world_point(hero()->global_position()) &&
               !Global::instance()->input_locked();
    }

    engine::Node listener{"Listener"};
    engine::CameraDirector2D* director = nullptr;
    std::string shots;
    std::vector<HandOver> hand_overs;
    std::vector<Glide> glides;
};

TEST_F(LevelTourTest, RightToRoom7AndBackUpThenLeftGlidesAtEveryLockedHandOver) {
    ASSERT_TRUE(walk("right", [&] { return hand_overs.size() >= 9 && standing_in("Room6"); }, 60 * 90))
        << "down into Room7 and back up onto the lid";
    // Back left, over the hole this time.
    ASSERT_TRUE(walk(
        "left", [&] { return hand_overs.size() >= 10 && standing_in("Room_Objects"); }, 60 * 30,
        [&] { return hero()->global_position().x < 2384; }));

    const std::vector<std::pair<std::string, bool>> route = {
        {"Room2", false},  {"Room3", false},        {"Room4", false}, {"Room5", false}, {"Room_Targets", false},
        {"Room_Objects", false}, {"Room6", true}, {"Room7", true},  {"Room6", true},  {"Room_Objects", true}};
    ASSERT_EQ(hand_overs.size(), route.size());
    for (size_t i = 0; i < route.size(); ++i) {
        SCOPED_TRACE(route[i].first + " #" + std::to_string(i));
        EXPECT_EQ(hand_overs[i].room, route[i].first);
        EXPECT_EQ(hand_overs[i].locked, route[i].second) << "locked only where the old room's camera stops";
    }

    // The locked hand-overs: into Room6 (its camera stops at its sides), down, up, and left.
    const std::vector<std::pair<std::string, Vec2>> travel = {
        {"Room6", {1, 0}}, {"Room7", {0, 1}}, {"Room6", {0, -1}}, {"Room_Objects", {-1, 0}}};
    ASSERT_EQ(glides.size(), travel.size());
    for (size_t i = 0; i < travel.size(); ++i) {
        const Glide& glide = glides[i];
        SCOPED_TRACE(travel[i].first + " glide #" + std::to_string(i));
        EXPECT_NEAR(glide.frames, 60, 2) << "1 s with input locked";
        const Vec2 way = travel[i].second;
        const float covered = (glide.middle - glide.from).dot(way);
        const float length = (glide.to - glide.from).dot(way);
        EXPECT_GT(length, 64) << "the view moves on in the direction of travel";
        EXPECT_GT(covered, 0.2f * length) << "half-way through, the view is on its way";
        EXPECT_LT(covered, 0.8f * length);
        const Room* arrived = room(travel[i].first);
        const engine::Rect2 area(arrived->global_position() - arrived->size() * 0.5f, arrived->size());
        EXPECT_TRUE(area.encloses(glide.view_at_end)) << "the view ends inside the new room";
    }
}

}  // namespace
}  // namespace game::testing
