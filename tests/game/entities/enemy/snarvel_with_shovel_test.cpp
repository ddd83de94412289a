// The Snarvel with a shovel: a patrol that turns at walls and ledge ends, swings that hurt at
// most once each and only a hero still in reach when the blade comes down, and 1.5 s between
// the end of one swing and the next.
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/snarvel_shovel/snarvel_with_shovel.h"
#include "tests/game/entities/enemy/hazard_probe.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class SnarvelWithShovelTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // A ledge from x 40 to 200 with a wall at its left end.
        add_block({{40, 180}, {160, 16}});
        add_block({{40, 150}, {8, 30}});
        auto made = engine::SceneRegistry::instance().instantiate(SnarvelWithShovel::SCENE_PATH);
        shovel = dynamic_cast<SnarvelWithShovel*>(made.get());
        shovel->set_position({120, 172});
        tree->root()->add_child_node(std::move(made));
    }
    // Runs frame by frame, noting the frame of each swing's start.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            const bool was = shovel->is_attacking();
            run_frames(1);
            ++frame;
            if (shovel->is_attacking() && !was) swing_starts.push_back(frame);
        }
    }
    SnarvelWithShovel* shovel = nullptr;
    int frame = 0;
    std::vector<int> swing_starts;
};

TEST_F(SnarvelWithShovelTest, HurtsOnceASwingAndSwingsAgainOneAndAHalfSecondsAfterTheLastEnded) {
    HazardProbe* probe = tree->root()->create_child<HazardProbe>();
    probe->set_position({134, 172});
    step(262);
    ASSERT_EQ(swing_starts.size(), 3u);
    // "attack" lasts 4 frames at 8 fps; then 1.5 s of cool-down.
    EXPECT_NEAR(swing_starts[1] - swing_starts[0], 30 + 90, 2);
    EXPECT_NEAR(swing_starts[2] - swing_starts[1], 30 + 90, 2);
    ASSERT_EQ(probe->hits.size(), 3u) << "one hit per swing";
    EXPECT_EQ(probe->hits[0].source, "snarvel_with_shovel");
    EXPECT_EQ(probe->hits[0].damage, 2);
    EXPECT_EQ(probe->hits[0].knockback, 160);
    EXPECT_GT(probe->hits[0].direction.x, 0);
    step(30);
    EXPECT_EQ(shovel->sprite->animation(), "attack_ready") << "waiting in front of the hero";
    EXPECT_EQ(shovel->velocity.x, 0);
}

TEST_F(SnarvelWithShovelTest, AHeroWhoLeavesBeforeTheBladeComesDownIsNotHitAndThePatrolGoesOn) {
    HazardProbe* probe = tree->root()->create_child<HazardProbe>();
    probe->set_position({134, 172});
    step(3);
    ASSERT_TRUE(shovel->is_attacking());
    probe->set_position({134, 100});
    step(40);
    EXPECT_TRUE(probe->hits.empty());
    EXPECT_FALSE(shovel->is_attacking()) << "the swing was finished";
    EXPECT_EQ(shovel->sprite->animation(), "walk");
    const float x = shovel->global_position().x;
    step(30);
    EXPECT_NEAR(shovel->global_position().x - x, 15, 1.5) << "on at 30 px/s";
}

TEST_F(SnarvelWithShovelTest, PatrolTurnsAtTheLedgeEndAndAtTheWallAndKeepsItsHeight) {
    std::vector<float> turns_at;
    float direction = shovel->move_direction();
    for (int i = 0; i < 60 * 14; ++i) {
        run_frames(1);
        if (shovel->move_direction() != direction) {
            direction = shovel->move_direction();
            turns_at.push_back(shovel->global_position().x);
        }
        ASSERT_EQ(shovel->global_position().y, 172);
    }
    ASSERT_GE(turns_at.size(), 2u);
    EXPECT_NEAR(turns_at[0], 200 - 6, 3) << "the front foot over the ledge's end";
    EXPECT_NEAR(turns_at[1], 48 + 5 + 3, 3) << "the wall within the rays' reach";
    EXPECT_EQ(shovel->sprite->scale().x, shovel->move_direction());
}

}  // namespace
}  // namespace game::testing
