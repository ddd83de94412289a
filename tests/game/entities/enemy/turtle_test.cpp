// The turtle: hidden until 1 s on screen, out, revving, driving off from 41.7 up to 233.3 px/s,
// bouncing off the first wall and hiding again; hits only while it is out, contact always; the
// way it comes out.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/weak_ref.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/turtle/states/turtle_bounce_state.h"
#include "game/entities/enemy/turtle/states/turtle_dead_state.h"
#include "game/entities/enemy/turtle/states/turtle_drive_state.h"
#include "game/entities/enemy/turtle/states/turtle_emerge_state.h"
#include "game/entities/enemy/turtle/states/turtle_hidden_state.h"
#include "game/entities/enemy/turtle/states/turtle_rev_state.h"
#include "game/entities/enemy/turtle/turtle.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/enemy/enemy_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Heights are floor tops, with y growing downwards. The hero is placed 1 px above a top and lands
// on it, so against the turtle's centre at 175 he is 44 px lower when set at 219 over the lower
// floor.
constexpr float FLOOR_Y = 180;
constexpr float LOWER_FLOOR_Y = 220;
// The turtle's centre standing on the floor.
constexpr float TURTLE_Y = FLOOR_Y - 5;

// A floor with a wall at its left end and a step down at its right end; the hero up on a
// ledge over the left end, out of the turtle's way; the turtle in the middle.
class TurtleTest : public EnemyFixture {
protected:
    // The order matters: the hero is spawned, registered and given five frames to settle on his
    // ledge before the turtle exists, so the turtle finds a resting hero from its first frame.
    void SetUp() override {
        EnemyFixture::SetUp();
        add_block({{0, FLOOR_Y}, {200, 16}});
        add_block({{200, LOWER_FLOOR_Y}, {56, 4}});
        add_block({{0, 100}, {8, 80}});
        // The ledge's underside is at y 128, which leaves 52 px above the floor for the turtle to
        // drive below it to the wall.
        add_block({{0, 120}, {60, 8}});
        spawn({30, 119});
        ServiceLocator::instance()->PlayerInstance = hero;
        run_frames(5);
        turtle = place<Turtle>(Turtle::SCENE_PATH, {150, TURTLE_Y});
    }
    BaseState* state() const { return turtle->state_machine->current_state; }
    // Runs until the turtle is in `wanted`; the frames it took, or -1 after `max_frames`.
    int frames_until(const BaseState* wanted, int max_frames = 600) {
        // The state is read before a frame is run, so 0 means the turtle was already there and no
        // time has passed. The -1 of a timeout fails the callers' checks for 0 or more.
        for (int i = 0; i <= max_frames; ++i) {
            if (state() == wanted) return i;
            run_frames(1);
        }
        return -1;
    }
    Turtle* turtle = nullptr;
};

TEST_F(TurtleTest, ComesOutAfterOneSecondRevsOneSecondThenDrivesUpToTopSpeedWithinAQuarterSecondAndAHalf) {
    EXPECT_EQ(state(), turtle->hidden_state);
    EXPECT_EQ(turtle->sprite->animation(), "shell");
    EXPECT_FALSE(turtle->is_vulnerable());
    EXPECT_EQ(turtle->collision_layer(), Turtle::LAYER_ENEMY);
    EXPECT_NEAR(frames_until(turtle->emerge_state), 59, 1) << "1.0 s on screen in the shell";
    // The hero is on the ledge at x 30, to the left of the turtle at 150. Later emergences turn
    // away from a hero up there, so this checks the exception for the first one.
    EXPECT_EQ(turtle->facing(), -1.0f) << "the first time, toward the hero";
    EXPECT_TRUE(turtle->is_vulnerable());
    // The two switch in opposite directions: in the shell the body is on LAYER_ENEMY and cannot be
    // hurt, outside it is on no layer and can be.
    EXPECT_EQ(turtle->collision_layer(), 0u);
    ASSERT_GT(frames_until(turtle->rev_state), 0) << "once \"emerge\" has played";
    const int rev_frames = frames_until(turtle->drive_state, 120);
    EXPECT_NEAR(rev_frames, 60, 1) << "1.0 s of revving";
    EXPECT_EQ(turtle->sprite->offset().x, 0.0f) << "the shake ends where it began";

    std::vector<float> speeds;
    for (int i = 0; i < 24; ++i) {
        run_frames(1);
        // The turtle drives left, so the sign is turned to make the speeds positive and rising.
        speeds.push_back(-turtle->velocity.x);
    }
    EXPECT_GE(speeds.front(), 41.6f);
    EXPECT_LT(speeds.front(), 60.0f) << "starts slow";
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_GE(speeds[i], speeds[i - 1]) << "never slower";
    // Index 17 is the speed after 18 frames, or 0.30 s, the first whole frame past 0.29 s. The six
    // samples after it show that the speed stays at 233.3.
    EXPECT_NEAR(speeds[17], 14000.0f / 60.0f, 0.01f) << "top speed after 0.29 s";
    EXPECT_NEAR(speeds.back(), 14000.0f / 60.0f, 0.01f) << "and no faster";
}

