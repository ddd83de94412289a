// The hero in the test level, played through the input map frame by frame: placed at the
// start with the cameras on him, walking over the hills, jumping onto a platform, falling
// off it, knocked back with the blink, dying once and coming back at the start.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene/virtual_camera_2d.h"
#include "engine/scene/camera_director_2d.h"
#include "game/entities/game/game.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Ground top of the test level's first rooms and the one-way platform's top.
constexpr float GROUND_Y = 208;
constexpr float PLATFORM_Y = 160;

class HeroRunTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        auto* bus = EventBus::instance();
        bus->on_player_spawned.connect([this](Player*) { events.push_back("spawned"); });
        bus->on_player_destroed.connect([this] { events.push_back("destroyed"); });
        bus->on_player_take_damage.connect([this](int damage, std::string source) {
            events.push_back("damage " + std::to_string(damage) + " " + source);
        });
        bus->on_player_state_changed.connect([this](PlayerBaseState*, PlayerBaseState* to) {
            if (to && (states.empty() || states.back() != to->name())) states.push_back(to->name());
        });
        // MEKKANAUT_HERO_SHOTS=<folder> keeps a picture of every 20th frame of the run.
        if (const char* folder = std::getenv("MEKKANAUT_HERO_SHOTS")) {
            tree->process_frame.connect([this, dir = std::string(folder)] {
                if (++frame_ % 20 != 0) return;
                engine::Canvas canvas;
                engine::Renderer().render(*tree, canvas);
                char file[32];
                std::snprintf(file, sizeof file, "/hero_%04d.png", frame_);
                canvas.save_png(dir + file);
            });
        }
        SceneManager::instance()->load_level("test_level");
        ASSERT_TRUE(run_until([] { return ServiceLocator::player_instance() != nullptr; }, 600));
    }

    Player* hero() const { return ServiceLocator::player_instance(); }
    std::string state() const {
        const PlayerBaseState* s = hero() ? hero()->state_machine->current_state : nullptr;
        return s ? s->name() : "none";
    }
    bool saw(const std::string& name) const { return std::find(states.begin(), states.end(), name) != states.end(); }
    PlayerData& record() { return *Global::instance()->player_data; }

    std::vector<std::string> events;
    std::vector<std::string> states;
    int frame_ = 0;
};

