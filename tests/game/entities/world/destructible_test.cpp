// Breakables: counted and ignored hits, breaking once, drops and debris, the stalactite's one
// hit and the upgrade capsule's screen rules.
#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/destructible/destructible.h"
#include "game/entities/destructible/destructible_piece.h"
#include "game/entities/destructible/stalactite/stalactite.h"
#include "game/entities/destructible/update_capsule/update_capsule.h"
#include "game/entities/pickable/pickable.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Counts what lies under the window root: pickups and debris pieces.
template <class T>
int count_of(engine::Node* root) {
    int n = 0;
    // Looks at direct children and skips nodes queued for deletion, which are still in the tree
    // until they are freed but no longer count as present.
    for (engine::Node* child : root->get_children()) n += dynamic_cast<T*>(child) && !child->is_queued_for_deletion() ? 1 : 0;
    return n;
}

// Takes hits as the hero does and records them.
class HeroStandIn : public engine::Area2D, public PlayerDamageTarget {
public:
    // Sits on the layer pickups use for the hero and detects nothing itself, so a recorded hit
    // comes from the object under test.
    HeroStandIn() : engine::Area2D("HeroStandIn") {
        set_collision_layer(Pickable::HERO_LAYER);
        set_collision_mask(0);
        set_monitoring(false);
        create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({10, 20}));
    }
    // Names itself as its own player root, so a lookup through the tag ends at the object that
    // records the hits.
    void _ready() override { ObjectTag::set(this, GameNames::TAG_PLAYER_ROOT, this); }
    void take_damage(double damage, Vec2 direction, double knockback, const std::string& source) override {
        hits.push_back({damage, direction, knockback, source});
    }
    struct Hit {
        double damage;
        Vec2 direction;
        double knockback;
        std::string source;
    };
    std::vector<Hit> hits;
};

class DestructibleTest : public PlayerFixture {
protected:
    // The type_identity_t keeps the callback out of template deduction; T comes from the call or
    // its default, and a plain lambda can be passed. The callback runs before the node joins the
    // tree, so values such as health = 1 are in place when it becomes ready. The tree owns the
    // object afterwards, and the returned pointer is valid only until the object is freed.
    template <class T = Destructible>
    T* place(const std::string& scene, Vec2 at, const std::type_identity_t<std::function<void(T&)>>& before_ready = {}) {
        auto made = engine::SceneRegistry::instance().instantiate(scene);
        auto* typed = dynamic_cast<T*>(made.get());
        EXPECT_NE(typed, nullptr) << scene;
        typed->set_position(at);
        if (before_ready) before_ready(*typed);
        tree->root()->add_child_node(std::move(made));
        return typed;
    }
    engine::Node* root() { return tree->root(); }
};

constexpr const char* CRATE = "entities/destructible/crate/crate";

TEST_F(DestructibleTest, AHitOffScreenChangesNothing) {
    auto* crate = place(CRATE, {600, 100});
    run_frames(2);
    ASSERT_FALSE(crate->is_on_screen());
    crate->take_damage(5);
    run_frames(2);
    EXPECT_EQ(crate->current_health, crate->health);
    EXPECT_FALSE(crate->is_destroyed());
    EXPECT_FLOAT_EQ(crate->sprite->flash(), 0.0f) << "no blink";

    // The same crate is brought into view, and the two frames let its on-screen state catch up
    // before the next hit.
    crate->set_position({100, 100});
    run_frames(2);
    crate->take_damage(1);
    EXPECT_EQ(crate->current_health, crate->health - 1);
    EXPECT_FLOAT_EQ(crate->sprite->flash(), 1.0f) << "the blink starts at full";
    // The resting value is not the starting one: a crate that was never hit reads 0, as checked
    // above, while one that has blinked stays at BLINK_REST.
    run_frames(10);
    EXPECT_FLOAT_EQ(crate->sprite->flash(), Destructible::BLINK_REST) << "and rests at 0.2";
}

TEST_F(DestructibleTest, TwoKillingHitsInAFrameBreakOnceWithOneDropAndOneBurst) {
    auto* crate = place(CRATE, {100, 100}, [](Destructible& d) {
        d.health = 1;
        d.item_spawn_on_destruction = true;
        d.item_spawn = {100, Pickable::scene_path(Pickable::PickupType::COIN)};
    });
    run_frames(2);
    engine::WeakRef<Destructible> ref(crate);
    // Both hits land with no frame between them. The first takes health from 1 to 0 and marks the
    // crate destroyed while it still exists, so the second meets a crate that is already broken.
    // Breaking again would leave two pickups and eight pieces instead of one and four.
    crate->take_damage(1);
    crate->take_damage(1);
    EXPECT_TRUE(crate->is_destroyed());
    run_frames(2);
    EXPECT_FALSE(ref.get());
    EXPECT_EQ(count_of<Pickable>(root()), 1);
    EXPECT_EQ(count_of<DestructiblePiece>(root()), 4);
}

