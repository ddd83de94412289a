// The aim of the level-3 truck's bombs: on the road beyond a standing hero, and led by a moving
// hero's speed over the flight.
#include <gtest/gtest.h>

#include "game/entities/bosses/level_3/boss_level_3_bomb_aim.h"
#include "game/entities/enemy/throw_to_target.h"

namespace game::testing {
namespace {

constexpr double GRAVITY = 980;
constexpr float ROAD = 176;
constexpr engine::Vec2 MUZZLE{60, 130};

TEST(BossLevel3BombAimTest, StandingHeroIsAimedOnTheRoadBeyondHim) {
    const struct {
        float hero_x;
        float aim_x;
    } cases[] = {{160, 174}, {230, 244}, {30, 16}, {60.5f, 60.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero_x);
        const engine::Vec2 aim = boss_3_bomb_aim_point(MUZZLE, {c.hero_x, 150}, {}, ROAD, 2, 14, GRAVITY);
        EXPECT_FLOAT_EQ(aim.x, c.aim_x);
        EXPECT_FLOAT_EQ(aim.y, ROAD);
    }
}

// Against a running hero the aim point moves by his speed times the flight to the led point
// (the last refinement), then on by the overshoot.
TEST(BossLevel3BombAimTest, MovingHeroIsLedByHisSpeedOverTheFlight) {
    for (float speed : {-90.0f, 60.0f, 120.0f}) {
        SCOPED_TRACE(speed);
        const engine::Vec2 hero{200, 150};
        const engine::Vec2 first{200 + speed * static_cast<float>(ballistic_flight_time(MUZZLE, {200, ROAD}, GRAVITY)), ROAD};
        const double flight = ballistic_flight_time(MUZZLE, first, GRAVITY);
        const engine::Vec2 aim = boss_3_bomb_aim_point(MUZZLE, hero, {speed, 0}, ROAD, 2, 14, GRAVITY);
        EXPECT_NEAR(aim.x, 200 + speed * flight + 14, 1e-3);
        EXPECT_FLOAT_EQ(aim.y, ROAD);
        const engine::Vec2 once = boss_3_bomb_aim_point(MUZZLE, hero, {speed, 0}, ROAD, 0, 14, GRAVITY);
        EXPECT_NEAR(once.x, first.x + 14, 1e-3) << "at least one refinement is made";
    }
}

}  // namespace
}  // namespace game::testing
