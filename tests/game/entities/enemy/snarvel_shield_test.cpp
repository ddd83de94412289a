// The Snarvel shield: the charge that starts below 115 px, keeps its direction past the hero,
// turns at walls, falls off ledges and runs on, gives up off screen; the knockback and death.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"
#include "game/entities/enemy/snarvel_shield/states/snarvel_shield_fall_state.h"
#include "tests/game/entities/enemy/ground_snarvel_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// The running speed, 50 px/s, or 0.83 px a frame.
constexpr float RUN_PX_S = 3000.0f / 60.0f;

class SnarvelShieldTest : public GroundSnarvelFixture {
protected:
    SnarvelShield* place_shield(float x) { return place<SnarvelShield>(SnarvelShield::SCENE_PATH, x); }
};

TEST_F(SnarvelShieldTest, ChargesTheHeroAtOneHundredFourteenPixelsButNotAtOneHundredFifteen) {
    struct Case {
        float distance;
        bool charges;
    };
    // The two distances lie one pixel apart on either side of the limit, which shows that 115
    // itself does not count as near enough.
    for (const Case c : {Case{115, false}, Case{114, true}}) {
        SCOPED_TRACE(c.distance);
        // Level with its centre, so that the distance is exactly the horizontal one.
        hold_hero_at({200 - c.distance, FLOOR_Y - 8});
        SnarvelShield* shield = place_shield(200);
        ASSERT_EQ(shield->global_position().distance_to(hero->global_position()), c.distance);
        run_seconds(0.5);
        EXPECT_EQ(state_of(*shield) == shield->run_state, c.charges);
        EXPECT_EQ(shield->is_agro, c.charges);
        EXPECT_EQ(shield->sprite->animation(), c.charges ? "run" : "idle");
        if (c.charges) {
            EXPECT_EQ(shield->facing(), -1.0f) << "toward the hero";
            // Half a second at 50 px/s takes it from 200 to 175. The 1.5 px allow for a frame or
            // so before the charge starts.
            EXPECT_NEAR(shield->global_position().x, 200 - RUN_PX_S * 0.5f, 1.5f);
        } else {
            EXPECT_EQ(shield->global_position().x, 200);
        }
        // Both are freed and a frame is run so that the next case starts without the shield and
        // hero of this one.
        shield->queue_free();
        hero->queue_free();
        run_frames(1);
    }
}

TEST_F(SnarvelShieldTest, OnceChargingItKeepsItsWayPastTheHeroAndTurnsOnlyAtWalls) {
    add_wall(16, 40);
    place_hero(150);
    SnarvelShield* shield = place_shield(200);
    ASSERT_TRUE(run_until([&] { return state_of(*shield) == shield->run_state; }, 5));
    // From 150 the hero is put behind the shield, which runs left from 200. An enemy that kept
    // aiming at him would turn here.
    hero->set_position({230, FLOOR_Y - 1});
    run_seconds(1.0);
    EXPECT_EQ(shield->facing(), -1.0f) << "the hero jumped over it: it runs on";
    EXPECT_LT(shield->global_position().x, 200 - RUN_PX_S + 2);
    // About 120 px remain to the wall, some 145 frames at 50 px/s, so 300 are ample.
    ASSERT_TRUE(run_until([&] { return shield->facing() > 0; }, 300)) << "turned at the wall";
    // The wall is 8 px thick, so its right face is at 16 + 8 = 24, and the shield's centre must
    // stay 6 px clear of it.
    EXPECT_GT(shield->global_position().x, 24 + 6 - 0.01f);
    EXPECT_EQ(state_of(*shield), shield->run_state);
    const float turned_at = shield->global_position().x;
    run_seconds(1.0);
    EXPECT_NEAR(shield->global_position().x, turned_at + RUN_PX_S, 1.5f);
}

