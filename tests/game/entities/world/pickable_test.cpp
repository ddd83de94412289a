// Pickups: when they may be taken, that one touch collects once, the frozen-in-air rule, saved
// pickups, loose pickups after a locking hand-over, and drop entries.
#include <gtest/gtest.h>

#include "engine/math/random_number_generator.h"
#include "game/entities/pickable/pickable.h"
#include "game/entities/world/item_spawn.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Type = Pickable::PickupType;

// Drops pickups into a small physics world, steps frames, and checks the outcome from three sides:
// the counter fed by the collected event, the coins in the record, and weak references that tell
// whether a pickup still exists. SetUp lays the floor and connects the counter, so a test only
// adds a hero and pickups, in the order its case needs. Tests without a hero leave nobody to
// collect, so a pickup that vanishes there was not picked up. The item spawn test at the end
// stands apart and only rolls chances.
class PickableTest : public PlayerFixture {
protected:
    // The hero, registered as the level would, so that pickups measure their distance to him.
    Player* spawn_hero(Vec2 at) {
        Player* made = spawn(at);
        ServiceLocator::instance()->PlayerInstance = made;
        return made;
    }
    void SetUp() override {
        PlayerFixture::SetUp();
        add_block({{0, 150}, {400, 20}});
        EventBus::instance()->on_pickable_collected.connect([this](int type, int amount) {
            ++collected;
            last_type = type;
            last_amount = amount;
        });
    }
    // `before_ready` runs before the pickup enters the tree, so its settings are in place from the
    // first frame. The tree owns the pickup: the returned pointer dangles once the pickup is
    // freed, which is why tests that outlive it hold a WeakRef.
    Pickable* place(Type type, Vec2 at, const std::function<void(Pickable&)>& before_ready = {}) {
        auto made = Pickable::make(type);
        made->set_position(at);
        if (before_ready) before_ready(*made);
        return tree->root()->add_child(std::move(made));
    }
    // Frames until the pickup is collected, or -1 within `max_frames`.
    int frames_until_collected(Pickable* pickup, int max_frames) {
        // The pickup may be freed during the frame, so the reference is tested for null before
        // is_collected() is asked. Either outcome counts as collected.
        engine::WeakRef<Pickable> ref(pickup);
        for (int frame = 1; frame <= max_frames; ++frame) {
            run_frames(1);
            if (!ref.get() || ref->is_collected()) return frame;
        }
        return -1;
    }
    int collected = 0;
    int last_type = -1;
    int last_amount = -1;
};

TEST_F(PickableTest, LyingStillWaitsForTheDelayOrTheSleepAndFallingIsTakenAtOnce) {
    spawn_hero({100, 149});
    run_frames(5);
    record().current_coins = 0;

    // Resting without sleep: only the 1.3 s delay lets it go.
    Pickable* awake = place(Type::COIN, {100, 146}, [](Pickable& p) { p.can_sleep = false; });
    // At 60 frames a second 1.3 s is 78 frames; the bounds allow one frame less and two more.
    const int awake_frames = frames_until_collected(awake, 200);
    EXPECT_GE(awake_frames, 77) << "not before 1.3 s";
    EXPECT_LE(awake_frames, 80);
    EXPECT_EQ(record().current_coins, 1);

    // Resting and asleep: 1.0 s of sleep is enough without the delay.
    Pickable* sleeper = place(Type::COIN, {100, 146}, [](Pickable& p) { p.pickup_timer = 60.0; });
    // A 60 s delay would need 3600 frames, far past the limit of 300, so only the sleep rule can
    // let this coin go.
    const int sleeper_frames = frames_until_collected(sleeper, 300);
    EXPECT_GE(sleeper_frames, 60) << "1.0 s of sleep at the least";
    EXPECT_LT(sleeper_frames, 150) << "the body falls asleep soon after it rests";

    // Falling onto the hero: taken in the air, at once.
    Pickable* falling = place(Type::COIN, {100, 100});
    // Under 30 frames is less than half a second, well short of the 78 frames a resting coin
    // waits. A result of -1 fails the lower bound.
    const int falling_frames = frames_until_collected(falling, 60);
    EXPECT_GT(falling_frames, 0);
    EXPECT_LT(falling_frames, 30);
    EXPECT_EQ(record().current_coins, 3);
    EXPECT_EQ(collected, 3);
    EXPECT_EQ(last_type, static_cast<int>(Type::COIN));
}

