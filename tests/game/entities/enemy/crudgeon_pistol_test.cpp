// The Crudgeon pistol: the run that starts only after the hero has stayed near for a whole
// second, its shots ahead at 1.0 s and then every 1.5 s, the hop at a drop and the turn at a
// high wall, and hits that only flash.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/crudgeon_pistol/crudgeon_pistol.h"
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_jump_state.h"
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_run_state.h"
#include "tests/game/entities/enemy/bullet_watch.h"
#include "tests/game/entities/enemy/ground_snarvel_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// The tests measure time by counting frames, 60 to the second. Most first bring the pistol into
// its run with `frames_to_run` and then move the hero or watch what the run does, so their counts
// begin at the frame in which the run was first seen.
class CrudgeonPistolTest : public GroundSnarvelFixture {
protected:
    CrudgeonPistol* place_pistol(float x) { return place<CrudgeonPistol>(CrudgeonPistol::SCENE_PATH, x); }
    // Frames until the pistol is running (-1 when it does not within `max_frames`).
    int frames_to_run(CrudgeonPistol& pistol, int max_frames) {
        // The state is read after each frame, so the result counts the frames run, starting at 1.
        // It returns as soon as the run is seen and leaves the pistol at the start of it.
        for (int frame = 1; frame <= max_frames; ++frame) {
            run_frames(1);
            if (state_of(pistol) == pistol.run_state) return frame;
        }
        return -1;
    }
};

TEST_F(CrudgeonPistolTest, RunsOnlyAfterTheHeroStayedWithinRangeForAWholeSecond) {
    // 114 px away and level with the pistol's middle, so the whole distance is horizontal and 1 px
    // inside the 115 px radius.
    hold_hero_at({200 - 114, FLOOR_Y - 9});
    CrudgeonPistol* pistol = place_pistol(200);
    const int frames = frames_to_run(*pistol, 90);
    EXPECT_GE(frames, 59) << "not before 1.0 s";
    EXPECT_LE(frames, 61);
    EXPECT_EQ(pistol->facing(), -1.0f) << "faced the hero while waiting";
}

TEST_F(CrudgeonPistolTest, TheHeroAtTheRadiusOrLeavingItForOneFrameRestartsTheWait) {
    hold_hero_at({200 - 115, FLOOR_Y - 9});
    CrudgeonPistol* pistol = place_pistol(200);
    EXPECT_EQ(frames_to_run(*pistol, 90), -1) << "115 px is outside";
    hero->set_global_position({200 - 60, FLOOR_Y - 9});
    run_seconds(0.8);
    // A single frame outside the radius. The 0.8 s already waited must be lost: a wait that was
    // merely paused would need only about 12 more frames (0.2 s), well short of the 59 asked for
    // below.
    hero->set_global_position({200 - 130, FLOOR_Y - 9});
    run_frames(1);
    hero->set_global_position({200 - 60, FLOOR_Y - 9});
    const int frames = frames_to_run(*pistol, 90);
    EXPECT_GE(frames, 59) << "a fresh second after the break";
}

TEST_F(CrudgeonPistolTest, ShootsAheadOneSecondIntoTheRunThenEveryOneAndAHalf) {
    place_hero(100);
    CrudgeonPistol* pistol = place_pistol(10);
    ASSERT_NE(frames_to_run(*pistol, 90), -1);
    // The hero steps behind him: the run never turns toward him.
    hero->set_global_position({0, FLOOR_Y - 1});
    // Remembers the bullets in use at its last look, so a bullet in flight for many frames counts
    // as one shot. It has to be asked every frame for the frame numbers to be exact.
    BulletWatch watch;
    std::vector<int> shot_frames;
    std::vector<EnemyBullet*> shots;
    // 250 frames leave a little room after the third shot, due at 60 + 90 + 90 = 240.
    for (int frame = 1; frame <= 60 * 4 + 10; ++frame) {
        run_frames(1);
        for (EnemyBullet* bullet : watch.new_bullets(tree->root())) {
            shot_frames.push_back(frame);
            shots.push_back(bullet);
        }
        if (shots.size() == 3) break;
    }
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shot_frames[0], 60, 1);
    EXPECT_NEAR(shot_frames[1] - shot_frames[0], 90, 1);
    EXPECT_NEAR(shot_frames[2] - shot_frames[1], 90, 1);
    for (EnemyBullet* bullet : shots) {
        EXPECT_EQ(bullet->direction, Vec2(1, 0));
        EXPECT_EQ(bullet->source_name, "crudgeon_pistol");
    }
    EXPECT_EQ(state_of(*pistol), pistol->run_state);
    // The loop ended at the third shot, 4 s into the run: 10 + 58.33 * 4 is about 243. Anyone
    // changing the shot times must change the 4 as well.
    EXPECT_NEAR(pistol->global_position().x, 10 + 3500.0f / 60 * 4, 3) << "ran on to the right at 58 px/s";
}

