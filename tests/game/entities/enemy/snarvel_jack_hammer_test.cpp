// The Snarvel jackhammer: endless short hops forward at 66.7 px/s, the turn at walls on the
// way down, hanging still off screen, facing the hero at first sight, the knockback and the
// corpse.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/weak_ref.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_fall_state.h"
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_jump_state.h"
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_landing_state.h"
#include "tests/game/entities/enemy/ground_snarvel_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Adds a jackhammer helper to the shared ground-enemy fixture. The tests compare state_of() with
// the enemy's own state members, because the state at the start of a frame decides what that
// frame's step does.
class SnarvelJackHammerTest : public GroundSnarvelFixture {
protected:
    SnarvelJackHammer* place_hammer(float x) { return place<SnarvelJackHammer>(SnarvelJackHammer::SCENE_PATH, x); }
    // The state after each of `frames` frames.
    std::vector<BaseState*> states_over(SnarvelJackHammer& hammer, int frames) {
        std::vector<BaseState*> seen;
        for (int i = 0; i < frames; ++i) {
            run_frames(1);
            seen.push_back(state_of(hammer));
        }
        return seen;
    }
};

TEST_F(SnarvelJackHammerTest, HopsWithoutEndTowardTheHeroAtSixtySixPointSevenPixelsASecondInTheAir) {
    place_hero(250);
    SnarvelJackHammer* hammer = place_hammer(20);
    EXPECT_EQ(hammer->facing(), 1.0f) << "faces the hero when ready";
    // Half a second lets it settle into its hopping before the start position is taken, so the
    // distance checked below covers plain hops alone.
    run_seconds(0.5);
    const Vec2 start = hammer->global_position();
    float highest = start.y;
    int landings = 0;
    int airborne_steps = 0;
    // `before` is the state a frame starts in and `now` the one it ends in. Whether the frame
    // moved the hammer depends on `before`, so the two must be kept apart and updated at the end
    // of the loop.
    BaseState* before = state_of(*hammer);
    for (int frame = 0; frame < 120; ++frame) {
        run_frames(1);
        BaseState* now = state_of(*hammer);
        highest = std::min(highest, hammer->global_position().y);
        if (before == hammer->landing_state) {
            EXPECT_EQ(now, hammer->jump_state) << "the hop follows one physics step after each landing";
        } else {
            // The rise or the fall moved it (a fall that ends on the floor is already landing).
            ++airborne_steps;
            // 4000 / 60 is 66.7 px/s, forward to the right. It holds even on the frame that
            // touches down, when `now` is already landing.
            EXPECT_NEAR(hammer->velocity.x, 4000.0f / 60.0f, 1e-3f);
        }
        if (now == hammer->landing_state && before != now) ++landings;
        before = now;
    }
    // An airborne step covers 66.7 / 60 = 1.11 px, so 105 such steps would make 116.7 px. The
    // tight 0.01 tolerance fails if a landing step moves it or an airborne step does not.
    EXPECT_NEAR(hammer->global_position().x - start.x, airborne_steps * 4000.0f / 60.0f / 60.0f, 0.01f)
        << "66.7 px/s over every step in the air, standing only for the step of each landing";
    // 120 frames at eight to nine frames a hop give 13 to 15 landings, and the bounds leave one
    // more for where the count starts and ends.
    EXPECT_GE(landings, 13) << "a hop of 30 px/s lasts eight steps";
    EXPECT_LE(landings, 16);
    // Screen y grows downward, so the smallest y seen is the top of the hops.
    EXPECT_GT(highest, start.y - 1) << "each hop rises less than 1 px";
}

// The wall's height: as high as its knees, and as high as its head.
class SnarvelJackHammerWallTest : public SnarvelJackHammerTest, public ::testing::WithParamInterface<float> {};

TEST_P(SnarvelJackHammerWallTest, TurnsAtAWallOnTheWayDownOfAHop) {
    add_wall(120, GetParam());
    place_hero(250);
    SnarvelJackHammer* hammer = place_hammer(80);
    // The state whose step turned it.
    BaseState* turned_in = nullptr;
    // The loop ends at the first turn, so this holds the furthest x reached on the way to the
    // wall.
    float furthest = 0;
    for (int frame = 0; frame < 120 && !turned_in; ++frame) {
        // Read before the frame runs: by its end the state may already have changed, and the test
        // wants the one whose step did the turning.
        BaseState* stepping = state_of(*hammer);
        run_frames(1);
        furthest = std::max(furthest, hammer->global_position().x);
        if (hammer->facing() < 0) turned_in = stepping;
    }
    ASSERT_NE(turned_in, nullptr) << "turned back";
    EXPECT_EQ(turned_in, hammer->fall_state) << "on the way down";
    // The wall's left face is at x = 120 and the hammer's centre must stay 5 px short of it, at
    // 115, with 0.01 for rounding.
    EXPECT_LE(furthest, 120 - 5 + 0.01f) << "never into the wall";
    const float at_turn = hammer->global_position().x;
    run_seconds(0.5);
    // Half a second in the air would cover 33 px. Standing still for the landing steps brings that
    // to about 30, so 25 leaves room.
    EXPECT_LT(hammer->global_position().x, at_turn - 25) << "hopping back";
}

// Both heights expect the same turn: even a wall of 8 px is far higher than a hop, which rises
// less than 1 px.
INSTANTIATE_TEST_SUITE_P(KneeHighAndFull, SnarvelJackHammerWallTest, ::testing::Values(8.0f, 24.0f));