TEST_F(TurtleTest, RevShakesTheSpriteByWholePixels) {
    ASSERT_GE(frames_until(turtle->rev_state), 0);
    std::vector<float> offsets;
    // Thirty frames are half of the 60 that revving lasts, so the samples end before the drive
    // begins.
    for (int i = 0; i < 30; ++i) {
        run_frames(1);
        offsets.push_back(turtle->sprite->offset().x);
    }
    for (float x : offsets) EXPECT_TRUE(x == -1.0f || x == 0.0f || x == 1.0f) << x;
    // Both sides must turn up, since a shake to one side would still pass the whole-pixel check
    // above.
    EXPECT_NE(std::count(offsets.begin(), offsets.end(), 1.0f), 0);
    EXPECT_NE(std::count(offsets.begin(), offsets.end(), -1.0f), 0);
}

TEST_F(TurtleTest, BouncesBackFromTheWallAndHidesAndNeverPicksThatWallAgain) {
    ASSERT_GE(frames_until(turtle->bounce_state), 0);
    EXPECT_EQ(turtle->last_wall_dir, -1);
    const float at_wall = turtle->global_position().x;
    EXPECT_LT(at_wall, 30.0f) << "drove up to the wall at x 8";
    run_frames(3);
    EXPECT_LT(std::abs(turtle->sprite->scale().x), 1.0f) << "squashed against the wall";
    // Three frames of braking at 500 px/s² take off 25, which leaves 85 px/s.
    EXPECT_NEAR(turtle->velocity.x, 110.0f - 3 * 500.0f / 60.0f, 0.5f) << "thrown back at 110 px/s, braking";
    // The bounce lasts 18 frames and three have already run, hence 15.
    EXPECT_NEAR(frames_until(turtle->hidden_state), 15, 1) << "0.3 s of bounce";
    // Braking from 110 px/s at 500 px/s² stops the turtle after 0.22 s, within the bounce, and
    // 110² / (2 × 500) gives 12.1 px.
    EXPECT_NEAR(turtle->global_position().x - at_wall, 12.0f, 1.5f) << "about 12 px from the wall";
    // The scale's x is still -1: the turtle was thrown to the right but goes on facing the wall it
    // hit.
    EXPECT_EQ(turtle->sprite->scale(), Vec2(-1, 1)) << "the squash is over";
    EXPECT_FALSE(turtle->is_vulnerable());
    // The hero is up on his ledge to the left, out of the turtle's line: away from him, and
    // not back into the wall anyway.
    ASSERT_GE(frames_until(turtle->emerge_state), 0);
    EXPECT_EQ(turtle->facing(), 1.0f);
}

TEST_F(TurtleTest, LaterEmergencesFaceTheHeroOnItsLineAndTurnAwayFromHimElse) {
    struct Case {
        const char* what;
        Vec2 hero_at;
        bool wait_for_landing;
        int last_wall_dir;
        float facing;
    };
    // Height counts against a hero who stands on something: 56 px above or 44 px below turns the
    // turtle away from him. In the air he is faced even from far higher. In the last case the hero
    // is on its line to the left, but a last_wall_dir of -1 rules that side out and the turtle
    // goes right.
    const Case cases[] = {
        {"on a ledge 56 px above, to the left", {30, 119}, true, 0, 1.0f},
        {"on a floor 44 px below, to the right", {230, LOWER_FLOOR_Y - 1}, true, 0, -1.0f},
        {"on the floor level with it", {100, FLOOR_Y - 1}, true, 0, -1.0f},
        {"in the air high above", {100, 40}, false, 0, -1.0f},
        {"level with it, but that way lies the wall it hit", {100, FLOOR_Y - 1}, true, -1, 1.0f},
    };
    // This call uses up the first emergence, which would otherwise face the hero in the opening
    // case and break its expected result.
    turtle->decide_direction_on_emerge();  // the first emergence, always toward the hero
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero->set_global_position(c.hero_at);
        // Without this, the speed of a fall in one case would carry over into the next.
        hero->velocity = {};
        run_frames(c.wait_for_landing ? 30 : 1);
        ASSERT_EQ(hero->is_on_floor(), c.wait_for_landing);
        turtle->last_wall_dir = c.last_wall_dir;
        // The turtle is first turned the wrong way, so a call that left its facing alone could not
        // pass.
        turtle->flip(c.facing > 0 ? -1 : 1);
        turtle->decide_direction_on_emerge();
        EXPECT_EQ(turtle->facing(), c.facing);
        EXPECT_EQ(turtle->move_direction, static_cast<int>(c.facing));
    }
}