TEST_F(PickableTest, OneTouchCollectsOnceWhateverTheNoticesOfTheFrame) {
    record().current_coins = 0;
    // Already collectable when the hero appears on it: the enter notice and the frame test of
    // the same frame both want to collect.
    engine::WeakRef<Pickable> bag(place(Type::COIN_BAG, {100, 146}, [](Pickable& p) { p.pickup_timer = 0; }));
    run_frames(3);
    spawn_hero({100, 149});
    run_frames(3);
    EXPECT_FALSE(bag.get());
    // A double collection would show here as 2, and below as twice the bag's amount.
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(last_amount, Pickable::COIN_BAG_AMOUNT);
    EXPECT_EQ(record().current_coins, Pickable::COIN_BAG_AMOUNT);

    Pickable* coin = place(Type::COIN, {300, 146});
    // Both calls come before a frame runs, 200 px from the hero, so only the direct calls can
    // raise the counter.
    coin->pickup();
    coin->pickup();
    run_frames(1);
    EXPECT_EQ(collected, 2) << "a second pickup() does nothing";
}

TEST_F(PickableTest, WithoutSupportFartherThan384PixelsItHangsUntilTheHeroComesNear) {
    Player* player = spawn_hero({100, 149});
    // The coin hangs beyond the right end of the floor, and 390 px sideways alone already exceeds
    // the limit.
    Pickable* coin = place(Type::COIN, {100 + 390, 40});
    run_frames(30);
    EXPECT_TRUE(coin->freeze());
    EXPECT_FLOAT_EQ(coin->global_position().y, 40) << "frozen in the air";
    // Now 190 px sideways and 109 px up, about 219 px in all, so the coin is within reach of the
    // rule.
    player->set_global_position({300, 149});
    run_frames(30);
    EXPECT_FALSE(coin->freeze());
    EXPECT_GT(coin->global_position().y, 100) << "it falls once the hero is within 384 px";
}

TEST_F(PickableTest, SavedPickupStaysTakenInThisSave) {
    spawn_hero({100, 149});
    // Shared by both placements, so the second pickup carries the same save key as the first.
    auto saved = [](Pickable& p) {
        p.is_need_save = true;
        p.save_string = "test_part_1";
        p.pickup_timer = 0;
    };
    place(Type::UPDATE_FLY_PART_1, {100, 146}, saved);
    run_frames(5);
    ASSERT_EQ(collected, 1);
    EXPECT_TRUE(Storage::instance()->load(Storage::SaveSection::PICKABLES, "test_part_1").truthy());
    EXPECT_TRUE(Storage::instance()->is_quest_completed("test_part_1"));

    engine::WeakRef<Pickable> again(place(Type::UPDATE_FLY_PART_1, {100, 146}, saved));
    run_frames(5);
    EXPECT_FALSE(again.get()) << "made again with its room, it is gone at once";
    // The counter stays at 1: the second pickup removed itself without being collected again.
    EXPECT_EQ(collected, 1);
}

TEST_F(PickableTest, LoosePickupsVanishHalfASecondAfterAResetAndSafeBagsStay) {
    engine::WeakRef<Pickable> coin(place(Type::COIN, {60, 146}));
    engine::WeakRef<Pickable> plain_bag(place(Type::COIN_BAG, {80, 146}));
    engine::WeakRef<Pickable> safe_bag(place(Type::COIN_BAG, {100, 146}, [](Pickable& p) { p.safe_achievement_key = "Safe(1, 2)"; }));
    run_frames(2);
    EventBus::instance()->on_items_need_reset.emit();
    // 0.5 s is 30 frames: 27 stop just short of it, and the 5 that follow make 32, just past it.
    run_frames(27);
    EXPECT_TRUE(coin.get()) << "still there before 0.5 s";
    run_frames(5);
    EXPECT_FALSE(coin.get());
    EXPECT_FALSE(plain_bag.get()) << "a bag without a safe key is a loose pickup";
    EXPECT_TRUE(safe_bag.get());
    EventBus::instance()->on_items_need_reset.emit();
    run_frames(60);
    EXPECT_TRUE(safe_bag.get()) << "any number of resets";
}

TEST(ItemSpawnTest, ChanceZeroNeverDropsAndHundredAlwaysDoes) {
    engine::RandomNumberGenerator rng;
    // A fixed seed makes the counts the same on each run.
    rng.set_seed(19);
    // Bounds on passes in 1000 rolls. Chances 0 and 100 allow no deviation, so a comparison that
    // is off by one shows there; chance 1 expects about 10 and gets 1 to 40.
    const struct {
        int chance;
        int low, high;
    } cases[] = {{0, 0, 0}, {100, 1000, 1000}, {1, 1, 40}, {50, 400, 600}, {99, 960, 999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chance);
        const ItemSpawn entry{c.chance, "entities/pickable/coin/coin"};
        int passed = 0;
        for (int i = 0; i < 1000; ++i) passed += entry.roll(rng) ? 1 : 0;
        EXPECT_GE(passed, c.low);
        EXPECT_LE(passed, c.high);
    }
}

}  // namespace
}  // namespace game::testing
