// The Snarvel gunner: the first burst after spawn_wait on screen, bullets one per loop of its
// attack, facing the hero between bursts, and hits that only flash.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/enemy/snarvel_gunner/snarvel_gunner.h"
#include "game/entities/enemy/snarvel_gunner/states/snarvel_gunner_attack_state.h"
#include "game/entities/enemy/snarvel_gunner/states/snarvel_gunner_idle_state.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/pool_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/enemy/bullet_watch.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Bullets are recorded as they are handed out, with the frame count at that moment.
class SnarvelGunnerTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        add_block({{0, 180}, {256, 16}});
        spawn({40, 160});
        ServiceLocator::instance()->PlayerInstance = hero;
        auto made = engine::SceneRegistry::instance().instantiate(SnarvelGunner::SCENE_PATH);
        // The typed pointer is taken before ownership moves into the tree. From then on the tree
        // owns the gunner and this pointer only observes it.
        gunner = dynamic_cast<SnarvelGunner*>(made.get());
        gunner->set_position({180, 172});
        tree->root()->add_child_node(std::move(made));
    }
    // Runs `seconds` and returns the bullets in use that were not seen before.
    std::vector<EnemyBullet*> new_bullets_after(double seconds) {
        // Adding 0.5 rounds to the nearest frame. Without it a product such as 1.0 / 60 x 60 could
        // land just under 1 and run no frame at all.
        std::vector<EnemyBullet*> found;
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            run_frames(1);
            collect(found);
        }
        return found;
    }
    // Each bullet's frame number is stored in the same order as the bullets are found, but over
    // the whole test and not per call. The counter advances only here, so frames run directly
    // through run_frames or run_seconds are not counted.
    void collect(std::vector<EnemyBullet*>& found) {
        for (EnemyBullet* bullet : watch.new_bullets(tree->root())) {
            found.push_back(bullet);
            fired_at_frame.push_back(frame);
        }
        ++frame;
    }
    SnarvelGunner* gunner = nullptr;
    BulletWatch watch;
    std::vector<int> fired_at_frame;
    int frame = 0;
};

TEST_F(SnarvelGunnerTest, FiresABurstOfThreeOneSecondAfterComingOnScreenThenEveryTwoSecondsOfIdle) {
    // These 57 frames end just before the 60 of spawn_wait. The next 6 reach frame 63, enough for
    // the first bullet but not for the second, due 30 frames later.
    EXPECT_TRUE(new_bullets_after(0.95).empty()) << "spawn_wait first";
    EXPECT_EQ(gunner->scale().x, -1.0f) << "turned toward the hero on its left";
    std::vector<EnemyBullet*> burst = new_bullets_after(0.1);
    ASSERT_EQ(burst.size(), 1u) << "the first bullet at once";
    EXPECT_EQ(gunner->state_machine->current_state, gunner->attack_state);
    // Ninety more frames reach frame 153, past the last two bullets at about 90 and 120, yet well
    // before the next burst at about 240.
    const std::vector<EnemyBullet*> rest = new_bullets_after(1.5);
    burst.insert(burst.end(), rest.begin(), rest.end());
    ASSERT_EQ(burst.size(), 3u);
    for (EnemyBullet* bullet : burst) {
        EXPECT_EQ(bullet->source_name, "snarvel_gunner");
        EXPECT_EQ(bullet->direction, Vec2(-1, 0));
    }
    // One loop of "attack" (4 frames at 8 fps) between bullets.
    EXPECT_NEAR(fired_at_frame[1] - fired_at_frame[0], 30, 2);
    EXPECT_NEAR(fired_at_frame[2] - fired_at_frame[1], 30, 2);
    EXPECT_EQ(gunner->state_machine->current_state, gunner->idle_state);
    const int burst_end = fired_at_frame[2];
    std::vector<EnemyBullet*> next;
    while (next.empty() && frame < burst_end + 400) next = new_bullets_after(1.0 / 60);
    ASSERT_FALSE(next.empty());
    EXPECT_NEAR(fired_at_frame.back() - burst_end, 120, 2) << "back in idle with the last bullet, then 2 s";
}

TEST_F(SnarvelGunnerTest, WaitsOnlyWhileOnScreen) {
    gunner->set_position({1000, 172});
    EXPECT_TRUE(new_bullets_after(3.0).empty());
    // SetUp places the gunner on screen, so one frame of the wait may have been used before it was
    // moved. The other 3 s must not count.
    EXPECT_NEAR(gunner->spawn_wait, 1.0, 1.5 / 60) << "at most the frame it was placed on screen";
    gunner->set_position({180, 172});
    EXPECT_TRUE(new_bullets_after(0.9).empty());
    // The total is now 66 frames on screen: past the wait of 60, but before a second bullet at
    // about 90.
    EXPECT_EQ(new_bullets_after(0.2).size(), 1u);
}

TEST_F(SnarvelGunnerTest, AGunnerThatFallsAsleepOffScreenDropsTheRestOfItsBurst) {
    ASSERT_EQ(new_bullets_after(1.05).size(), 1u) << "the burst has begun";
    // Moved away after 63 frames, the gunner still owes two bullets of its burst.
    gunner->set_position({1000, 172});
    run_frames(1);
    ASSERT_TRUE(gunner->is_asleep());
    EXPECT_TRUE(new_bullets_after(2.0).empty()) << "no bullet from a sleeping gunner";
    gunner->set_position({180, 172});
    run_frames(2);
    EXPECT_EQ(gunner->state_machine->current_state, gunner->idle_state) << "back on screen it waits for its next burst";
    // With the 2 frames above, 113 frames have passed since its return, short of the 120 of a full
    // idle wait. The 12 after that cross it, so the wait starts over and does not resume.
    EXPECT_TRUE(new_bullets_after(1.85).empty());
    EXPECT_EQ(new_bullets_after(0.2).size(), 1u) << "a fresh burst after shoot_time";
}

TEST_F(SnarvelGunnerTest, AHitThatDoesNotKillOnlyFlashes) {
    run_seconds(0.5);
    gunner->take_damage(1, {1, 0});
    EXPECT_EQ(gunner->current_health, 2);
    EXPECT_EQ(gunner->sprite->flash(), 1.0f);
    EXPECT_EQ(gunner->velocity, Vec2());
    // The 30 frames before the hit and these 27 make 57. The bullet still comes around frame 60,
    // so the hit neither delayed nor restarted the wait.
    EXPECT_TRUE(new_bullets_after(0.45).empty());
    EXPECT_EQ(new_bullets_after(0.1).size(), 1u) << "the rhythm is unchanged";
}

TEST_F(SnarvelGunnerTest, DiesThrownAndFallsThroughTheFloor) {
    run_frames(1);
    gunner->take_damage(3, {1, 0});
    EXPECT_TRUE(gunner->is_dead);
    // No force is passed with the hit, so the gunner's own value sets the horizontal speed.
    EXPECT_EQ(gunner->velocity, Vec2(20, Enemy::DEAD_JUMP_VELOCITY)) << "the gunner's own knockback of 20";
    // With an empty mask the body collides with nothing, which lets it drop through the floor,
    // whose underside is at 196.
    EXPECT_EQ(gunner->collision_mask(), 0u);
    run_seconds(1.5);
    EXPECT_GT(gunner->global_position().y, 200) << "through the floor";
    // By now 2.5 s have passed, well beyond the first second's wait, so a living gunner would have
    // fired.
    EXPECT_TRUE(new_bullets_after(1.0).empty());
}

}  // namespace
}  // namespace game::testing
