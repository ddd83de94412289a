// The Snarvel heavy: each stomp shakes the camera once and drops one stone 220 px above and
// 5 px left of the hero, which falls through the floor onto him, costs 2 and breaks; stomps
// come every 2 s after the last one ended, only with the hero known and the heavy on screen.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/destructible/destructible.h"
#include "game/entities/enemy/snarvel_heavy/heavy_stone.h"
#include "game/entities/enemy/snarvel_heavy/snarvel_heavy.h"
#include "game/entities/pickable/pickable.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class SnarvelHeavyTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        add_block({{0, 180}, {256, 16}});
        spawn({80, 180});
        ServiceLocator::instance()->PlayerInstance = hero;
        EventBus::instance()->camera_on_shake_start.connect([this] {
            shake_frames.push_back(frame);
            hero_at_shake.push_back(hero->global_position());
        });
        EventBus::instance()->on_player_take_damage.connect([this](int amount, std::string source) {
            hits.push_back(amount);
            sources.push_back(source);
        });
        auto made = engine::SceneRegistry::instance().instantiate(SnarvelHeavy::SCENE_PATH);
        heavy = dynamic_cast<SnarvelHeavy*>(made.get());
        heavy->set_position({180, 169});
        tree->root()->add_child_node(std::move(made));
    }
    HeavyStone* find_stone() const {
        for (engine::Node* child : tree->root()->get_children()) {
            if (auto* stone = dynamic_cast<HeavyStone*>(child); stone && !stone->is_queued_for_deletion()) return stone;
        }
        return nullptr;
    }
    // Frames one by one, noting where each new stone first stands.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            run_frames(1);
            ++frame;
            HeavyStone* stone = find_stone();
            if (stone && stone != last_stone) stone_at_drop.push_back(stone->global_position());
            last_stone = stone;
        }
    }
    HeavyStone* last_stone = nullptr;
    SnarvelHeavy* heavy = nullptr;
    int frame = 0;
    std::vector<int> shake_frames;
    std::vector<Vec2> stone_at_drop;
    std::vector<Vec2> hero_at_shake;
    std::vector<int> hits;
    std::vector<std::string> sources;
};

TEST_F(SnarvelHeavyTest, EachStompShakesOnceAndDropsAStoneOverTheHeroThatHurtsHimAndBreaks) {
    step(60);
    EXPECT_TRUE(shake_frames.empty()) << "the first stomp 1 s after he is on screen";
    EXPECT_EQ(heavy->scale().x, -1.0f) << "turned toward the hero on his left";
    step(20);
    ASSERT_EQ(shake_frames.size(), 1u);
    EXPECT_NEAR(shake_frames[0], 60 + 10, 2) << "on the foot's frame, 1/6 s into the stomp";
    ASSERT_EQ(stone_at_drop.size(), 1u);
    EXPECT_EQ(stone_at_drop[0], hero_at_shake[0] + Vec2(-5, -220));
    HeavyStone* stone = find_stone();
    ASSERT_TRUE(stone);
    EXPECT_EQ(stone->z_index(), 100);
    // It falls 220 px onto the hero in about two thirds of a second.
    ASSERT_TRUE(run_until([&] { return !hits.empty(); }, 60));
    EXPECT_EQ(hits, std::vector<int>{2});
    EXPECT_EQ(sources, std::vector<std::string>{""}) << "the stone names no source";
    EXPECT_TRUE(stone->is_destroyed());
    run_frames(20);
    EXPECT_FALSE(find_stone()) << "freed once it has crumbled";
}

TEST_F(SnarvelHeavyTest, StompsComeTwoSecondsAfterTheLastEndedAndAMissFallsThroughTheFloor) {
    // Out of the stone's reach: the hero steps aside as soon as each stone is dropped.
    float lowest_stone = 0;
    for (int i = 0; i < 330; ++i) {
        const size_t before = shake_frames.size();
        step(1);
        if (shake_frames.size() != before) hero->set_global_position({hero->global_position().x < 50 ? 80.0f : 20.0f, 180});
        if (HeavyStone* stone = find_stone()) lowest_stone = std::max(lowest_stone, stone->global_position().y);
    }
    ASSERT_EQ(shake_frames.size(), 2u);
    // "stomp" lasts 4 frames at 6 fps; the next one starts 2 s after it ended.
    EXPECT_NEAR(shake_frames[1] - shake_frames[0], 40 + 120, 3);
    EXPECT_TRUE(hits.empty());
    ASSERT_EQ(stone_at_drop.size(), 2u);
    EXPECT_EQ(stone_at_drop[0].x, 75) << "over where the hero stood at the stomp";
    EXPECT_EQ(stone_at_drop[1].x, 15);
    EXPECT_GT(lowest_stone, 220) << "through the floor";
}

// The stone is a breakable: a hit blinks it, one off screen changes nothing, and breaking drops
// its item when it has one.
TEST_F(SnarvelHeavyTest, TheStoneIsABreakableThatBlinksRefusesHitsOffScreenAndDrops) {
    heavy->queue_free();
    auto place_stone = [this](Vec2 at) -> Destructible* {
        auto made = engine::SceneRegistry::instance().instantiate(HeavyStone::SCENE_PATH);
        auto* stone = dynamic_cast<Destructible*>(made.get());
        if (!stone) return nullptr;
        stone->set_position(at);
        tree->root()->add_child_node(std::move(made));
        return stone;
    };
    Destructible* off = place_stone({400, 100});
    Destructible* stone = place_stone({150, 100});
    ASSERT_TRUE(off && stone) << "the stone scene makes a breakable";
    stone->item_spawn_on_destruction = true;
    stone->item_spawn = {100, "entities/pickable/coin/coin"};
    run_frames(1);
    off->take_damage(10);
    EXPECT_FALSE(off->is_destroyed()) << "off screen";
    EXPECT_EQ(off->current_health, 1);
    stone->take_damage(10);
    EXPECT_TRUE(stone->is_destroyed());
    EXPECT_EQ(stone->sprite->flash(), 1.0f) << "the hit's blink";
    run_frames(1);
    EXPECT_EQ(stone->collision_layer(), 0u) << "crumbling, it touches nothing";
    int coins = 0;
    for (engine::Node* child : tree->root()->get_children()) {
        if (auto* pickup = dynamic_cast<Pickable*>(child)) {
            ++coins;
            EXPECT_EQ(pickup->global_position(), Vec2(150, 100));
        }
    }
    EXPECT_EQ(coins, 1);
}

TEST_F(SnarvelHeavyTest, NeitherCountsDownNorTurnsOffScreenOrWithoutAHero) {
    heavy->set_position({600, 169});
    step(180);
    EXPECT_TRUE(shake_frames.empty());
    EXPECT_NEAR(heavy->stomp_timer(), 1.0, 1.5 / 60) << "at most the frame it was placed on screen";
    const double held = heavy->stomp_timer();
    ServiceLocator::instance()->PlayerInstance = nullptr;
    heavy->player = nullptr;
    heavy->set_position({180, 169});
    step(180);
    EXPECT_TRUE(shake_frames.empty());
    EXPECT_EQ(heavy->stomp_timer(), held);
}

}  // namespace
}  // namespace game::testing
