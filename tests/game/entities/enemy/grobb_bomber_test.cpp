// The Grobb bomber and his grenade: a throw only at a hero within 100 px, aimed where he
// stands; a grenade that explodes after 3 s breaking each breakable within 48 px once, defence
// blocks included; one that vanishes on a room change without exploding.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/grobb_bomber/grenade.h"
#include "game/entities/enemy/grobb_bomber/grobb_bomber.h"
#include "game/entities/enemy/snarvel_wheel/wheel.h"
#include "game/global/destructible_damage_target.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// A breakable on layer 5 made of two boxes, counting the blasts that reach it.
class BreakableProbe : public engine::StaticBody2D, public DestructibleDamageTarget {
public:
    BreakableProbe() : engine::StaticBody2D("Breakable") {
        set_collision_layer(1u << 4);
        // The two 8x8 boxes meet at x 0, so the body spans -8 to 8 and one blast can overlap both
        // shapes. That makes a hit counted per shape show up as two entries in hits.
        create_child<engine::CollisionShape2D>("A", engine::Shape2D::rectangle({8, 8}))->set_position({-4, 0});
        create_child<engine::CollisionShape2D>("B", engine::Shape2D::rectangle({8, 8}))->set_position({4, 0});
    }
    // Records the call and breaks nothing, so the probe stays in place and a second blast would be
    // counted too. The flag keeps just the latest call's value.
    void take_damage(int damage, bool can_break_defence_block, Vec2) override {
        hits.push_back(damage);
        breaks_blocks = can_break_defence_block;
    }
    std::vector<int> hits;
    bool breaks_blocks = false;
};

// Adds a floor with its top at y 180 and a log of the damage the hero takes, and builds bombers
// and grenades from their registered scenes.
class GrobbBomberTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        EventBus::instance()->on_player_take_damage.connect([this](int amount, std::string) { hero_hits.push_back(amount); });
        add_block({{0, 180}, {256, 16}});
    }
    // The raw pointer is taken before the move, because the tree owns the node afterwards and made
    // is left empty.
    GrobbBomber* place_bomber(float x) {
        auto made = engine::SceneRegistry::instance().instantiate(GrobbBomber::SCENE_PATH);
        auto* bomber = dynamic_cast<GrobbBomber*>(made.get());
        bomber->set_position({x, 172});
        tree->root()->add_child_node(std::move(made));
        return bomber;
    }
    // Looks through the direct children of the root only. A grenade already queued for deletion
    // counts as gone, so null means none is live.
    Grenade* find_grenade() const {
        for (engine::Node* child : tree->root()->get_children()) {
            if (auto* grenade = dynamic_cast<Grenade*>(child); grenade && !grenade->is_queued_for_deletion()) return grenade;
        }
        return nullptr;
    }
    Grenade* place_grenade(Vec2 at) {
        auto made = engine::SceneRegistry::instance().instantiate(Grenade::SCENE_PATH);
        auto* grenade = dynamic_cast<Grenade*>(made.get());
        grenade->set_position(at);
        tree->root()->add_child_node(std::move(made));
        return grenade;
    }
    std::vector<int> hero_hits;
};

TEST_F(GrobbBomberTest, ThrowsOnlyAtAHeroWithinAHundredPixelsAndHitsWhereHeStood) {
    // With the bomber at x 150, a hero at 49 is 101 px away and one at 50 is exactly 100, which
    // tests both sides of the limit.
    spawn({49, 180});
    ServiceLocator::instance()->PlayerInstance = hero;
    GrobbBomber* bomber = place_bomber(150);
    run_seconds(3.0);
    EXPECT_FALSE(find_grenade()) << "101 px away";
    EXPECT_EQ(bomber->scale().x, -1.0f) << "he still turns to him";
    hero->set_global_position({50, 180});
    Grenade* grenade = nullptr;
    // The condition also stores the grenade it finds, so the pointer is ready for the checks
    // below.
    ASSERT_TRUE(run_until([&] { return (grenade = find_grenade()) != nullptr; }, 30)) << "100 px away";
    // 120 frames are 2 s, shorter than the 3 s fuse, so this explosion cannot come from the timer.
    ASSERT_TRUE(run_until([&] { return grenade->is_exploded(); }, 120));
    EXPECT_EQ(hero_hits, std::vector<int>{4});
    EXPECT_NEAR(grenade->global_position().x, 50, 8) << "on the hero where he stood";
}

