// The knife duck: a throw after 2 s of on-screen time with a live hero and again 2 s after
// each cover ends, a knife at 170 px/s named after the duck, and hits that count only while
// it throws.
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/enemy/knife_duck/knife_duck.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class KnifeDuckTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        add_block({{0, 180}, {256, 16}});
        spawn({40, 180});
        ServiceLocator::instance()->PlayerInstance = hero;
        auto made = engine::SceneRegistry::instance().instantiate(KnifeDuck::SCENE_PATH);
        duck = dynamic_cast<KnifeDuck*>(made.get());
        duck->set_position({200, 173});
        tree->root()->add_child_node(std::move(made));
    }
    // Runs until the next "throw" starts; the frames it took.
    int frames_to_next_throw(int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            const bool was = duck->sprite->animation() == "throw";
            run_frames(1);
            if (!was && duck->sprite->animation() == "throw") return i;
        }
        return -1;
    }
    EnemyBullet* live_knife() const {
        for (engine::Node* child : tree->root()->get_children()) {
            if (auto* knife = dynamic_cast<EnemyBullet*>(child); knife && knife->is_in_use()) return knife;
        }
        return nullptr;
    }
    bool tagged() const { return ObjectTag::get(duck->detection_area, GameNames::TAG_ENEMY_ROOT) == duck; }
    KnifeDuck* duck = nullptr;
};

TEST_F(KnifeDuckTest, ThrowsAfterTwoSecondsOnScreenThenTwoSecondsAfterEachCover) {
    EXPECT_NEAR(frames_to_next_throw(), 120, 2);
    EXPECT_EQ(duck->scale().x, -1.0f) << "turned toward the hero";
    run_frames(12);
    EnemyBullet* knife = live_knife();
    ASSERT_TRUE(knife) << "thrown on the release frame";
    EXPECT_EQ(knife->source_name, "knife_duck");
    EXPECT_EQ(knife->direction, Vec2(-1, 0));
    EXPECT_EQ(knife->speed, 170.0f);
    const float x = knife->global_position().x;
    run_frames(30);
    EXPECT_NEAR(x - knife->global_position().x, 85, 4) << "170 px/s";
    // The rest of "throw" (3 frames) and "cover" (2 frames) at 8 fps, then 2 s of idle.
    EXPECT_NEAR(frames_to_next_throw(), 23 + 15 + 120 - 42, 3);
}

TEST_F(KnifeDuckTest, CanOnlyBeHurtWhileItThrows) {
    run_frames(60);
    duck->take_damage(1, {1, 0});
    EXPECT_EQ(duck->current_health, duck->health) << "in cover";
    EXPECT_FALSE(tagged()) << "shots find no enemy in its area";
    ASSERT_GT(frames_to_next_throw(), 0);
    EXPECT_FALSE(duck->is_vulnerable()) << "not before the release frame";
    run_frames(10);
    ASSERT_TRUE(duck->is_vulnerable());
    EXPECT_TRUE(tagged());
    duck->take_damage(1, {1, 0});
    EXPECT_EQ(duck->current_health, duck->health - 1);
    ASSERT_TRUE(run_until([&] { return duck->sprite->animation() == "cover"; }, 30));
    EXPECT_FALSE(tagged());
    duck->take_damage(5, {1, 0});
    EXPECT_EQ(duck->current_health, duck->health - 1);
    // A killing hit while it throws.
    ASSERT_GT(frames_to_next_throw(), 0);
    run_frames(10);
    duck->take_damage(5, {1, 0});
    EXPECT_TRUE(duck->is_dead);
    EXPECT_FALSE(duck->is_vulnerable());
}

TEST_F(KnifeDuckTest, StaysIdleWhileTheHeroIsDead) {
    hero->is_dead = true;
    EXPECT_EQ(frames_to_next_throw(300), -1);
    EXPECT_DOUBLE_EQ(duck->idle_timer(), duck->idle_time);
}

}  // namespace
}  // namespace game::testing