TEST_F(SnarvelJackHammerTest, OffScreenItHangsStillInMidHopAndGoesOnWithTheSameHopWhenBack) {
    place_hero(250);
    SnarvelJackHammer* hammer = place_hammer(40);
    // The move off screen has to happen during a rise, so that a speed frozen in mid hop can be
    // told from one at rest.
    ASSERT_TRUE(run_until([&] { return state_of(*hammer) == hammer->jump_state; }, 60));
    const Vec2 away{1000, 0};
    hammer->set_position(hammer->position() + away);
    // One frame lets it notice that it left the screen. Position, speed and state are read after
    // that, as this frame may still move it.
    run_frames(1);
    const Vec2 hung_at = hammer->global_position();
    const Vec2 velocity = hammer->velocity;
    BaseState* state = state_of(*hammer);
    // Shorter than the 2 s run-on, so the stillness comes from the hammer itself and not from
    // being put to sleep. The exact comparisons below also rule out gravity building up meanwhile.
    run_seconds(1.5);
    EXPECT_FALSE(hammer->is_asleep()) << "still within its 2 s run-on";
    EXPECT_EQ(hammer->global_position(), hung_at);
    EXPECT_EQ(hammer->velocity, velocity);
    EXPECT_EQ(state_of(*hammer), state);
    hammer->set_position(hammer->position() - away);
    // The frame on which it notices its return is left open, within three. Stopping at the first
    // change of x means that one step has run when the speed is compared.
    ASSERT_TRUE(run_until([&] { return hammer->global_position().x != hung_at.x - away.x; }, 3)) << "moving again";
    // One step of gravity adds 500 / 60 = 8.33 px/s downward to the speed it was frozen with.
    EXPECT_NEAR(hammer->velocity.y, velocity.y + 500.0f / 60.0f, 0.01f) << "the same hop, one step on";
}

TEST_F(SnarvelJackHammerTest, FacesTheHeroWhenReadyAndOnceMoreTheFirstTimeItIsSeen) {
    place_hero(200);
    SnarvelJackHammer* hammer = place_hammer(400);
    EXPECT_EQ(hammer->facing(), -1.0f) << "the hero is on its left";
    hero->set_position({350, FLOOR_Y - 1});
    run_seconds(0.5);
    EXPECT_EQ(hammer->facing(), -1.0f) << "unseen, it does not turn";
    // With the hammer now at x = 200 and the hero at 350, he has changed from its left to its
    // right, so a turn on first sight shows as a change of sign.
    hammer->set_position({200, hammer->position().y});
    run_frames(2);
    EXPECT_EQ(hammer->facing(), 1.0f) << "seen: toward the hero, now on its right";
    hero->set_position({60, FLOOR_Y - 1});
    run_seconds(0.3);
    EXPECT_EQ(hammer->facing(), 1.0f) << "only once";
}

TEST_F(SnarvelJackHammerTest, AHitThatDoesNotKillThrowsItUpAlongTheHitThenItHopsOnItsOwnWay) {
    place_hero(250);
    SnarvelJackHammer* hammer = place_hammer(100);
    run_seconds(0.3);
    hammer->take_damage(1, {-1, 0});
    EXPECT_EQ(hammer->current_health, 2);
    EXPECT_EQ(state_of(*hammer), hammer->knockback_state);
    // No frame has run since the hit, so the state and the speed are set inside take_damage()
    // itself. A purely horizontal hit still gives the upward 50 px/s.
    EXPECT_EQ(hammer->velocity, Vec2(-50, -50));
    EXPECT_EQ(hammer->sprite->animation(), "jump");
    run_frames(3);
    EXPECT_EQ(hammer->velocity.x, -50.0f) << "the push holds while it rises";
    ASSERT_TRUE(run_until([&] { return state_of(*hammer) != hammer->knockback_state; }, 30));
    EXPECT_EQ(state_of(*hammer), hammer->fall_state) << "leaves as it starts to fall";
    // The fall state needs a step of its own before its forward speed replaces the push of -50.
    run_frames(1);
    EXPECT_NEAR(hammer->velocity.x, 4000.0f / 60.0f, 0.01f) << "forward its own way again";
}

TEST_F(SnarvelJackHammerTest, KilledItReportsOnceAndItsCorpseFallsThroughTheFloorAndGoesAfterThreeSeconds) {
    place_hero(250);
    SnarvelJackHammer* hammer = place_hammer(100);
    // The corpse frees itself during this test, so its end is watched through a weak reference.
    // The raw pointer must not be used after that.
    engine::WeakRef<SnarvelJackHammer> ref = hammer;
    hammer->take_damage(3, {1, 0});
    EXPECT_TRUE(hammer->is_dead);
    EXPECT_EQ(state_of(*hammer), hammer->dead_state);
    EXPECT_EQ(kills, std::vector<std::string>{"snarvel_jack_hammer"});
    EXPECT_EQ(hammer->velocity, Vec2(20, Enemy::DEAD_JUMP_VELOCITY));
    EXPECT_EQ(hammer->sprite->animation(), "jump");
    EXPECT_EQ(hammer->collision_layer() | hammer->collision_mask(), 0u);
    EXPECT_EQ(hammer->z_index(), Enemy::Z_INDEX_DEAD);
    // Another hit and a direct dead() call on a corpse must not report a second kill.
    hammer->take_damage(3, {1, 0});
    hammer->dead({0, 0});
    EXPECT_EQ(kills.size(), 1u);
    run_seconds(1.5);
    EXPECT_GT(hammer->global_position().y, FLOOR_Y + 20) << "through the floor";
    // 1.5 + 1.45 = 2.95 s after death it still exists, and 0.1 s later, at 3.05 s, it is gone.
    // This brackets the 3 s from both sides.
    run_seconds(1.45);
    EXPECT_TRUE(ref);
    run_seconds(0.1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace game::testing
