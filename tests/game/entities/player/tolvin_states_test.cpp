// The plain-form states in the test level, played through the input map frame by frame: the
// jump with its buffer and grace time, teetering, crouching under the tunnel, dropping through
// the thin platform, swimming in the pool and jumping out, the rope, the form change and its
// refusals, hits under a low ceiling and the reload after a death.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collision_shape_2d.h"
#include "engine/platform/sdl/sdl_audio_device.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/world/environment/water/water_2.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/hero_level_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Places of the test level's fourth and fifth rooms.
constexpr float GROUND_Y = 208;
// y grows downwards and the hero's position is at his feet: standing on the ground reads as y =
// 208, and a smaller y is higher.
constexpr float OPEN_FLOOR_X = 530;
// The pool's bottom is level with the ground, so the water is 208 - 172 = 36 px deep.
constexpr float POOL_X = 856, POOL_SURFACE_Y = 172;
constexpr float LOW_BEAM_X = 928;
constexpr float TUNNEL_LEFT_X = 944, TUNNEL_RIGHT_X = 1000;
constexpr float THIN_PLATFORM_X = 1070, THIN_PLATFORM_Y = 176;
// The plateau stands 208 - 160 = 48 px above the ground; the rope hangs 1200 - 1168 = 32 px beyond
// its ledge.
constexpr float PLATEAU_Y = 160, LEDGE_X = 1168;
constexpr float ROPE_X = 1200, ROPE_TOP_Y = 64;

class TolvinStatesTest : public HeroLevelFixture {
protected:
    // MEKKANAUT_HERO_SHOTS=<folder> keeps a picture of every 20th frame of the run.
    void SetUp() override { load_test_level("MEKKANAUT_HERO_SHOTS", 20, "tolvin"); }

    // Puts the hero at a place, still, and lets him settle there.
    void place(Vec2 at, bool settle = true) {
        // A test can leave him on the rope, as the climbing step of the sound test does; he has to
        // be off it before he is moved and forced into idle.
        if (hero()->is_on_rope) hero()->release_rope();
        teleport(at);
        machine().change_state(machine().tolvin_idle_state);
        // Clearing the record here keeps saw() and vy_on_entry() from answering for an earlier
        // case in the same test. It comes before the settling frames, so states entered while
        // settling still count.
        forget_states();
        // The frames let the forced idle give way to what the place calls for, such as TolvinEdge
        // at the ledge. Starts in the air or in water pass settle = false to keep the fall from
        // its first frame.
        if (settle) run_frames(3);
    }
    // Every action pressed by the tests here has to be in this list, or it stays held into the
    // next case.
    void release_all() { release({"left", "right", "up", "crouch", "jump", "form_toggle"}); }
    // Reads the collider as it is now, crouched or not, which is why the tunnel test can compare
    // values taken at different moments.
    float standing_height() const { return hero()->collider->shape().size().y; }
};

// Feeds the float's bit pattern, not its rounded value, into an FNV-1a hash, so the smallest
// difference in a position or speed gives another result. Shifting out the low byte first makes
// the order independent of the machine's byte order.
void mix(uint64_t& hash, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull;
    }
}

TEST_F(TolvinStatesTest, OneJumpOfVariableHeight) {
    place({OPEN_FLOOR_X, GROUND_Y});
    input().action_press("jump");
    run_frames(1);
    EXPECT_EQ(state(), "TolvinJump");
    EXPECT_NEAR(vy_on_entry("TolvinJump"), -200, 0.01) << "the full kick";
    run_frames(5);
    const float rising = hero()->velocity.y;
    input().action_release("jump");
    run_frames(1);
    // The + 5 allows for gravity in the same frame: a rise of -180 becomes -180 * 0.5 + 5 = -85.
    EXPECT_NEAR(hero()->velocity.y, rising * 0.5f + 5, 0.6) << "letting go halves the rise";
    input().action_press("jump");
    run_frames(1);
    // After the halving he rises at no more than about 95 px/s, while a second kick would bring
    // him back near -200; -150 lies clearly between the two.
    EXPECT_GT(hero()->velocity.y, -150) << "no second jump in the air";
    EXPECT_EQ(hero()->jumps, 1);
    input().action_release("jump");
    ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 120));
    EXPECT_TRUE(saw("TolvinFall"));
}

