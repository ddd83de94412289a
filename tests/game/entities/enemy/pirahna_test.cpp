// The piranha: sight only inside its zone with nothing solid between, lost within 0.35 s
// behind a wall; swimming and turning at walls and on its own after 4 to 5 s; killed mid-turn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/weak_ref.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/pirahna/pirahna.h"
#include "game/entities/enemy/pirahna/states/pirahna_attack_state.h"
#include "game/entities/enemy/pirahna/states/pirahna_dead_state.h"
#include "game/entities/enemy/pirahna/states/pirahna_swimming_state.h"
#include "game/entities/enemy/pirahna/states/pirahna_turn_state.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/enemy/enemy_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Every y in this file is derived from the floor's top edge. The floor block is 16 high, so its
// underside is at 196, which the death test compares against.
constexpr float FLOOR_Y = 180;
// Level with the hero's middle.
constexpr float FISH_Y = FLOOR_Y - 10;
constexpr const char* ITEM = "tests/enemy/pirahna_item";

class PirahnaTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        // Hero and floor must exist, and the hero must be registered with the locator, before a
        // test places a fish. The five frames then let him settle from 1 px above the floor. He
        // ends up near x = 200, the position the fish's starting x values are chosen around.
        add_block({{0, FLOOR_Y}, {256, 16}});
        spawn({200, FLOOR_Y - 1});
        ServiceLocator::instance()->PlayerInstance = hero;
        run_frames(5);
    }
    BaseState* state() const { return fish->state_machine->current_state; }
    // A block on `layer` covering `rect`.
    engine::StaticBody2D* add_blocker(engine::Rect2 rect, uint32_t layer) {
        // The block is built like any other, then its collision layer is replaced, so a test can
        // vary what kind of thing stands in the line of sight without changing its shape.
        engine::StaticBody2D* block = add_block(rect);
        block->set_collision_layer(layer);
        return block;
    }
    Pirahna* fish = nullptr;
};