TEST_F(DestructibleTest, DefenceBlockTakesOnlyBreakingHitsAndKeptObjectsTakeNoMore) {
    auto* block = place("entities/destructible/defence_block/defence_block", {60, 100});
    run_frames(2);
    EXPECT_TRUE(block->get_meta(GameNames::TAG_DEFENCE_BLOCK, false).truthy());
    // Without the second argument the hit is not a breaking one, and the block keeps its full
    // health however large the damage; the same 10 with true destroys it.
    block->take_damage(10);
    EXPECT_EQ(block->current_health, block->health);
    engine::WeakRef<Destructible> ref(block);
    block->take_damage(10, true);
    run_frames(2);
    EXPECT_FALSE(ref.get());

    // With is_animation_destroy off the crate stays in the tree with its sprite showing after it
    // breaks, so it can be hit again. It still breaks in the full sense: break_count rises to 1
    // and the coin drops.
    auto* kept = place(CRATE, {150, 100}, [](Destructible& d) {
        d.is_animation_destroy = false;
        d.health = 1;
        d.item_spawn_on_destruction = true;
        d.item_spawn = {100, Pickable::scene_path(Pickable::PickupType::COIN)};
    });
    run_frames(2);
    kept->take_damage(1);
    run_frames(2);
    EXPECT_TRUE(kept->sprite->visible());
    EXPECT_EQ(kept->break_count(), 1);
    EXPECT_EQ(count_of<Pickable>(root()), 1);
    // Health is already 0 here; a hit that still counted would take it to -1 or raise break_count
    // to 2.
    kept->take_damage(1);
    run_frames(2);
    EXPECT_EQ(kept->break_count(), 1) << "no further hits";
    EXPECT_EQ(kept->current_health, 0);
}

TEST_F(DestructibleTest, StalactiteFallsOnTheHeroHurtsOnceForFourWithKnockback160AndGoes) {
    add_block({{0, 200}, {256, 20}});
    auto* hero = root()->add_child(std::make_unique<HeroStandIn>());
    hero->set_position({96, 190});
    auto* stalactite = place<Stalactite>(Stalactite::SCENE_PATH, {100, 20});
    engine::WeakRef<Stalactite> ref(stalactite);
    run_frames(2);
    EXPECT_TRUE(stalactite->is_falling());
    // Together with the two frames above this makes 121, just over 2 s at 60 frames a second, so
    // the latest moment for it to be gone has passed.
    run_frames(119);
    // Stops the test here if there was no hit, since the lines below read hits[0].
    ASSERT_EQ(hero->hits.size(), 1u);
    EXPECT_EQ(hero->hits[0].damage, 4);
    EXPECT_EQ(hero->hits[0].knockback, 160);
    EXPECT_EQ(hero->hits[0].source, "stalactite");
    EXPECT_EQ(hero->hits[0].direction, Vec2(-1, 0)) << "the hero stands left of it";
    EXPECT_FALSE(ref.get()) << "gone 2 s after it began to fall at the latest";

    // One that lands elsewhere breaks on the floor, hurting nobody.
    auto* other = place<Stalactite>(Stalactite::SCENE_PATH, {200, 20});
    engine::WeakRef<Stalactite> other_ref(other);
    run_frames(2);
    // No hero stands below x 200 to set it off, so the fall is started by hand.
    other->set_freeze(false);
    run_frames(60);
    EXPECT_FALSE(other_ref.get());
    EXPECT_EQ(hero->hits.size(), 1u);
}

// Follows one capsule through three trips off screen and back or away, so each part of the test
// starts from the state the one before it left.
TEST_F(DestructibleTest, CapsuleBrokenAndScrolledOffSpawnsNothingAndIsWholeAgainOnItsReturn) {
    auto* capsule = place<UpdateCapsule>(UpdateCapsule::SCENE_PATH, {100, 150},
                                         [](UpdateCapsule& c) { c.pickup_type = static_cast<int>(Pickable::PickupType::UPDATE_SPRINT_PART_2); });
    run_frames(2);
    EXPECT_EQ(capsule->collision_layer(), UpdateCapsule::ARMED_LAYER);
    // Damage equal to its full health breaks it in a single hit; the layer then drops to 0, which
    // takes the broken capsule out of reach of layer-based detection.
    capsule->take_damage(capsule->health);
    run_frames(2);
    EXPECT_EQ(capsule->collision_layer(), 0u);
    // Leaves the view two frames after breaking, while the opening still runs. The 30 frames that
    // follow give a part that was wrongly still on its way time to appear.
    capsule->set_position({700, 150});
    run_frames(30);
    EXPECT_EQ(count_of<Pickable>(root()), 0) << "off screen before the opening ended";
    capsule->set_position({100, 150});
    run_frames(2);
    EXPECT_EQ(capsule->collision_layer(), UpdateCapsule::ARMED_LAYER) << "whole again";
    EXPECT_EQ(capsule->current_health, capsule->health);

    // Broken on screen: the part appears once the opening ends, and goes when the capsule leaves.
    capsule->take_damage(capsule->health);
    // Long enough for the opening to end with the capsule in view; the count is asserted so that
    // the removal checked next has something to remove.
    run_frames(40);
    ASSERT_EQ(count_of<Pickable>(root()), 1);
    capsule->set_position({700, 150});
    run_frames(3);
    EXPECT_EQ(count_of<Pickable>(root()), 0) << "a part left lying goes with the capsule";

    // Once the record holds the part, the capsule is spent on every entry.
    Global::instance()->set_update_player_data(Global::UpgradeType::SPRINT, static_cast<int>(Pickable::PickupType::UPDATE_SPRINT_PART_2));
    // The capsule was off screen when the record changed, so this return is the entry at which it
    // must find its part already held. Compare the earlier return, which armed it again.
    capsule->set_position({100, 150});
    run_frames(2);
    EXPECT_TRUE(capsule->is_spent());
    EXPECT_EQ(capsule->collision_layer(), 0u);
    EXPECT_EQ(capsule->z_index(), UpdateCapsule::Z_INDEX_SPENT);
    EXPECT_EQ(capsule->animator->animation(), "capsule_dead");
}

}  // namespace
}  // namespace game::testing