TEST_F(TolvinStatesTest, AJumpPressedJustBeforeLandingJumpsOnLanding) {
    struct Case {
        double lead_sec;
        bool jumps;
    };
    // The two leads bracket the buffer: a press 0.08 s ahead is remembered, one 0.2 s ahead has
    // expired. At a fall of 200 px/s the wait below ends 16 px above the ground for the first and
    // 40 px for the second.
    for (const Case c : {Case{0.08, true}, Case{0.2, false}}) {
        SCOPED_TRACE(c.lead_sec);
        place({OPEN_FLOOR_X, 120}, false);
        run_frames(1);
        // Within `lead_sec` of the ground at the current speed.
        ASSERT_TRUE(run_until([&] { return GROUND_Y - hero()->global_position().y <= hero()->velocity.y * c.lead_sec; }, 120));
        ASSERT_EQ(state(), "TolvinFall");
        input().action_press("jump");
        // A buffered jump may lift him off again before is_on_floor() is seen from here, so the
        // wait ends on either sign.
        ASSERT_TRUE(run_until([&] { return hero()->is_on_floor() || state() == "TolvinJump"; }, 60));
        // One more frame gives the state machine time to answer the touchdown, with a jump or with
        // the landing.
        run_frames(1);
        EXPECT_EQ(saw("TolvinJump"), c.jumps);
        // The two outcomes exclude each other: a remembered jump skips the landing state.
        EXPECT_EQ(saw("TolvinLanding"), !c.jumps);
        if (c.jumps) {
            EXPECT_NEAR(vy_on_entry("TolvinJump"), -200, 0.01);
        }
        release_all();
        ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 120));
    }
}

TEST_F(TolvinStatesTest, AJumpPressedJustAfterWalkingOffALedgeStillJumps) {
    struct Case {
        double after_sec;
        bool jumps;
    };
    // The grace time lies between these two delays: 0.05 s after the ledge a jump still counts,
    // 0.15 s after it does not.
    for (const Case c : {Case{0.05, true}, Case{0.15, false}}) {
        SCOPED_TRACE(c.after_sec);
        // The start goes in as a callable, so that the helper itself puts him 12 px short of the
        // ledge as part of the run it times.
        EXPECT_EQ(jumps_after_leaving_ledge([&] { place({LEDGE_X - 12, PLATEAU_Y}); }, c.after_sec, "TolvinFall", "TolvinJump"),
                  c.jumps);
        if (c.jumps) {
            // He has already been falling for 0.05 s, so a full -200 shows that the kick replaces
            // the falling speed and is not added to it.
            EXPECT_NEAR(vy_on_entry("TolvinJump"), -200, 0.01);
        }
        release_all();
    }
}