TEST_F(HeroRunTest, WalksJumpsFallsIsHurtDiesAndComesBackAtTheStart) {
    Player* first = hero();
    ASSERT_TRUE(run_until([&] { return first->is_on_floor(); }, 60));
    ASSERT_TRUE(run_until([&] { return state() == "TolvinIdle"; }, 120)) << "dropped onto the ground and landed";
    EXPECT_NEAR(first->global_position().x, 32, 0.5);
    EXPECT_NEAR(first->global_position().y, GROUND_Y, 0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"spawned"}));
    EXPECT_EQ(first->get_parent()->name(), "test_level") << "the level owns the hero";
    auto* director = first->get_parent()->get_node_or_null<engine::CameraDirector2D>("CameraDirector2D");
    ASSERT_TRUE(director && director->active_camera());
    EXPECT_EQ(director->active_camera()->follow_target(), first->camera);
    EXPECT_EQ(first->get_parent()->get_node_or_null("test_level/Objects/Hero"), nullptr) << "no stand-in box";

    // Over the hill and the gentle slope to the foot of the platform, at walking speed.
    input().action_press("right");
    run_frames(2);
    EXPECT_EQ(state(), "TolvinWalk");
    EXPECT_EQ(first->sprite->animation(), "walk");
    int frames_to_platform = 0;
    float fastest = 0;
    for (; first->global_position().x < 290 && frames_to_platform < 60 * 10; ++frames_to_platform) {
        run_frames(1);
        fastest = std::max(fastest, first->velocity.x);
    }
    EXPECT_LE(fastest, 50.5f) << "never faster than the walking speed";
    EXPECT_LT(frames_to_platform, 60 * 7) << "about 5 s at 50 px/s";
    EXPECT_NEAR(first->global_position().y, GROUND_Y, 0.5) << "back on the flat";
    // The view belongs to a room's zone camera (Room/CameraZone/ZoneCamera).
    EXPECT_EQ(director->active_camera()->get_parent()->get_parent()->name(), "Room2")
        << "the camera handed over to the second room";

    // A full jump with "right" held lands on the one-way platform from below.
    input().action_press("jump");
    run_frames(1);
    EXPECT_EQ(state(), "TolvinJump");
    EXPECT_NEAR(first->velocity.y, -200, 6);
    EXPECT_EQ(first->sprite->animation(), "jump");
    ASSERT_TRUE(run_until([&] { return first->velocity.y > 0; }, 60));
    run_frames(1);
    EXPECT_EQ(state(), "TolvinFall");
    input().action_release("jump");
    ASSERT_TRUE(run_until([&] { return first->is_on_floor(); }, 120));
    EXPECT_NEAR(first->global_position().y, PLATFORM_Y, 0.5) << "on the platform";

    // Back off its near end (the lift waits past the far one): a fall to the ground, then a
    // landing once the direction is let go.
    input().action_release("right");
    input().action_press("left");
    ASSERT_TRUE(run_until([&] { return state() == "TolvinFall"; }, 120));
    EXPECT_LT(first->global_position().x, 304 + 5);
    EXPECT_EQ(first->facing(), -1);
    input().action_release("left");
    ASSERT_TRUE(run_until([&] { return first->is_on_floor(); }, 120));
    run_frames(1);
    EXPECT_NEAR(first->global_position().y, GROUND_Y, 0.5);
    EXPECT_EQ(state(), "TolvinLanding");
    EXPECT_EQ(first->sprite->animation(), "landing");
    ASSERT_TRUE(run_until([&] { return state() == "TolvinIdle"; }, 120)) << "the landing ends in idle";

    // A hit pushing right: knocked back to the right, the blink, input locked for 0.25 s.
    const float hit_x = first->global_position().x;
    first->take_damage(3, {1, 0}, 60, "saw");
    EXPECT_EQ(record().current_health, 17);
    EXPECT_EQ(state(), "TolvinTakeDamage");
    EXPECT_TRUE(first->is_unvulnerable);
    EXPECT_TRUE(Global::instance()->input_locked());
    run_frames(3);
    EXPECT_LT(first->sprite->modulate().a, 0.5f) << "blinking";
    EXPECT_GT(first->global_position().x, hit_x) << "thrown along the hit";
    first->take_damage(3, {1, 0}, 60, "saw");
    EXPECT_EQ(record().current_health, 17) << "a second hit inside the window is ignored";
    run_seconds(0.3);
    EXPECT_EQ(state(), "TolvinIdle");
    EXPECT_FALSE(Global::instance()->input_locked());
    EXPECT_EQ(first->sprite->animation(), "idle");
    run_seconds(1.8);
    EXPECT_FALSE(first->is_unvulnerable);
    EXPECT_FLOAT_EQ(first->sprite->modulate().a, 1.0f);

    // A lethal hit: one death, no more input, and the body drops through the floor.
    first->take_damage(30, {-1, 0}, 20, "saw");
    first->kill_player({1, 0}, 0);
    EXPECT_EQ(state(), "TolvinDead");
    EXPECT_TRUE(first->is_dead);
    EXPECT_EQ(record().current_health, 0);
    EXPECT_FALSE(first->is_in_group("player"));
    input().action_press("jump");
    run_frames(1);
    input().action_release("jump");
    EXPECT_EQ(state(), "TolvinDead") << "the dead hero takes no input";
    run_seconds(1.8);
    EXPECT_GT(first->global_position().y, GROUND_Y + 8) << "thrown up, then through the floor";
    EXPECT_EQ(hero(), first) << "not reloaded before 2 s";
    EXPECT_EQ(std::count(events.begin(), events.end(), "destroyed"), 1);

    // 2 s after the death the level reloads and a new hero stands at the start.
    ASSERT_TRUE(run_until([&] { return hero() && hero() != first; }, 60 * 5));
    Player* second = hero();
    ASSERT_TRUE(run_until([&] { return second->is_on_floor(); }, 60));
    ASSERT_TRUE(run_until([&] { return state() == "TolvinIdle"; }, 120));
    EXPECT_NEAR(second->global_position().x, 32, 0.5);
    EXPECT_NEAR(second->global_position().y, GROUND_Y, 0.5);
    EXPECT_FALSE(second->is_dead);
    EXPECT_EQ(record().current_health, record().max_health);
    EXPECT_EQ(events, (std::vector<std::string>{"spawned", "damage 3 saw", "damage 30 saw", "destroyed", "spawned"}));
    for (const char* posture : {"TolvinWalk", "TolvinJump", "TolvinFall", "TolvinLanding", "TolvinTakeDamage", "TolvinDead"}) {
        EXPECT_TRUE(saw(posture)) << posture;
    }
}

}  // namespace
}  // namespace game::testing