TEST_F(GrobbBomberTest, AnUntouchedGrenadeExplodesAfterThreeSecondsBreakingWhatLiesWithinFortyEightPixelsOnce) {
    auto* near = tree->root()->create_child<BreakableProbe>();
    // Near is centred 20 px to the side of the grenade and far 80 px, so the 48 px reach falls
    // between them.
    near->set_position({140, 168});
    auto* far = tree->root()->create_child<BreakableProbe>();
    far->set_position({200, 168});
    // A part of a breakable tagged with its owner.
    auto* owner = tree->root()->create_child<BreakableProbe>();
    owner->set_position({100, 60});
    // With no layer, and over 100 px from the grenade, the owner cannot be reached directly. Its
    // part sits at (110, 150), about 22 px from the grenade, and is a plain body that records
    // nothing, so a hit on the owner must come through the tag.
    owner->set_collision_layer(0);
    auto* part = owner->create_child<engine::StaticBody2D>("Part");
    part->set_collision_layer(1u << 4);
    part->set_position({10, 90});
    part->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({6, 6}));
    ObjectTag::set(part, GameNames::TAG_DESTRUCTIBLE_ROOT, owner);
    Grenade* grenade = place_grenade({120, 170});
    // The checks at 2.9 s and 3.1 s bracket the 3 s fuse.
    run_seconds(2.9);
    EXPECT_FALSE(grenade->is_exploded());
    run_seconds(0.2);
    ASSERT_TRUE(grenade->is_exploded());
    EXPECT_EQ(near->hits, std::vector<int>{1}) << "once for both its boxes";
    EXPECT_TRUE(near->breaks_blocks);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_EQ(owner->hits, std::vector<int>{1}) << "reached through its tagged part";
    run_seconds(1.0);
    EXPECT_FALSE(find_grenade()) << "freed once the blast has played";
}

TEST_F(GrobbBomberTest, TheBlastBreaksAThrownWheelInItsReach) {
    auto place_wheel = [this](Vec2 at) {
        auto made = engine::SceneRegistry::instance().instantiate(Wheel::SCENE_PATH);
        auto* wheel = dynamic_cast<Wheel*>(made.get());
        wheel->set_position(at);
        // Without gravity the wheel does not drop from its place before the blast, which keeps the
        // distances below valid.
        wheel->gravity_scale = 0;
        tree->root()->add_child_node(std::move(made));
        return wheel;
    };
    Wheel* near = place_wheel({150, 150});
    Wheel* far = place_wheel({200, 150});
    Grenade* grenade = place_grenade({120, 170});
    // 200 frames are about 3.3 s, just enough for the fuse to run out.
    ASSERT_TRUE(run_until([&] { return grenade->is_exploded(); }, 200));
    EXPECT_TRUE(near->is_dead) << "a wheel 36 px from the blast";
    EXPECT_GT(near->linear_velocity().x, 0) << "flies off away from the grenade";
    EXPECT_FALSE(far->is_dead) << "a wheel 80 px from the blast";
}

TEST_F(GrobbBomberTest, ARoomChangeRemovesTheGrenadeWithoutAnExplosion) {
    auto* near = tree->root()->create_child<BreakableProbe>();
    near->set_position({130, 168});
    // A weak reference, since the grenade is expected to be freed and a raw pointer would dangle
    // at the check.
    const engine::WeakRef<Grenade> grenade = place_grenade({120, 170});
    run_frames(5);
    EventBus::instance()->room_on_active_room_changed.emit(nullptr);
    run_frames(2);
    EXPECT_FALSE(grenade.get());
    // Runs past the full 3 s fuse, so a late explosion would still reach the probe, which is only
    // 10 px to the side.
    run_seconds(3.5);
    EXPECT_TRUE(near->hits.empty());
}

}  // namespace
}  // namespace game::testing