TEST_F(TolvinStatesTest, TeetersAtTheLedgeUntilMovedOn) {
    struct Case {
        const char* action;
        const char* next;
    };
    const Case cases[] = {{"right", "TolvinWalk"}, {"crouch", "TolvinCrouch"}, {"jump", "TolvinJump"}, {"form_toggle", "TolvinToMekk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // His origin is 3 px beyond the ledge, yet he counts as on the floor because part of his
        // collider still rests on the plateau.
        place({LEDGE_X + 3, PLATEAU_Y});
        ASSERT_EQ(state(), "TolvinEdge");
        run_seconds(1);
        EXPECT_EQ(state(), "TolvinEdge") << "stays while left alone";
        EXPECT_TRUE(hero()->is_on_floor());
        EXPECT_EQ(hero()->sprite->animation(), "edge");
        input().action_press(c.action);
        run_frames(1);
        EXPECT_EQ(state(), c.next);
        release_all();
        // When the toggle has already changed the form, the change is played to its end and then
        // undone, because the check after the loop expects a plain-form state. MekkIdle is awaited
        // first, so that the second toggle comes from a standing hero.
        if (hero()->current_form == Player::Form::MEKK) {
            ASSERT_TRUE(run_until([&] { return state() == "MekkIdle"; }, 120));
            input().action_press("form_toggle");
            ASSERT_TRUE(run_until([&] { return hero()->current_form == Player::Form::TOLVIN; }, 120));
            release_all();
        }
    }
    place({OPEN_FLOOR_X, GROUND_Y});
    EXPECT_EQ(state(), "TolvinIdle") << "with ground under both rays there is no edge";
}

TEST_F(TolvinStatesTest, CrouchesThroughTheTunnelAndStandsUpWhenClear) {
    place({TUNNEL_LEFT_X - 12, GROUND_Y});
    // Measured before the first crouch; the last line of the test needs it to prove that the full
    // height comes back.
    const float standing = standing_height();
    input().action_press("right");
    run_seconds(1);
    // A second of walking would carry him well past the 12 px to the tunnel if nothing stopped
    // him.
    EXPECT_LT(hero()->global_position().x, TUNNEL_LEFT_X) << "the roof stops a standing hero";
    input().action_press("crouch");
    run_frames(2);
    EXPECT_EQ(state(), "TolvinCrouchWalk");
    EXPECT_LT(standing_height(), standing) << "crouched lower";
    ASSERT_TRUE(run_until([&] { return hero()->global_position().x > TUNNEL_LEFT_X + 12; }, 120));
    // From here on the key no longer asks for a crouch, so whatever keeps him low is the check for
    // room above his head.
    input().action_release("crouch");
    run_frames(5);
    EXPECT_EQ(state(), "TolvinCrouchWalk") << "no room to stand: he stays crouched";
    EXPECT_TRUE(machine().crouch_obstacle_check());
    input().action_release("right");
    run_frames(20);
    EXPECT_EQ(state(), "TolvinCrouch");
    // Crouch stays released: walking right alone has to bring him out and upright, and the
    // position check shows that he did not rise before the tunnel's right end.
    input().action_press("right");
    ASSERT_TRUE(run_until([&] { return state() == "TolvinWalk"; }, 180)) << "stands up by himself once clear";
    EXPECT_GT(hero()->global_position().x, TUNNEL_RIGHT_X);
    // The collider gets two frames to follow the new state before its height is compared.
    run_frames(2);
    EXPECT_FLOAT_EQ(standing_height(), standing);
}

TEST_F(TolvinStatesTest, JumpWhileCrouchedDropsThroughThinPlatformsOnly) {
    place({THIN_PLATFORM_X, THIN_PLATFORM_Y});
    ASSERT_NEAR(hero()->global_position().y, THIN_PLATFORM_Y, 0.5);
    input().action_press("crouch");
    run_frames(2);
    ASSERT_EQ(state(), "TolvinCrouch");
    input().action_press("jump");
    ASSERT_TRUE(run_until([&] { return state() == "TolvinFall"; }, 30));
    release_all();
    ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 120));
    EXPECT_NEAR(hero()->global_position().y, GROUND_Y, 0.5) << "through the platform onto the ground";
    // With this bit missing from his mask he would fall through one-way platforms from now on, so
    // the drop must not leave it cleared.
    EXPECT_TRUE(hero()->collision_mask() & Player::ONE_WAY_LAYER) << "the platforms hold him again";

    // The same keys on solid ground are the counterpart; he gets the same 30 frames in which the
    // platform had to let him through.
    place({OPEN_FLOOR_X, GROUND_Y});
    input().action_press("crouch");
    run_frames(2);
    input().action_press("jump");
    run_frames(30);
    EXPECT_EQ(state(), "TolvinCrouch") << "solid ground does not give way";
    EXPECT_NEAR(hero()->global_position().y, GROUND_Y, 1.0);
    release_all();
}

TEST_F(TolvinStatesTest, SwimsUpAndJumpsOutOfThePool) {
    place({POOL_X, POOL_SURFACE_Y - 20}, false);
    ASSERT_TRUE(run_until([&] { return hero()->is_in_water; }, 120));
    // Without any key held he must sink the whole depth; the wait for water comes first so that
    // the floor found is the pool's.
    ASSERT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 300)) << "sinks to the bottom";
    EXPECT_NEAR(hero()->global_position().y, GROUND_Y, 0.5);
    EXPECT_TRUE(saw("TolvinSwimingIdle"));
    input().action_press("up");
    run_frames(2);
    EXPECT_EQ(state(), "TolvinSwiming");
    ASSERT_TRUE(run_until([&] { return !hero()->is_in_water; }, 240));
    ASSERT_TRUE(run_until([&] { return state() == "TolvinJump"; }, 30));
    // Leaving the water passes through an in-between state. Both entry speeds are checked, so that
    // state has to hand the full kick on to the ordinary jump unchanged.
    EXPECT_NEAR(vy_on_entry("TolvinJumpFromSwiming"), -200, 0.01);
    EXPECT_NEAR(vy_on_entry("TolvinJump"), -200, 0.01);
    release_all();
}

