// The Snarvel shooter: one bullet per shot, released at frame 1 of "shoot" in the direction it
// faced when the shot began, every 4 s of on-screen time; a shooter killed before the release
// fires nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_shooter/snarvel_shooter.h"
#include "tests/game/entities/enemy/bullet_watch.h"
#include "tests/game/entities/enemy/ground_snarvel_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class SnarvelShooterTest : public GroundSnarvelFixture {
protected:
    void SetUp() override {
        GroundSnarvelFixture::SetUp();
        place_hero(60);
        shooter = place<SnarvelShooter>(SnarvelShooter::SCENE_PATH, 180);
    }
    // Runs until the shot begins (the sprite plays "shoot").
    bool until_shot_begins() {
        return run_until([&] { return shooter->sprite->animation() == "shoot"; }, 60 * 5);
    }
    SnarvelShooter* shooter = nullptr;
    BulletWatch watch;
};

TEST_F(SnarvelShooterTest, FiresAtFrameOneTheWayItFacedWhenTheShotBeganThenEveryFourSeconds) {
    ASSERT_TRUE(until_shot_begins());
    EXPECT_TRUE(watch.new_bullets(tree->root()).empty()) << "frame 0: nothing yet";
    // The hero runs round behind him: the shot keeps its direction.
    hero->set_global_position({240, FLOOR_Y - 1});
    std::vector<EnemyBullet*> shots;
    ASSERT_TRUE(run_until([&] {
        for (EnemyBullet* bullet : watch.new_bullets(tree->root())) shots.push_back(bullet);
        return !shots.empty();
    }, 30));
    EXPECT_EQ(shooter->sprite->frame(), SnarvelShooter::SHOOT_BULLET_FRAME);
    EXPECT_EQ(shots.front()->direction, Vec2(-1, 0));
    EXPECT_EQ(shots.front()->source_name, "snarvel_shooter");
    EXPECT_EQ(shooter->scale().x, -1.0f) << "no turn during the shot";
    ASSERT_TRUE(run_until([&] { return shooter->sprite->animation() == "idle"; }, 60));
    run_frames(1);
    EXPECT_EQ(shooter->scale().x, 1.0f) << "turned to the hero once the shot was over";
    int frames = 0;
    ASSERT_TRUE(run_until([&] {
        ++frames;
        return !watch.new_bullets(tree->root()).empty();
    }, 60 * 6));
    EXPECT_NEAR(frames, 60 * 4 + 10, 3) << "4 s of waiting, then the release at frame 1";
}

TEST_F(SnarvelShooterTest, KilledBeforeTheReleaseItFiresNothing) {
    ASSERT_TRUE(until_shot_begins());
    shooter->take_damage(3, {1, 0});
    ASSERT_TRUE(shooter->is_dead);
    int shots = 0;
    for (int frame = 0; frame < 60; ++frame) {
        run_frames(1);
        shots += static_cast<int>(watch.new_bullets(tree->root()).size());
    }
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(shooter->can_shoot);
    EXPECT_EQ(kills, std::vector<std::string>{"snarvel_shooter"});
}

}  // namespace
}  // namespace game::testing
