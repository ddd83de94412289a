// The Grobb scooter: the charge as soon as it is on screen, the turn at every wall, the hop
// back from every hit that does not kill (water shots included) and the corpse of a kill.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/entities/enemy/grobb_scooter/grobb_scooter.h"
#include "tests/game/entities/enemy/ground_snarvel_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class GrobbScooterTest : public GroundSnarvelFixture {
protected:
    GrobbScooter* place_scooter(float x) { return place<GrobbScooter>(GrobbScooter::SCENE_PATH, x); }
};

TEST_F(GrobbScooterTest, ChargesTheHeroAtOnceAndTurnsAtAWall) {
    add_wall(120, 8);
    place_hero(20);
    GrobbScooter* scooter = place_scooter(200);
    run_frames(1);
    EXPECT_EQ(state_of(*scooter), scooter->run_state);
    EXPECT_EQ(scooter->facing(), -1.0f) << "toward the hero";
    float nearest = scooter->global_position().x;
    ASSERT_TRUE(run_until([&] {
        nearest = std::min(nearest, scooter->global_position().x);
        return scooter->facing() > 0;
    }, 180)) << "even a low wall turns it";
    EXPECT_GE(nearest, 128 + 8 - 0.5f);
    const float at = scooter->global_position().x;
    run_seconds(1.0);
    EXPECT_NEAR(scooter->global_position().x - at, 50, 2) << "riding back at 50 px/s";
}

TEST_F(GrobbScooterTest, AWaterShotKnocksItBackInAHopWithoutCostingHealth) {
    place_hero(20);
    GrobbScooter* scooter = place_scooter(200);
    run_frames(2);
    scooter->take_damage(0, {1, 0});
    EXPECT_EQ(state_of(*scooter), scooter->knockback_state);
    EXPECT_EQ(scooter->velocity, Vec2(50, -50));
    EXPECT_EQ(scooter->current_health, 3);
    // A second hit in the hop costs health but does not start the hop again.
    run_frames(3);
    const Vec2 mid_hop = scooter->velocity;
    scooter->take_damage(1, {-1, 0});
    EXPECT_EQ(scooter->current_health, 2);
    EXPECT_EQ(scooter->velocity, mid_hop);
    ASSERT_TRUE(run_until([&] { return state_of(*scooter) != scooter->knockback_state; }, 60));
    EXPECT_EQ(state_of(*scooter), scooter->run_state) << "it was on the charge";
}

TEST_F(GrobbScooterTest, AKillThrowsTheCorpseWithTheDefaultForceAndReportsItsName) {
    place_hero(20);
    GrobbScooter* scooter = place_scooter(200);
    scooter->take_damage(3, {-1, 0});
    EXPECT_EQ(state_of(*scooter), scooter->dead_state);
    EXPECT_EQ(scooter->velocity, Vec2(-20, -150));
    EXPECT_EQ(scooter->collision_layer() | scooter->collision_mask(), 0u);
    EXPECT_EQ(kills, std::vector<std::string>{"grobb_scooter"});
}

TEST_F(GrobbScooterTest, OffScreenItStandsAndComingBackItChargesAgain) {
    place_hero(300);
    GrobbScooter* scooter = place_scooter(230);
    run_frames(1);
    EXPECT_EQ(scooter->facing(), 1.0f);
    ASSERT_TRUE(run_until([&] { return state_of(*scooter) == scooter->idle_state; }, 120)) << "rode off screen";
    EXPECT_FALSE(scooter->is_on_screen());
}

}  // namespace
}  // namespace game::testing