TEST_F(TolvinStatesTest, SplashesFromSeventyPixelsASecond) {
    Water2* pool = nullptr;
    for (engine::Node* node : tree->get_nodes_in_group("water")) {
        // The group may hold nodes of other types, hence the cast; if there were several pools,
        // the last one would be taken.
        if (auto* water = dynamic_cast<Water2*>(node)) pool = water;
    }
    ASSERT_TRUE(pool);
    EXPECT_NEAR(pool->surface_y_at(POOL_X), POOL_SURFACE_Y, 1e-3);
    EXPECT_TRUE(std::isinf(pool->surface_y_at(POOL_X + 200))) << "no surface beside the pool";
    // Gravity would add to the speed during the tested frame and could push 69 over the threshold.
    // The flag sits in the global instance, so it is switched back at the end.
    Global::instance()->set_no_gravity(true);
    struct Case {
        float vy;
        bool splashes;
    };
    // The threshold includes 70 itself and looks at the speed's size, not its direction: 70 and
    // -70 splash, 69 and -69 do not.
    for (const Case c : {Case{69, false}, Case{70, true}, Case{-70, true}, Case{-69, false}}) {
        SCOPED_TRACE(c.vy);
        // This second lets the previous case's splash grow old; otherwise its time could still be
        // under the 0.02 s limit below.
        run_seconds(1);
        hero()->set_global_position({POOL_X, POOL_SURFACE_Y + 8});
        machine().change_state(machine().locked_state);
        // Set after the state change, so that nothing done on entering the locked state can
        // overwrite the tested speed.
        hero()->velocity = {0, c.vy};
        run_frames(1);
        EXPECT_EQ(pool->time_since_splash() < 0.02, c.splashes);
    }
    Global::instance()->set_no_gravity(false);
}

TEST_F(TolvinStatesTest, ClimbsTheRopeAndLetsGoAtItsEnd) {
    place({ROPE_X, 150}, false);
    // The second argument is the strength of the press, as from a stick barely pushed; the full
    // press below has to grab within three frames.
    input().action_press("up", 0.1f);
    run_frames(10);
    EXPECT_NE(state(), "TolvinRopeClimbing") << "a light touch of up never grabs";
    input().action_press("up");
    ASSERT_TRUE(run_until([&] { return state() == "TolvinRopeClimbing"; }, 3));
    EXPECT_TRUE(hero()->is_on_rope);
    EXPECT_FLOAT_EQ(hero()->global_position().x, ROPE_X);
    const float y0 = hero()->global_position().y;
    run_seconds(0.5);
    // Half a second at 80 px/s is 40 px, upwards and therefore subtracted.
    EXPECT_NEAR(hero()->global_position().y, y0 - 40, 2) << "80 px/s up";
    ASSERT_TRUE(run_until([&] { return state() == "TolvinFall"; }, 120)) << "past the top end he lets go";
    EXPECT_LT(hero()->global_position().y, ROPE_TOP_Y + 20);
    EXPECT_FALSE(hero()->is_on_rope);

    // Jumping off: the rope is out of reach for 0.5 s.
    release_all();
    place({ROPE_X, 150}, false);
    input().action_press("up");
    ASSERT_TRUE(run_until([&] { return state() == "TolvinRopeClimbing"; }, 3));
    // Up is let go before the jump, so that the jump alone decides what happens in the next frame.
    input().action_release("up");
    input().action_press("jump");
    run_frames(1);
    EXPECT_EQ(state(), "TolvinJump");
    EXPECT_FALSE(hero()->is_on_rope);
    input().action_release("jump");
    // Up is now held without a break: 0.4 s falls short of the 0.5 s guard, and the grab that
    // follows needs no new press.
    input().action_press("up");
    run_seconds(0.4);
    EXPECT_NE(state(), "TolvinRopeClimbing") << "no grab during the guard";
    ASSERT_TRUE(run_until([&] { return state() == "TolvinRopeClimbing"; }, 30)) << "grabs again after it";
    release_all();
}