TEST_F(TurtleTest, InItsShellItIgnoresHitsButStillHurtsOnContact) {
    std::vector<std::string> sources;
    EventBus::instance()->on_player_take_damage.connect([&](int, std::string source) { sources.push_back(source); });
    turtle->take_damage(5, {1, 0});
    EXPECT_EQ(turtle->current_health, turtle->health);
    EXPECT_FALSE(turtle->was_recently_damaged_by_player()) << "no hit time";
    EXPECT_EQ(turtle->sprite->flash(), 0.0f) << "no flash";
    EXPECT_FALSE(clip_playing(turtle->hurt_sound)) << "no sound";
    EXPECT_TRUE(turtle->hurtbox_shape->disabled());
    // The tag stays on the hurt box even while its shape is disabled, so switching between shell
    // and open does not touch the tag. The detection area has none, so a lookup there gives null.
    EXPECT_EQ(ObjectTag::get(turtle->hurtbox, GameNames::TAG_ENEMY_ROOT), turtle) << "shots hit the hurt box";
    EXPECT_EQ(ObjectTag::get(turtle->detection_area, GameNames::TAG_ENEMY_ROOT), nullptr);
    hero->set_global_position({150, FLOOR_Y - 1});
    run_frames(2);
    // The state is checked after the contact, so the hit noted below came from a turtle still in
    // its shell. Two frames of touching give a single entry.
    ASSERT_EQ(state(), turtle->hidden_state);
    EXPECT_EQ(sources, std::vector<std::string>{"turtle"}) << "the shell hurts";
}

TEST_F(TurtleTest, KilledOutOfItsShellItReportsDropsAndFallsAsAShellPushedByFiftyTimesTheHit) {
    ASSERT_GE(frames_until(turtle->emerge_state), 0);
    run_frames(1);
    EXPECT_FALSE(turtle->hurtbox_shape->disabled()) << "switched on at the end of the frame";
    turtle->take_damage(1, {1, 0}, 300);
    EXPECT_EQ(turtle->current_health, turtle->health - 1);
    EXPECT_TRUE(clip_playing(turtle->hurt_sound));
    EXPECT_EQ(turtle->sprite->flash(), 1.0f);
    // One point is already gone, so this hit is one more than needed to kill.
    turtle->take_damage(turtle->health, {-1, 0}, 300);
    EXPECT_TRUE(turtle->is_dead);
    EXPECT_EQ(kills, std::vector<std::string>{"turtle"});
    EXPECT_EQ(state(), turtle->dead_state);
    // The hit comes from direction -1, and 50 times that gives -50. The 300 passed as knockback
    // plays no part.
    EXPECT_EQ(turtle->velocity, Vec2(-50, Enemy::DEAD_JUMP_VELOCITY)) << "whatever the shot's own knockback";
    EXPECT_EQ(turtle->sprite->animation(), "shell");
    EXPECT_EQ(turtle->collision_mask(), 0u);
    engine::WeakRef<Turtle> ref = turtle;
    run_seconds(1.5);
    EXPECT_GT(turtle->global_position().y, FLOOR_Y + 20) << "through the floor";
    // That makes 2.9 s since death, and the 0.2 s below takes it to 3.1, so the removal at 3.0 s
    // falls between the two checks.
    run_seconds(1.4);
    EXPECT_TRUE(ref);
    run_seconds(0.2);
    EXPECT_FALSE(ref) << "gone 3.0 s after death";
}

TEST_F(TurtleTest, AHiddenTurtleNeverComesOutOffScreen) {
    turtle->set_global_position({600, TURTLE_Y});
    // This is three times the wait that would bring out a turtle on screen.
    run_seconds(3.0);
    EXPECT_EQ(state(), turtle->hidden_state);
    EXPECT_TRUE(turtle->is_asleep());
    turtle->set_global_position({150, TURTLE_Y});
    run_frames(1);
    // The timer still holds the whole wake_time after the first frame back in view, so time spent
    // off screen earns nothing.
    EXPECT_EQ(turtle->hidden_state->wake_timer, turtle->wake_time) << "the count starts afresh";
    EXPECT_NEAR(frames_until(turtle->emerge_state), 59, 1);
}

}  // namespace
}  // namespace game::testing
