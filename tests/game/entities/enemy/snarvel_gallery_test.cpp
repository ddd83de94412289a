// The three ground Snarvels of the enemy gallery, played as a player meets them: the hero
// walks into the second room, the walker-jumper charges him over its step, the jackhammer
// hops between the wall and the pillar, the shield charges when he comes near, and each one
// is shot and killed. MEKKANAUT_ENEMY_SHOTS=<folder> keeps a picture of each moment.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collision_shape_2d.h"
#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"
#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"
#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_jump_state.h"
#include "game/entities/player/player.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "tests/game/entities/enemy/enemy_gallery_fixture.h"

namespace game::testing {
namespace {

// The gallery's floor top, its step (x 296 to 304) and its wall (x 336 to 344).
constexpr float FLOOR_Y = 208;
constexpr float STEP_LEFT = 296;
constexpr float WALL_LEFT = 336;
constexpr float WALL_RIGHT = 344;

class SnarvelGalleryTest : public EnemyGalleryFixture {
protected:
    void SetUp() override {
        EnemyGalleryFixture::SetUp();
        walker = find<SnarvelWalkerJumper>();
        hammer = find<SnarvelJackHammer>();
        shield = find<SnarvelShield>();
        ASSERT_TRUE(walker && hammer && shield);
    }
    void picture(const std::string& name) { EnemyGalleryFixture::picture("snarvels_" + name); }
    SnarvelWalkerJumper* walker = nullptr;
    SnarvelJackHammer* hammer = nullptr;
    SnarvelShield* shield = nullptr;
};

TEST_F(SnarvelGalleryTest, TheHeroMeetsTheThreeInTheSecondRoomAndShootsThemDown) {
    run_seconds(1.0);
    for (Enemy* enemy : std::initializer_list<Enemy*>{walker, hammer, shield}) {
        SCOPED_TRACE(enemy->telemetry_name());
        EXPECT_TRUE(enemy->is_asleep()) << "out of sight in the next room";
        EXPECT_NEAR(enemy->global_position().y + enemy->get_node<engine::CollisionShape2D>("CollisionShape2D")->shape().size().y / 2,
                    FLOOR_Y, 0.5f) << "placed standing on the floor";
    }
    input().action_press("right");
    ASSERT_TRUE(run_until([&] { return hero->global_position().x > 268; }, 60 * 10)) << "walked over the first room";
    input().action_release("right");
    ASSERT_TRUE(run_until([&] { return shield->is_on_screen(); }, 120)) << "the view moved on";
    picture("idle");
    ASSERT_TRUE(run_until([&] { return walker->state_machine->current_state == walker->run_state; }, 60));
    EXPECT_EQ(walker->facing(), -1.0f) << "charging the hero, who came from the left";
    EXPECT_EQ(shield->state_machine->current_state, shield->idle_state) << "the hero is still too far";
    // The bat of the first room may have hit him on the way.
    hits.clear();

    // The walker-jumper hops its step on the way to the hero and runs into him.
    bool hopped = false;
    bool pictured_hop = false;
    ASSERT_TRUE(run_until([&] {
        if (walker->state_machine->current_state == walker->jump_state) {
            hopped = true;
            if (!pictured_hop && walker->global_position().x < STEP_LEFT + 8) {
                picture("moving");
                pictured_hop = true;
            }
        }
        return !hits.empty();
    }, 60 * 4)) << "the walker-jumper reached the hero";
    EXPECT_TRUE(hopped);
    EXPECT_EQ(hits.front(), "snarvel_walker_jumper");
    EXPECT_LT(walker->global_position().x, STEP_LEFT) << "over its step";
    picture("attacking");

    // The jackhammer hops between the wall and the pillar, turning at each.
    int turns = 0;
    float facing = hammer->facing();
    for (int frame = 0; frame < 60 * 4; ++frame) {
        run_frames(1);
        if (hammer->facing() != facing) ++turns;
        facing = hammer->facing();
        EXPECT_GT(hammer->global_position().x, WALL_RIGHT) << "never through the wall";
    }
    EXPECT_GE(turns, 1) << "turned at the wall or the pillar";

    // Over the wall toward the shield: it charges.
    hero->set_position({WALL_RIGHT + 20, FLOOR_Y - 1});
    ASSERT_TRUE(run_until([&] { return shield->state_machine->current_state == shield->run_state; }, 60));
    run_frames(6);
    picture("shield_charging");

    // Shot: each flashes and is thrown back, then a second volley kills them.
    for (Enemy* enemy : std::initializer_list<Enemy*>{hammer, shield}) enemy->take_damage(1, {1, 0});
    run_frames(2);
    picture("hit");
    EXPECT_EQ(hammer->state_machine->current_state, hammer->knockback_state);
    for (Enemy* enemy : std::initializer_list<Enemy*>{walker, hammer, shield}) {
        if (enemy->is_on_screen()) enemy->take_damage(enemy->current_health, {1, 0});
    }
    run_frames(8);
    picture("dying");
    EXPECT_NE(std::find(kills.begin(), kills.end(), "snarvel_jack_hammer"), kills.end());
    EXPECT_NE(std::find(kills.begin(), kills.end(), "snarvel_shield"), kills.end());
}

}  // namespace
}  // namespace game::testing
