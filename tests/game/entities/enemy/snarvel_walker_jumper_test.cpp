// The Snarvel walker-jumper: the charge of the shield, with hops over knee-high walls and
// across pits, the turn at a full wall, and the knockback that lasts until it lands.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_jump_state.h"
#include "tests/game/entities/enemy/ground_snarvel_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// The running speed, 50 px/s.
constexpr float RUN_PX_S = 3000.0f / 60.0f;

class SnarvelWalkerJumperTest : public GroundSnarvelFixture {
protected:
    SnarvelWalkerJumper* place_walker(float x) {
        return place<SnarvelWalkerJumper>(SnarvelWalkerJumper::SCENE_PATH, x);
    }
};

// One wall height in px and whether the walker is expected to hop over it or to turn back.
struct WallCase {
    float height;
    bool hops;
};

class SnarvelWalkerJumperWallTest : public SnarvelWalkerJumperTest, public ::testing::WithParamInterface<WallCase> {};

// The hero beyond a wall whose right side is at x = 88: the charge meets it.
TEST_P(SnarvelWalkerJumperWallTest, HopsOverAKneeHighWallAndTurnsAtAFullOne) {
    const WallCase c = GetParam();
    add_wall(80, c.height);
    place_hero(30);
    SnarvelWalkerJumper* walker = place_walker(130);
    ASSERT_TRUE(run_until([&] { return state_of(*walker) == walker->run_state; }, 5)) << "charging";
    if (c.hops) {
        // Latched inside the wait, because the jump state is over by the time the walker stands on
        // the far side.
        bool jumped = false;
        ASSERT_TRUE(run_until([&] {
            jumped = jumped || state_of(*walker) == walker->jump_state;
            // The wall spans x = 80 to 88, so a centre left of 75 has cleared it. Asking for the
            // floor too keeps the wait going until the hop has ended.
            return walker->global_position().x < 80 - 5 && walker->is_on_floor();
        }, 180)) << "over the wall and down on the far side";
        EXPECT_TRUE(jumped);
        EXPECT_EQ(walker->facing(), -1.0f);
        EXPECT_NEAR(walker->global_position().y, FLOOR_Y - 8, 0.5f);
    } else {
        float nearest = walker->global_position().x;
        ASSERT_TRUE(run_until([&] {
            // The nearest x is noted before the turn is tested, so the frame that turns it is
            // included.
            nearest = std::min(nearest, walker->global_position().x);
            return walker->facing() > 0;
        }, 180)) << "turned back";
        // The wall's right face at 88 plus 5 px puts the closest allowed centre at 93.
        EXPECT_GE(nearest, 88 + 5 - 0.01f) << "never into or over the wall";
        EXPECT_EQ(state_of(*walker), walker->run_state);
        const float turned_at = walker->global_position().x;
        run_seconds(0.5);
        EXPECT_NEAR(walker->global_position().x, turned_at + RUN_PX_S * 0.5f, 1.5f) << "running back";
    }
}

// The middle pair brackets the limit: 12 px is still hopped and 16 px already turns it back.
INSTANTIATE_TEST_SUITE_P(Heights, SnarvelWalkerJumperWallTest,
                         ::testing::Values(WallCase{8, true}, WallCase{12, true}, WallCase{16, false},
                                           WallCase{24, false}));

TEST_F(SnarvelWalkerJumperTest, HopsAcrossAPitTwoTilesWide) {
    // Raised ground on both sides of a gap from x = 88 to 104.
    constexpr float GROUND_Y = FLOOR_Y - 24;
    // From -100, a width of 188 ends this block at x = 88, and the next starts at 104, which
    // leaves a gap of 16 px. The fixture's floor lies 24 px below.
    add_block({{-100, GROUND_Y}, {188, 24}});
    add_block({{104, GROUND_Y}, {200, 24}});
    hold_hero_at({40, GROUND_Y - 8});
    SnarvelWalkerJumper* walker = place_walker(150);
    // Placed at floor height first, then lifted onto the raised ground, with its centre 8 px above
    // the surface.
    walker->set_position({150, GROUND_Y - 8});
    // Larger y is lower, so the maximum is the deepest point. A walker that fell in and climbed
    // out again would still be caught by it.
    float lowest = 0;
    ASSERT_TRUE(run_until([&] {
        lowest = std::max(lowest, walker->global_position().y);
        return walker->global_position().x < 80 && walker->is_on_floor();
    }, 180));
    EXPECT_NEAR(walker->global_position().y, GROUND_Y - 8, 0.5f) << "landed on the far side";
    EXPECT_LE(lowest, GROUND_Y - 8 + 0.5f) << "never dropped into the pit";
    EXPECT_EQ(state_of(*walker), walker->run_state);
}

TEST_F(SnarvelWalkerJumperTest, AHitThatDoesNotKillThrowsItUpAndAlongUntilItLandsThenItRunsOn) {
    place_hero(100);
    SnarvelWalkerJumper* walker = place_walker(200);
    ASSERT_TRUE(run_until([&] { return state_of(*walker) == walker->run_state; }, 5));
    const Vec2 from = walker->global_position();
    walker->take_damage(1, {1, 0});
    // Checked before a frame runs: the hit itself changes the state, the speed and the animation.
    EXPECT_EQ(state_of(*walker), walker->knockback_state);
    EXPECT_EQ(walker->velocity, Vec2(100, -100));
    EXPECT_EQ(walker->sprite->animation(), "jump");
    float highest = from.y;
    // The wait ends on leaving the knockback, which here lasts until the landing, so the distance
    // below covers the whole throw.
    ASSERT_TRUE(run_until([&] {
        highest = std::min(highest, walker->global_position().y);
        return state_of(*walker) != walker->knockback_state;
    }, 60));
    EXPECT_NEAR(from.y - highest, 10, 1.5f);
    // Under 500 px/s² a throw of 100 px/s takes 0.2 s up and 0.2 s down, and 100 px/s along for
    // 0.4 s makes 40 px.
    EXPECT_NEAR(walker->global_position().x - from.x, 100 * 0.4f, 4) << "pushed all the way down";
    EXPECT_EQ(state_of(*walker), walker->run_state) << "it was running";
    // It was pushed to the right, yet the push must not turn it round.
    EXPECT_EQ(walker->facing(), -1.0f);
}

TEST_F(SnarvelWalkerJumperTest, KilledItShowsDeadAndReportsItsKillName) {
    place_hero(120);
    SnarvelWalkerJumper* walker = place_walker(200);
    walker->take_damage(5, {1, 0});
    EXPECT_EQ(state_of(*walker), walker->dead_state);
    EXPECT_EQ(walker->sprite->animation(), "dead");
    EXPECT_EQ(kills, std::vector<std::string>{"snarvel_walker_jumper"});
    // The two masks are joined with OR, so zero means that both the layer and the mask are empty.
    EXPECT_EQ(walker->collision_layer() | walker->collision_mask(), 0u);
}

}  // namespace
}  // namespace game::testing