TEST_F(TolvinStatesTest, FormChangeOnlyFromStandingAndUndoneUnderALowBeam) {
    int done = 0;
    // Counts every emission, from refused changes too; the counter is set back to zero before the
    // second half.
    machine().tolvin_to_mekk_state->change_state_done.connect([&] { ++done; });
    place({OPEN_FLOOR_X, GROUND_Y});
    input().action_press("form_toggle");
    run_frames(1);
    EXPECT_EQ(state(), "TolvinToMekk");
    input().action_release("form_toggle");
    ASSERT_TRUE(run_until([&] { return state() == "MekkIdle"; }, 100));
    EXPECT_EQ(hero()->current_form, Player::Form::MEKK);
    EXPECT_DOUBLE_EQ(hero()->current_movement_speed, 50);
    EXPECT_DOUBLE_EQ(hero()->current_gravity, 300);
    EXPECT_EQ(done, 2) << "once from the exit, once after the change";
    input().action_press("form_toggle");
    run_frames(1);
    // Letting go after one frame makes the next action_press a fresh press and not a continued
    // hold.
    input().action_release("form_toggle");
    ASSERT_TRUE(run_until([&] { return hero()->current_form == Player::Form::TOLVIN; }, 100));
    ASSERT_TRUE(run_until([&] { return state() == "TolvinIdle"; }, 120)) << "and back";

    done = 0;
    place({LOW_BEAM_X, GROUND_Y});
    input().action_press("form_toggle");
    run_frames(1);
    input().action_release("form_toggle");
    // The change is not blocked at the key press: he enters TolvinToMekk as usual and is turned
    // back from there, without ever reaching MekkIdle.
    ASSERT_TRUE(run_until([&] { return state() == "MekkToTolvin"; }, 100));
    // Which plain state follows depends on how he meets the floor after the change back, so all
    // three are accepted.
    ASSERT_TRUE(run_until([&] { return state() == "TolvinFall" || state() == "TolvinIdle" || state() == "TolvinLanding"; }, 120));
    EXPECT_EQ(hero()->current_form, Player::Form::TOLVIN) << "refused: no room for the armour";
    // A listener waiting for the end of the change must hear the signal even when the change is
    // refused.
    EXPECT_GE(done, 1);
    // The MekkIdle of the first half does not count here, because place() has cleared the record
    // since.
    EXPECT_FALSE(saw("MekkIdle"));

    // In the air, crouched, swimming and on the rope the toggle does nothing.
    const std::function<void()> setups[] = {
        [&] { place({OPEN_FLOOR_X, 100}, false); run_frames(2); },
        [&] { place({OPEN_FLOOR_X, GROUND_Y}); input().action_press("crouch"); run_frames(2); },
        [&] { place({POOL_X, 195}, false); run_until([&] { return hero()->is_in_water; }, 60); input().action_press("up"); run_frames(2); },
        [&] { place({ROPE_X, 150}, false); input().action_press("up"); run_frames(2); input().action_release("up"); },
    };
    for (const auto& setup : setups) {
        setup();
        // Kept for the trace, so that a failure names the situation the setup produced.
        const std::string before = state();
        SCOPED_TRACE(before);
        input().action_press("form_toggle");
        // One frame is enough to tell: from standing, the same press has led to TolvinToMekk after
        // a single frame.
        run_frames(1);
        EXPECT_NE(state(), "TolvinToMekk");
        EXPECT_EQ(hero()->current_form, Player::Form::TOLVIN);
        release_all();
    }
}

TEST_F(TolvinStatesTest, AHitUnderALowCeilingKnocksSidewaysAndLeavesHimCrouched) {
    place({TUNNEL_LEFT_X - 12, GROUND_Y});
    // Crouch goes down together with right, because standing he would be stopped at the tunnel's
    // mouth.
    input().action_press("crouch");
    input().action_press("right");
    ASSERT_TRUE(run_until([&] { return hero()->global_position().x > TUNNEL_LEFT_X + 20; }, 120));
    input().action_release("right");
    ASSERT_TRUE(run_until([&] { return state() == "TolvinCrouch"; }, 60));
    ASSERT_TRUE(machine().crouch_obstacle_check());
    const std::string shown = hero()->sprite->animation();
    // The state is checked with no frame in between: the hit has to change it within the call
    // itself.
    hero()->take_damage(1, {1, 0}, 60);
    EXPECT_EQ(state(), "TolvinTakeDamage");
    run_frames(2);
    EXPECT_GT(hero()->velocity.x, 30) << "pushed along the hit";
    // Negative speed is upwards, so zero or more means the knock has no lift.
    EXPECT_GE(hero()->velocity.y, 0) << "not up into the roof";
    EXPECT_EQ(hero()->sprite->animation(), shown) << "no hurt animation under the roof";
    EXPECT_NEAR(hero()->global_position().y, GROUND_Y, 0.5);
    // Released while he is still hurt, so that the state he recovers into is chosen by the roof
    // and not by the key.
    input().action_release("crouch");
    run_seconds(0.3);
    EXPECT_EQ(state(), "TolvinCrouch") << "crouched with crouch let go: the roof is low";
}