TEST_F(PirahnaTest, SeesTheHeroOnlyInItsZoneWithNothingSolidBetween) {
    struct Case {
        const char* what;
        float fish_x;
        uint32_t blocker_layer;  // 0: nothing between
        bool seen;
    };
    // With the hero at x = 200 and a new fish facing right, 120 puts him 80 px ahead, 230 puts him
    // 30 px behind and 60 leaves him 140 px ahead. Even after swimming 0.4 s at 40 px/s, the last
    // one has covered only 16 px and is still 124 px away.
    const Case cases[] = {
        {"open water ahead", 120, 0, true},
        {"a solid between", 120, 1u, false},
        {"a one-way platform between", 120, 1u << 4, false},
        {"something on layer 11 between", 120, 1u << 10, false},
        {"another enemy between", 120, Enemy::ENEMY_LAYER, true},
        {"the hero behind it", 230, 0, false},
        {"the hero too far ahead", 60, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The blocker spans x 175 to 179 and y 150 to 178, so it crosses the fish's height of 170.
        // A fish starting at 120 cannot reach it during the look: even at 80 px/s it gets to 152
        // in 0.4 s.
        engine::StaticBody2D* blocker = c.blocker_layer ? add_blocker({{175, 150}, {4, 28}}, c.blocker_layer) : nullptr;
        fish = place<Pirahna>(Pirahna::SCENE_PATH, {c.fish_x, FISH_Y});
        run_seconds(0.4);  // the first look comes before the zone has met the hero
        EXPECT_EQ(fish->can_see_player(), c.seen);
        // The two states have different pointer types, so one branch is cast to BaseState* to give
        // the conditional a common type.
        EXPECT_EQ(state(), c.seen ? static_cast<BaseState*>(fish->attack_state) : fish->swimming_state);
        // Fish and blocker go before the next case, and the extra frame lets the queued frees
        // happen. A leftover blocker would spoil a later case that expects open water.
        fish->queue_free();
        if (blocker) blocker->queue_free();
        run_frames(1);
    }
}

TEST_F(PirahnaTest, ChargesAtTwiceItsSwimmingSpeedAndLosesTheHeroBehindAWallWithinTheCheckInterval) {
    fish = place<Pirahna>(Pirahna::SCENE_PATH, {120, FISH_Y});
    float x = fish->global_position().x;
    // The swimming speed has to be measured straight away, before the fish notices the hero and
    // speeds up. At 40 px/s it covers 4 px in these 0.1 s, and the tolerance of 1 px/s allows an
    // error of 0.1 px.
    run_seconds(0.1);
    EXPECT_NEAR((fish->global_position().x - x) / 0.1f, 40.0f, 1.0f) << "swimming at 40 px/s";
    ASSERT_TRUE(run_until([&] { return state() == fish->attack_state; }, 30));
    x = fish->global_position().x;
    run_seconds(0.1);
    EXPECT_NEAR((fish->global_position().x - x) / 0.1f, 80.0f, 1.0f) << "charging at 80 px/s";
    add_blocker({{175, 150}, {4, 28}}, 1);
    int frames = 0;
    // The cap of 60 frames keeps the loop finite if sight is never lost. The limit checked
    // afterwards is 0.35 x 60 = 21 frames, plus one step.
    while (state() == fish->attack_state && frames < 60) {
        run_frames(1);
        ++frames;
    }
    EXPECT_EQ(state(), fish->swimming_state);
    EXPECT_LE(frames, 22) << "at most 0.35 s and a step";
    EXPECT_EQ(fish->flip_dir, 1) << "it does not turn toward the hero";
}

TEST_F(PirahnaTest, TurnsAtAWallThenSwimsTheOtherWay) {
    // Behind the fish the hero stays unseen, so only the wall can interrupt the swim.
    hero->set_global_position({20, FLOOR_Y - 1});
    add_block({{150, 100}, {8, 80}});
    fish = place<Pirahna>(Pirahna::SCENE_PATH, {100, FISH_Y});
    // The wall's face is 50 px ahead, at most 75 frames at 40 px/s. The limit of 120 frames is 2
    // s, well short of the 4 s after which a fish turns on its own, so the turn must come from the
    // wall.
    ASSERT_TRUE(run_until([&] { return state() == fish->turn_state; }, 120));
    EXPECT_EQ(fish->sprite->animation(), "turn");
    EXPECT_EQ(fish->velocity, Vec2());
    EXPECT_GT(fish->global_position().x, 125.0f);
    ASSERT_TRUE(run_until([&] { return state() == fish->swimming_state; }, 60));
    EXPECT_EQ(fish->flip_dir, -1);
    EXPECT_EQ(fish->sprite->scale().x, -1.0f);
    EXPECT_EQ(fish->flip_base->scale().x, -1.0f) << "its sight zone looks the new way";
    const float x = fish->global_position().x;
    // Half a second at 40 px/s is 20 px. Asking for more than 15 leaves some slack while still
    // proving that it swims left.
    run_seconds(0.5);
    EXPECT_LT(fish->global_position().x, x - 15.0f);
}

TEST_F(PirahnaTest, AChargeThatMeetsAWallTurnsAround) {
    // The hero up on a ledge: the sight passes over a low block that the wall ray meets.
    add_block({{190, 155}, {30, 8}});
    hero->set_global_position({200, 154});
    // The block covers y 168 to 176, right across the fish's path at 170. A line from the fish at
    // (120, 170) to the hero's middle, near (200, 145), passes x = 160 at about y = 157, above the
    // block.
    add_block({{160, 168}, {6, 8}});
    run_frames(10);
    fish = place<Pirahna>(Pirahna::SCENE_PATH, {120, FISH_Y});
    ASSERT_TRUE(run_until([&] { return state() == fish->attack_state; }, 30));
    ASSERT_TRUE(run_until([&] { return state() != fish->attack_state; }, 60));
    EXPECT_EQ(state(), fish->turn_state) << "at the wall, still seeing the hero";
    EXPECT_GT(fish->global_position().x, 140.0f);
    ASSERT_TRUE(run_until([&] { return state() == fish->swimming_state; }, 60));
    EXPECT_EQ(fish->flip_dir, -1);
}

TEST_F(PirahnaTest, TurnsOnItsOwnFourToFiveSecondsIntoASwim) {
    hero->set_global_position({10, FLOOR_Y - 1});
    // Seeding once, outside the loop, makes the test repeatable while each of the three runs
    // continues the same random sequence.
    tree->rng().set_seed(7);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        // The hero at x = 10 is behind the fish and there is no wall ahead. Five seconds at 40
        // px/s take it from 30 to about 230, still above the floor block that ends at 256.
        fish = place<Pirahna>(Pirahna::SCENE_PATH, {30, FISH_Y});
        int frames = 0;
        while (state() != fish->turn_state && frames < 400) {
            run_frames(1);
            ++frames;
        }
        EXPECT_GE(frames, 4 * 60 - 1);
        EXPECT_LE(frames, 5 * 60 + 10) << "a few steps after the time is up";
        fish->queue_free();
        run_frames(1);
    }
}

TEST_F(PirahnaTest, KilledMidTurnItStaysDeadDropsAndSinksThroughTheFloor) {
    // A bare node stands in for a real pickup, so the drop can be created from its path and found
    // by its name.
    engine::SceneRegistry::instance().register_scene(ITEM, [] { return std::make_unique<engine::Node2D>("Item"); });
    hero->set_global_position({20, FLOOR_Y - 1});
    add_block({{140, 100}, {8, 80}});
    fish = place<Pirahna>(Pirahna::SCENE_PATH, {120, FISH_Y});
    fish->item_spawn_on_destruction = true;
    fish->items = {{100, ITEM}};
    ASSERT_TRUE(run_until([&] { return state() == fish->turn_state; }, 60));
    // Damage equal to the remaining health kills in one hit, whatever that health is, while the
    // turn is still under way.
    fish->take_damage(fish->health, {1, 0});
    EXPECT_EQ(state(), fish->dead_state);
    EXPECT_EQ(kills, std::vector<std::string>{"pirahna"});
    EXPECT_EQ(fish->sprite->animation(), "dead");
    run_frames(1);
    EXPECT_NE(tree->root()->find_child("Item", false), nullptr) << "its drop";
    // The fish frees itself later in this test, so its end is checked through a weak reference and
    // not through the raw pointer.
    engine::WeakRef<Pirahna> ref = fish;
    run_seconds(1.0);
    EXPECT_EQ(state(), fish->dead_state) << "the rest of the turn was dropped";
    // A completed turn would have left -1 here, as in the wall test.
    EXPECT_EQ(fish->flip_dir, 1);
    EXPECT_GT(fish->global_position().y, FLOOR_Y + 16) << "through the floor";
    run_seconds(2.1);
    EXPECT_FALSE(ref) << "gone 3.0 s after death";
}

}  // namespace
}  // namespace game::testing
