// The Grobb with a pistol: the first shot spawn_wait after he shows, the next one 4 s after the
// end of each attack, turned toward the hero; with no hero he counts down but never shoots.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/enemy/grobb_with_pistol/grobb_with_pistol.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class GrobbWithPistolTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        add_block({{0, 180}, {256, 16}});
        spawn({40, 180});
        ServiceLocator::instance()->PlayerInstance = hero;
        auto made = engine::SceneRegistry::instance().instantiate(GrobbWithPistol::SCENE_PATH);
        grobb = dynamic_cast<GrobbWithPistol*>(made.get());
        grobb->set_position({200, 172});
        tree->root()->add_child_node(std::move(made));
    }
    // Runs frame by frame and notes the frame of each new bullet.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            run_frames(1);
            ++frame;
            for (engine::Node* child : tree->root()->get_children()) {
                auto* bullet = dynamic_cast<EnemyBullet*>(child);
                if (!bullet || !bullet->is_in_use() || std::find(seen.begin(), seen.end(), bullet) != seen.end()) continue;
                seen.push_back(bullet);
                shots.push_back(frame);
                last = bullet;
            }
            seen.erase(std::remove_if(seen.begin(), seen.end(), [](EnemyBullet* b) { return !b->is_in_use(); }), seen.end());
        }
    }
    GrobbWithPistol* grobb = nullptr;
    int frame = 0;
    std::vector<EnemyBullet*> seen;
    std::vector<int> shots;
    EnemyBullet* last = nullptr;
};

TEST_F(GrobbWithPistolTest, ShootsOneSecondAfterShowingThenFourSecondsAfterEachAttack) {
    step(60 * 6);
    ASSERT_EQ(shots.size(), 2u);
    // "attack" fires on its second frame (8 fps) and lasts four.
    EXPECT_NEAR(shots[0], 60 + 8, 2);
    EXPECT_NEAR(shots[1] - shots[0], 30 + 240, 3);
    EXPECT_EQ(grobb->scale().x, -1.0f);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->source_name, "grobb_with_pistol");
    EXPECT_EQ(last->direction, Vec2(-1, 0));
}

TEST_F(GrobbWithPistolTest, WithoutAHeroHeCountsDownButNeverShoots) {
    ServiceLocator::instance()->PlayerInstance = nullptr;
    grobb->player = nullptr;
    step(120);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(grobb->countdown(), 0.0);
    grobb->player = hero;
    step(10);
    EXPECT_EQ(shots.size(), 1u) << "at once, the countdown is over";
}

}  // namespace
}  // namespace game::testing