TEST_F(TolvinStatesTest, DeathReloadsAfterTwoSecondsAlsoWhilePaused) {
    // Kept for comparing addresses; it must not be dereferenced once the reload may have replaced
    // the hero.
    Player* first = hero();
    // Lowered so that full energy after the reload proves a refill and not just an untouched
    // value.
    Global::instance()->player_data->current_energy = 1;
    first->kill_player({1, 0}, 0);
    EXPECT_EQ(state(), "TolvinDead");
    tree->set_paused(true);
    run_seconds(1.9);
    EXPECT_EQ(hero(), first);
    // hero() can be null while the level loads, so that is tested before the comparison.
    ASSERT_TRUE(run_until([&] { return hero() && hero() != first; }, 60 * 3));
    const PlayerData& data = *Global::instance()->player_data;
    EXPECT_EQ(data.current_health, data.max_health);
    EXPECT_EQ(data.current_energy, data.max_energy);
    EXPECT_FALSE(tree->paused()) << "the load unpauses";
}

TEST_F(TolvinStatesTest, LeftAloneHeAlternatesIdleWithAFidgetUnlessLocked) {
    place({OPEN_FLOOR_X, GROUND_Y});
    std::vector<std::string> shown;
    for (int second = 0; second < 17; ++second) {
        run_seconds(1);
        // Looks once a second and notes changes only: idle, idle, calculate, idle is kept as idle,
        // calculate, idle.
        if (shown.empty() || shown.back() != hero()->sprite->animation()) shown.push_back(hero()->sprite->animation());
    }
    // Four entries mean that idle and a fidget have each come up at least twice in turn.
    ASSERT_GE(shown.size(), 4u) << ::testing::PrintToString(shown);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0) {
            EXPECT_EQ(shown[i], "idle");
        } else {
            EXPECT_TRUE(shown[i] == "afraid" || shown[i] == "calculate") << shown[i];
        }
    }
    Global::instance()->set_input_locked(true);
    run_seconds(9);
    EXPECT_EQ(hero()->sprite->animation(), "idle") << "only idle while input is locked";
    Global::instance()->set_input_locked(false);
}

TEST_F(TolvinStatesTest, APhoneCallEndsWithTheDialogAndAHitLeavesItForGood) {
    place({OPEN_FLOOR_X, GROUND_Y});
    machine().change_state(machine().tolvin_phone_call_state);
    run_seconds(0.5);
    EXPECT_EQ(state(), "TolvinPhoneCall");
    // The state is checked right after the signal, without a frame, so the handler has to act
    // during emit().
    EventBus::instance()->dialog_finished.emit();
    EXPECT_EQ(state(), "TolvinIdle");

    // The second call is cut short by a hit. If the phone call state still answered the signal
    // after being left, the dialog's end would tear him out of TolvinTakeDamage.
    machine().change_state(machine().tolvin_phone_call_state);
    hero()->take_damage(1, {-1, 0}, 20);
    EXPECT_EQ(state(), "TolvinTakeDamage");
    EventBus::instance()->dialog_finished.emit();
    EXPECT_EQ(state(), "TolvinTakeDamage") << "the end of a dialog he left changes nothing";
}

TEST_F(TolvinStatesTest, TheArmourInWaterIsSlowerAndHeavier) {
    place({POOL_X, 195}, false);
    // Being in the water is not enough: the form changes only from standing, so he first has to
    // come to rest on the bottom.
    ASSERT_TRUE(run_until([&] { return hero()->is_in_water && state() == "TolvinIdle"; }, 300));
    input().action_press("form_toggle");
    run_frames(1);
    input().action_release("form_toggle");
    ASSERT_TRUE(run_until([&] { return state() == "MekkIdle"; }, 120));
    // On dry ground the armour reaches 50, as the form change test checks; its gravity is 300 in
    // both places.
    EXPECT_DOUBLE_EQ(hero()->current_movement_speed, 40);
    EXPECT_DOUBLE_EQ(hero()->current_gravity, 300);
}