TEST_F(CrudgeonPistolTest, HopsForwardAtADropAndLandsBackInTheRunWithTheShotCountdownRestarted) {
    // A raised ledge he stands on, ending at x = 120.
    constexpr float LEDGE_Y = FLOOR_Y - 16;
    add_block({{120, LEDGE_Y}, {200, 16}});
    hold_hero_at({100, LEDGE_Y - 9});
    CrudgeonPistol* pistol = place_pistol(200);
    // `place_pistol` takes only an x, so he is lifted onto the ledge afterwards, his middle 9 px
    // above its top.
    pistol->set_position({200, LEDGE_Y - 9});
    ASSERT_NE(frames_to_run(*pistol, 90), -1);
    bool jumped = false;
    float lift = 0;
    // He is already running when the wait starts, so the end condition also asks for a jump seen
    // before. The upward speed is taken in the first frame of the jump, as gravity changes it from
    // then on; the tolerance of 10 covers what that frame may already have taken off.
    ASSERT_TRUE(run_until([&] {
        if (state_of(*pistol) == pistol->jump_state && !jumped) {
            jumped = true;
            lift = pistol->velocity.y;
        }
        return jumped && state_of(*pistol) == pistol->run_state;
    }, 240));
    EXPECT_NEAR(lift, -200, 10) << "a hop of 200 px/s at the edge";
    EXPECT_LT(pistol->global_position().x, 120) << "over the drop";
    EXPECT_NEAR(pistol->global_position().y, FLOOR_Y - 9, 0.5f) << "down on the floor";
    // Two frames of tolerance, as the countdown may already have run a little when the landing is
    // noticed. A countdown carried over from before the hop would be lower.
    EXPECT_NEAR(static_cast<CrudgeonPistolRunState*>(pistol->run_state)->shot_left, 1.0, 1.0 / 30)
        << "the first shot of the new run comes 1.0 s after the landing";
}

TEST_F(CrudgeonPistolTest, TurnsBackAtAWallTooHighToHop) {
    add_wall(120, 40);
    place_hero(150);
    CrudgeonPistol* pistol = place_pistol(200);
    ASSERT_NE(frames_to_run(*pistol, 90), -1);
    // Moved to the far side once the run to the left has begun, so he is out of the way between
    // the pistol and the wall.
    hero->set_global_position({240, FLOOR_Y - 1});
    ASSERT_TRUE(run_until([&] { return pistol->facing() > 0; }, 180)) << "turned at the wall";
    EXPECT_EQ(state_of(*pistol), pistol->run_state);
    EXPECT_GT(pistol->global_position().x, 128);
}

TEST_F(CrudgeonPistolTest, AHitThatDoesNotKillOnlyFlashesAndAKillThrowsTheCorpse) {
    // 160 px away, outside the 115 px radius, so the pistol stays idle and a change of state could
    // only come from the hit.
    place_hero(40);
    CrudgeonPistol* pistol = place_pistol(200);
    pistol->take_damage(1, {1, 0});
    EXPECT_EQ(pistol->current_health, 2);
    EXPECT_EQ(state_of(*pistol), pistol->idle_state) << "no knockback";
    pistol->take_damage(5, {1, 0});
    EXPECT_EQ(state_of(*pistol), pistol->dead_state);
    // Read before any frame runs, so gravity has not changed it yet and it can be compared
    // exactly.
    EXPECT_EQ(pistol->velocity, Vec2(20, -150)) << "the default force is 20";
    EXPECT_EQ(pistol->sprite->animation(), "dead");
    EXPECT_EQ(kills, std::vector<std::string>{"crudgeon_pistol"});
}

}  // namespace
}  // namespace game::testing
