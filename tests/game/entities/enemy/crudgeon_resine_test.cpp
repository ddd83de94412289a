// The Crudgeon resin thrower: only water hits blow him up, the ninth pops him into resin
// debris; every other hit lets him down or makes him duck and never costs health; he and his
// bullets grow as he swells.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/crudgeon_resine/crudgeon_resine.h"
#include "game/entities/enemy/crudgeon_resine/debris.h"
#include "tests/game/entities/enemy/bullet_watch.h"
#include "tests/game/entities/enemy/ground_snarvel_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using State = CrudgeonResine::State;

// The tests swell him with water hits and let him down with others, then compare `inflation()`
// with sums done by hand. He starts at 1.0, a water hit adds 0.16 and another hit takes off 0.25,
// never going below 1.0.
class CrudgeonResineTest : public GroundSnarvelFixture {
protected:
    void SetUp() override {
        GroundSnarvelFixture::SetUp();
        place_hero(20);
        resine = place<CrudgeonResine>(CrudgeonResine::SCENE_PATH, 150);
    }
    // Looks only at direct children of the root, where the pieces are added; each match adds 1
    // through the bool.
    int debris_count() const {
        int n = 0;
        for (engine::Node* node : tree->root()->get_children()) n += dynamic_cast<ResineDebris*>(node) != nullptr;
        return n;
    }
    // A hit of amount 0 is what counts as water. No frames run between the hits, so time has no
    // part in the result.
    void water_hits(int count) {
        for (int i = 0; i < count; ++i) resine->take_damage(0, {1, 0});
    }
    CrudgeonResine* resine = nullptr;
};

TEST_F(CrudgeonResineTest, TheNinthWaterHitPopsHimIntoDebrisWithOneKillAndNoCorpse) {
    water_hits(8);
    // 1 + 8 * 0.16 = 2.28, still short of popping; the ninth hit would make it 2.44.
    EXPECT_NEAR(resine->inflation(), 2.28f, 1e-4f);
    EXPECT_FALSE(resine->is_dead);
    EXPECT_EQ(resine->current_health, resine->health);
    engine::WeakRef<engine::Node> alive = resine;
    water_hits(1);
    EXPECT_TRUE(resine->is_dead);
    EXPECT_EQ(kills, std::vector<std::string>{"crudgeon_resine"});
    // Counted before the next frame, so the pieces exist as soon as the last hit returns, while he
    // himself goes only with the frame run below.
    const int pieces = debris_count();
    EXPECT_GE(pieces, 12);
    EXPECT_LE(pieces, 18);
    run_frames(1);
    EXPECT_EQ(alive.get(), nullptr) << "gone at once";
    run_seconds(5.1);
    EXPECT_EQ(debris_count(), 0) << "the debris is gone after its lifetime";
}

TEST_F(CrudgeonResineTest, AnOtherHitInBetweenTakesAQuarterOffSoMoreWaterIsNeeded) {
    water_hits(5);
    resine->take_damage(1, {1, 0});
    // 1 + 5 * 0.16 = 1.8, less 0.25 is 1.55. Three more water hits give 2.03, the ninth in all
    // 2.19, and the tenth 2.35, which pops him.
    EXPECT_NEAR(resine->inflation(), 1.8f - 0.25f, 1e-4f);
    water_hits(3);
    EXPECT_FALSE(resine->is_dead) << "nine water hits are not enough now";
    water_hits(1);
    EXPECT_NEAR(resine->inflation(), 2.19f, 1e-4f);
    EXPECT_FALSE(resine->is_dead);
    water_hits(1);
    EXPECT_TRUE(resine->is_dead);
}

TEST_F(CrudgeonResineTest, NoNumberOfOtherHitsKillsHimTheyMakeHimDuckAndStop) {
    for (int i = 0; i < 20; ++i) resine->take_damage(5, {1, 0});
    EXPECT_FALSE(resine->is_dead);
    EXPECT_EQ(resine->current_health, resine->health);
    EXPECT_EQ(resine->state(), State::CROUCH);
    EXPECT_EQ(resine->sprite->animation(), "crouch");
    const float x = resine->global_position().x;
    // Taken while he ducks and compared exactly later, which works because a held countdown is not
    // touched at all.
    const double shot_left = resine->shoot_timer();
    run_seconds(0.5);
    EXPECT_NEAR(resine->global_position().x, x, 0.01f) << "still while ducking";
    EXPECT_EQ(resine->shoot_timer(), shot_left) << "the shot countdown is held";
    ASSERT_TRUE(run_until([&] { return resine->state() == State::WALK; }, 120)) << "up again after the duck";
    EXPECT_EQ(resine->sprite->animation(), "walk");
}

TEST_F(CrudgeonResineTest, LettingHimDownToHisSizeMakesHimDuck) {
    water_hits(1);
    resine->take_damage(1, {1, 0});
    // 1.16 - 0.25 would be 0.91, so the lower limit of 1.0 applies; reaching it is what makes him
    // duck here.
    EXPECT_EQ(resine->inflation(), 1.0f);
    EXPECT_EQ(resine->state(), State::CROUCH);
}

TEST_F(CrudgeonResineTest, HisHurtAreaMuzzleAndBulletsGrowWithHim) {
    water_hits(5);
    // Five water hits give 1.8. His feet stay put only if the sprite moves up as it grows: its
    // middle has to sit at 9 - 9 * 1.8 = -7.2.
    const float s = resine->inflation();
    EXPECT_EQ(resine->detection_area->scale(), Vec2(s, s));
    // Only the x scale carries the sign of his facing, which mirrors the sprite without turning it
    // upside down.
    EXPECT_EQ(resine->sprite->scale(), Vec2(resine->facing_dir() * s, s));
    // The sprite is 18 px tall, its bottom at his feet, 9 px below his middle.
    EXPECT_NEAR(resine->sprite->position().y + 9 * s, 9, 0.01f) << "his feet stay on the floor";
    BulletWatch watch;
    std::vector<EnemyBullet*> shots;
    ASSERT_TRUE(run_until([&] {
        for (EnemyBullet* bullet : watch.new_bullets(tree->root())) shots.push_back(bullet);
        return !shots.empty();
    }, 150));
    EXPECT_EQ(shots.front()->scale(), Vec2(s, s));
    EXPECT_EQ(shots.front()->source_name, "crudgeon_resine");
}

TEST_F(CrudgeonResineTest, WalksHisLedgeAndTurnsAtAWall) {
    // 30 px ahead of where he starts, so he reaches it well within the 120 frames.
    add_wall(180, 24);
    ASSERT_TRUE(run_until([&] { return resine->facing_dir() < 0; }, 120)) << "turned at the wall ahead";
    const float x = resine->global_position().x;
    run_seconds(1.0);
    // He walks at 2500 / 60, about 41.7 px/s, so one second takes him that far to the left.
    EXPECT_NEAR(x - resine->global_position().x, 2500.0f / 60, 1.5f);
}

TEST_F(CrudgeonResineTest, HitsOffScreenAreIgnored) {
    resine->set_global_position({400, FLOOR_Y - 9});
    // Lets the move reach the on-screen check before the hits arrive.
    run_frames(2);
    ASSERT_FALSE(resine->is_on_screen());
    water_hits(3);
    resine->take_damage(1, {1, 0});
    // Taken into account, the three water hits would have left him swollen at 1.48 - 0.25 = 1.23.
    EXPECT_EQ(resine->inflation(), 1.0f);
    EXPECT_EQ(resine->state(), State::WALK);
}

}  // namespace
}  // namespace game::testing