// The move states find their tuning fields once, but read the values as they stand: a scene
// (or a developer) that changes the tuning table after the hero is ready is obeyed at once,
// walking and crawling alike.
TEST_F(TolvinStatesTest, TuningChangedAfterReadyIsWalkedBy) {
    struct Case {
        const char* what;
        // A pointer to member lets one loop save, change and restore a different field for each
        // case.
        double PlayerConfig::*field;
        std::vector<const char*> held;
        const char* walking_state;
    };
    const Case cases[] = {
        {"walking", &PlayerConfig::tolvin_movement_speed, {"right"}, "TolvinWalk"},
        {"crawling", &PlayerConfig::tolvin_crouch_speed, {"crouch", "right"}, "TolvinCrouchWalk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place({OPEN_FLOOR_X, GROUND_Y});
        const double before = hero()->config.*c.field;
        // Changed after place(), when the states are long set up, so a value copied at start-up
        // would show as the old speed.
        hero()->config.*c.field = 20;
        // All keys are down before the next frame runs, so the crawling case does not begin with a
        // walk.
        for (const char* action : c.held) input().action_press(action);
        run_frames(60);
        EXPECT_EQ(state(), c.walking_state);
        EXPECT_FLOAT_EQ(hero()->velocity.x, 20) << "the new top speed";
        release_all();
        // Restored inside the loop, so that one case's tuning does not reach the next; the frames
        // after it let him come to a stop.
        hero()->config.*c.field = before;
        run_frames(30);
    }
}

// One run through the rooms as a player would go: walk right from the start, jump into the
// pool, swim, jump out, crawl through the tunnel, climb onto the plateau, teeter, drop to the
// rope and climb it. Hashes the hero's position, speed and state every step; the pictures of
// MEKKANAUT_HERO_SHOTS show the whole run.
class TolvinTourTest : public TolvinStatesTest {
protected:
    uint64_t hash = 14695981039346656037ull;
    // Hashing after every single frame catches a detour that ends in the same place. The state's
    // name goes in too, for changes that leave position and speed alone.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            run_frames(1);
            mix(hash, hero()->global_position().x);
            mix(hash, hero()->global_position().y);
            mix(hash, hero()->velocity.x);
            mix(hash, hero()->velocity.y);
            for (char c : state()) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        }
    }
    // Waits through step(), so the waiting frames are hashed too; run_until() would leave them
    // out. A condition that already holds costs no frame, and the last frame is still checked
    // after the loop.
    bool step_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            step(1);
        }
        return done();
    }
    // An ASSERT in here leaves this function but not the test that called it, so the caller has to
    // look for a fatal failure itself.
    void tour() {
        place({POOL_X - 90, GROUND_Y});
        input().action_press("right");
        ASSERT_TRUE(step_until([&] { return hero()->global_position().x > POOL_X - 70; }, 240));
        input().action_press("jump");
        ASSERT_TRUE(step_until([&] { return hero()->is_in_water; }, 120)) << "jumps over the wall into the pool";
        input().action_release("jump");
        input().action_release("right");
        ASSERT_TRUE(step_until([&] { return hero()->is_on_floor(); }, 300));
        // Right stays held from here until he has passed the ledge; the waits in between just add
        // jump, up and crouch to the walk.
        input().action_press("right");
        step(30);
        input().action_press("up");
        ASSERT_TRUE(step_until([&] { return !hero()->is_in_water; }, 300)) << "swims up and out";
        input().action_release("up");
        ASSERT_TRUE(step_until([&] { return hero()->is_on_floor() && hero()->global_position().x > POOL_X + 50; }, 300));
        ASSERT_TRUE(step_until([&] { return hero()->global_position().x > TUNNEL_LEFT_X - 8; }, 300));
        input().action_press("crouch");
        ASSERT_TRUE(step_until([&] { return hero()->global_position().x > TUNNEL_LEFT_X + 20; }, 300));
        input().action_release("crouch");
        ASSERT_TRUE(step_until([&] { return state() == "TolvinWalk"; }, 300)) << "stands up after the tunnel";
        ASSERT_TRUE(step_until([&] { return hero()->global_position().x > THIN_PLATFORM_X - 16; }, 300));
        input().action_press("jump");
        // Jump is held for 40 frames, since letting go early would halve the rise and might leave
        // him short of the platform.
        step(40);
        input().action_release("jump");
        ASSERT_TRUE(step_until([&] { return hero()->is_on_floor(); }, 120));
        ASSERT_TRUE(step_until([&] {
            return hero()->global_position().x > LEDGE_X - 60 && hero()->is_on_floor() && hero()->global_position().y > GROUND_Y - 1;
        }, 300)) << "up onto the thin platform, off its end and down";
        input().action_press("jump");
        step(40);
        input().action_release("jump");
        ASSERT_TRUE(step_until([&] { return hero()->is_on_floor() && hero()->global_position().y < PLATEAU_Y + 1; }, 120))
            << "onto the plateau";
        ASSERT_TRUE(step_until([&] { return hero()->global_position().x > LEDGE_X; }, 120));
        // Let go as soon as his origin has passed the ledge; walking on would take him over the
        // edge instead of into the teeter.
        input().action_release("right");
        ASSERT_TRUE(step_until([&] { return state() == "TolvinEdge"; }, 60)) << "teeters at the edge";
        step(60);
        input().action_press("right");
        // Up is held before he steps off, so that he grabs the rope as he passes it in the air.
        input().action_press("up");
        ASSERT_TRUE(step_until([&] { return state() == "TolvinRopeClimbing"; }, 60)) << "grabs the rope over the pit";
        input().action_release("right");
        step(60);
        input().action_release("up");
        input().action_press("crouch");
        step(90);
        release_all();
        step(30);
    }
};