TEST_F(SnarvelShieldTest, OffALedgeItFallsThenLandsAndRunsOn) {
    // A shelf 24 px above the floor, its edge at x = 150.
    add_block({{150, FLOOR_Y - 24}, {100, 24}});
    place_hero(100);
    SnarvelShield* shield = place<SnarvelShield>(SnarvelShield::SCENE_PATH, 200);
    // place_shield() and place() take just an x, so the height is set here: the shelf's top is 24
    // px above the floor and the shield's centre rests 8 px above what it stands on.
    shield->set_position({200, FLOOR_Y - 24 - 8});
    ASSERT_TRUE(run_until([&] { return state_of(*shield) == shield->fall_state; }, 120));
    EXPECT_EQ(shield->sprite->animation(), "fall");
    EXPECT_LT(shield->velocity.x, 0) << "forward while falling";
    ASSERT_TRUE(run_until([&] { return shield->is_on_floor(); }, 60));
    // Touching the floor and leaving the fall state need not fall on the same frame, so one more
    // is run before the state is checked.
    run_frames(1);
    EXPECT_EQ(state_of(*shield), shield->run_state);
    EXPECT_NEAR(shield->global_position().y, FLOOR_Y - 8, 0.5f);
}

TEST_F(SnarvelShieldTest, LeavingTheScreenItGivesUpAndStandsIdle) {
    place_hero(60);
    SnarvelShield* shield = place_shield(100);
    ASSERT_TRUE(run_until([&] { return state_of(*shield) == shield->run_state; }, 5));
    // The charge carries it left past the hero and out of view. 240 frames allow 200 px of
    // running, twice its starting x of 100.
    ASSERT_TRUE(run_until([&] { return state_of(*shield) != shield->run_state; }, 240));
    EXPECT_EQ(state_of(*shield), shield->idle_state);
    EXPECT_FALSE(shield->is_on_screen());
    EXPECT_FALSE(shield->is_agro);
    const float stopped_at = shield->global_position().x;
    run_seconds(0.5);
    EXPECT_EQ(shield->global_position().x, stopped_at);
}

TEST_F(SnarvelShieldTest, AHitThatDoesNotKillThrowsItUpAboutTenPixelsAndItGoesOnItsOwnWay) {
    place_hero(120);
    SnarvelShield* shield = place_shield(200);
    ASSERT_TRUE(run_until([&] { return state_of(*shield) == shield->run_state; }, 5));
    const float rest_y = shield->global_position().y;
    // The hit points right while the shield faces left, so the push and its own way have opposite
    // signs and cannot be confused below.
    shield->take_damage(1, {1, 0});
    EXPECT_EQ(shield->current_health, 2);
    EXPECT_EQ(state_of(*shield), shield->knockback_state);
    EXPECT_EQ(shield->velocity, Vec2(100, -100));
    run_frames(1);
    EXPECT_EQ(state_of(*shield), shield->fall_state) << "the push lasts one step";
    // The second step is the first one taken by the fall state. It sets the forward speed of -50
    // while the upward throw goes on.
    run_frames(1);
    EXPECT_NEAR(shield->velocity.x, -RUN_PX_S, 1e-3f) << "forward again, the way it faces";
    float highest = rest_y;
    // The shield is already in the air here, so the floor check cannot succeed on the spot. The
    // height is noted before that check on each call, and the smallest y is the peak.
    ASSERT_TRUE(run_until([&] {
        highest = std::min(highest, shield->global_position().y);
        return shield->is_on_floor();
    }, 60));
    // A throw of 100 px/s against a gravity of 500 px/s² peaks at 100² / (2 × 500) = 10 px.
    EXPECT_NEAR(rest_y - highest, 10, 1.5f);
    run_frames(1);
    EXPECT_EQ(state_of(*shield), shield->run_state) << "still on the charge";
}

TEST_F(SnarvelShieldTest, KilledItShowsDeadAndReportsItsKillName) {
    place_hero(120);
    SnarvelShield* shield = place_shield(200);
    // Killing it in mid charge gives the later check that is_agro was cleared something to prove.
    ASSERT_TRUE(run_until([&] { return shield->is_agro; }, 5));
    // 3 is its full health, since a hit of 1 leaves 2.
    shield->take_damage(3, {-1, 0});
    EXPECT_EQ(state_of(*shield), shield->dead_state);
    EXPECT_FALSE(shield->is_agro);
    EXPECT_EQ(shield->sprite->animation(), "dead");
    EXPECT_EQ(kills, std::vector<std::string>{"snarvel_shield"});
    EXPECT_EQ(shield->velocity, Vec2(-20, Enemy::DEAD_JUMP_VELOCITY));
}

}  // namespace
}  // namespace game::testing