TEST_F(TolvinTourTest, ARunThroughTheRoomsIsDeterministic) {
    tour();
    // A tour that broke off has hashed fewer frames, and comparing its figure would only add a
    // misleading failure.
    if (HasFatalFailure()) return;
    for (const char* seen : {"TolvinWalk", "TolvinJump", "TolvinFall", "TolvinSwimingIdle", "TolvinSwiming",
                             "TolvinJumpFromSwiming", "TolvinCrouchWalk", "TolvinEdge", "TolvinRopeClimbing"}) {
        EXPECT_TRUE(saw(seen)) << seen;
    }
    const uint64_t first = hash;
    // The second run starts from a newly loaded level. Reloading does not touch the hash, so it is
    // set back to its starting value by hand.
    restart();
    SetUp();
    hash = 14695981039346656037ull;
    tour();
    EXPECT_EQ(hash, first) << "the same input gives the same run";
    // Changes that move the hero anywhere on the tour show up here: update the figure on purpose.
    EXPECT_EQ(first, 1098365995594676816ull) << "hash " << first;
}

// With SDL's disk audio driver, the level is silent while the hero stands and his landing,
// climbing, splash and swimming reach the output. (The plain jump has no sound of its own.)
TEST_F(TolvinStatesTest, HisSoundsAreHeardInTheLevel) {
    const std::string file = data_dir + "/tolvin_sounds.raw";  // per test and build: parallel runs never share it
    std::remove(file.c_str());
    // Both variables have to be set before the device opens, since that is when SDL picks its
    // driver and output file.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    engine::SdlAudioDevice device;
    ASSERT_TRUE(device.open(48000, 512));
    std::streamoff read_to = 0;
    // The loudest sample written since the last look, after `ms` of real time.
    const auto loudest = [&](int ms) {
        // The device writes by the wall clock and not by the test's frames, so running frames
        // would not replace this wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        std::ifstream in(file, std::ios::binary);
        in.seekg(read_to);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Whole stereo frames of two floats only: the driver may be halfway through one.
        const size_t frames = bytes.size() / (2 * sizeof(float));
        float peak = 0;
        for (size_t i = 0; i < frames * 2; ++i) {
            float sample;
            std::memcpy(&sample, bytes.data() + i * sizeof sample, sizeof sample);
            // NaN and infinity are left out, since one of them would spoil the peak.
            if (std::isfinite(sample)) peak = std::max(peak, std::abs(sample));
        }
        // Moves on by whole frames only: of 20 new bytes, 16 are two complete frames, and the
        // other 4 are read again next time. With no file yet, nothing is read and the offset stays
        // put.
        read_to += static_cast<std::streamoff>(frames * 2 * sizeof(float));
        return peak;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool heard;
    };
    const Step steps[] = {
        {"standing", [&] { place({OPEN_FLOOR_X, GROUND_Y}); run_frames(10); }, false},
        {"landing", [&] { place({OPEN_FLOOR_X, 150}, false); run_frames(2); run_until([&] { return hero()->is_on_floor(); }, 120); }, true},
        {"climbing", [&] { place({ROPE_X, 150}, false); input().action_press("up"); run_frames(20); }, true},
        {"splash and swim", [&] { place({POOL_X, 120}, false); run_frames(2); run_until([&] { return hero()->is_in_water; }, 120); input().action_press("crouch"); run_frames(10); }, true},
    };
    // Throws away what was written while the device started, so the silent first step is not
    // blamed for it.
    loudest(100);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        const float peak = loudest(400);
        if (s.heard) {
            EXPECT_GT(peak, 0.01f);
        } else {
            // The two limits lie a factor of 100 apart, so a faint residue counts neither as
            // silence nor as a sound.
            EXPECT_LT(peak, 1e-4f);
        }
        release_all();
        // Reads past the tail of this step's sound, which would otherwise count towards the next
        // step.
        loudest(300);
    }
    // Closed before the file is removed, so that the driver is no longer writing to it.
    device.close();
    std::remove(file.c_str());
}

}  // namespace
}  // namespace game::testing
