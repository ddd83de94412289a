// The level-3 truck on its own, driven by hits given straight to its damage entry and by the
// clock: the enrages and the scroll speeds they announce, the phase-2 transition, the fires,
// the attack choice, the ram's reach and the death's coast-down and timeline.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_3/boss_level_3.h"
#include "game/entities/bosses/level_3/boss_level_3_blow_effect.h"
#include "game/entities/bosses/level_3/boss_level_3_bomb.h"
#include "game/entities/bosses/level_3/boss_level_3_door_piece.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/sprite_2d.h"
#include "game/global/spawn_helper.h"
#include "game/entities/bosses/level_3/boss_level_3_bullet.h"
#include "tests/game/entities/enemy/hazard_probe.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using Phase = BossLevel3::Phase;
using Attack = BossLevel3::Phase1Attack;

class BossLevel3Test : public PlayerFixture {
protected:
    // A truck pinned at x 40 of the root, its speeds heard; `before_ready` may change settings.
    BossLevel3* place(const std::function<void(BossLevel3&)>& before_ready = {}) {
        auto made = engine::SceneRegistry::instance().instantiate(BossLevel3::SCENE_PATH);
        auto* placed = dynamic_cast<BossLevel3*>(made.get());
        EXPECT_NE(placed, nullptr);
        if (!placed) return nullptr;
        placed->set_position({40, 176});
        placed->arena_left_x = 40;
        placed->ground_scroll_speed = 28;
        placed->scroll_speed_changed.connect([this](float value) { speeds.push_back(value); });
        placed->scroll_enrage_multiplier_changed.connect([this](float value) { multipliers.push_back(value); });
        placed->boss_dead.connect([this] { ++deaths; });
        if (before_ready) before_ready(*placed);
        tree->root()->add_child_node(std::move(made));
        run_frames(1);
        return placed;
    }
    BossLevel3* battle(const std::function<void(BossLevel3&)>& before_ready = {}) {
        BossLevel3* truck = place(before_ready);
        truck->start_battle();
        run_frames(1);
        return truck;
    }
    // Runs until the phase-2 transition has ended.
    void finish_transition(BossLevel3* truck) {
        ASSERT_TRUE(run_until([&] { return !truck->is_transitioning_phase_2; }, 120));
    }
    int fires_shown(const BossLevel3* truck) const {
        int shown = 0;
        for (const engine::AnimatedSprite2D* fire : truck->fire_points) shown += fire->visible() ? 1 : 0;
        return shown;
    }
    std::vector<float> speeds;
    std::vector<float> multipliers;
    int deaths = 0;
};

TEST_F(BossLevel3Test, HitsBeforeTheBattleDuringTheTransitionAndAfterDeathChangeNothing) {
    BossLevel3* truck = place();
    truck->take_damage(30, {1, 0});
    EXPECT_EQ(truck->current_hp, 100) << "before start_battle";
    EXPECT_TRUE(speeds.empty()) << "the base speed is held, never announced";

    truck->start_battle();
    truck->take_damage(55, {1, 0});
    ASSERT_TRUE(truck->is_transitioning_phase_2);
    truck->take_damage(30, {1, 0});
    EXPECT_EQ(truck->current_hp, 45) << "during the transition";
    finish_transition(truck);
    truck->take_damage(45, {1, 0});
    ASSERT_TRUE(truck->is_dead);
    truck->take_damage(10, {1, 0});
    EXPECT_EQ(truck->current_hp, 0);
}

// The enrages by the hits that reach them: the pause, the multiplier and the road speed (a
// base of 28 runs at 28, 30.8 after 75 % and 33.6 in phase 2).
TEST_F(BossLevel3Test, EnragesRaiseTheRoadSpeedAndShortenThePause) {
    struct Case {
        std::vector<int> hits;
        double delay;
        float multiplier;
        float speed;
        Phase phase;
    };
    const Case cases[] = {
        {{}, 4.0, 1.0f, 28.0f, Phase::PHASE_1},
        {{24}, 4.0, 1.0f, 28.0f, Phase::PHASE_1},
        {{25}, 3.5, 1.1f, 30.8f, Phase::PHASE_1},
        {{25, 24}, 3.5, 1.1f, 30.8f, Phase::PHASE_1},
        {{25, 25}, 3.0, 1.2f, 33.6f, Phase::PHASE_2},
        {{60}, 3.0, 1.2f, 33.6f, Phase::PHASE_2},  // one hit across both thresholds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hits " << c.hits.size() << " first " << (c.hits.empty() ? 0 : c.hits[0]));
        speeds.clear();
        multipliers.clear();
        BossLevel3* truck = battle();
        for (int amount : c.hits) {
            truck->take_damage(amount, {1, 0});
            finish_transition(truck);
        }
        EXPECT_DOUBLE_EQ(truck->effective_attack_delay(), c.delay);
        ASSERT_FALSE(multipliers.empty());
        EXPECT_FLOAT_EQ(multipliers.back(), c.multiplier);
        EXPECT_NEAR(speeds.back(), c.speed, 1e-4);
        EXPECT_NEAR(truck->ground_scroll_speed, c.speed, 1e-4);
        EXPECT_EQ(truck->phase, c.phase);
        truck->queue_free();
        run_frames(1);
    }
}

// A phase-1 hit never kills: from full health to 0 it starts the transition, and the truck
// enters phase 2 with 0 health; the next accepted hit, even of 0, kills it.
TEST_F(BossLevel3Test, APhaseOneHitToZeroStartsTheTransitionInsteadOfDeath) {
    BossLevel3* truck = battle();
    truck->take_damage(100, {1, 0});
    EXPECT_FALSE(truck->is_dead);
    EXPECT_TRUE(truck->invulnerable) << "raised before any wait";
    const auto puffs = [&] {
        int found = 0;
        for (engine::Node* node : SpawnHelper::get_container()->get_children()) {
            found += dynamic_cast<BossLevel3BlowEffect*>(node) ? 1 : 0;
        }
        return found;
    };
    run_frames(2);
    EXPECT_GE(puffs(), 1) << "the explosions show";
    finish_transition(truck);
    EXPECT_EQ(truck->phase, Phase::PHASE_2);
    EXPECT_EQ(truck->current_hp, 0);
    EXPECT_FALSE(truck->snarvel_animator->visible()) << "the gunner is gone in phase 2";
    EXPECT_EQ(truck->truck_animator->animation(), "phase_2");
    EXPECT_EQ(truck->blows_played, 9) << "nine explosions over the transition";
    run_seconds(1);
    EXPECT_EQ(puffs(), 0) << "each puff frees itself";
    truck->take_damage(0, {1, 0});
    EXPECT_TRUE(truck->is_dead);
}

TEST_F(BossLevel3Test, FastTestHitsRemoveATenthWhateverTheirAmount) {
    BossLevel3* truck = battle([](BossLevel3& t) { t.fast_test = true; });
    truck->take_damage(0, {1, 0});
    EXPECT_EQ(truck->current_hp, 90);
    truck->take_damage(70, {1, 0});
    EXPECT_EQ(truck->current_hp, 80);
}

// With four fires (one per 12 damage) they light at 88, 76, 64 and 52 health, all go out at
// the transition and light again at 38, 26, 14 and 2.
TEST_F(BossLevel3Test, FiresLightPerStepOfDamageAndStartAgainInPhaseTwo) {
    BossLevel3* truck = battle([](BossLevel3& t) {
        while (t.fire_points.size() > 4) {
            t.fire_points.back()->queue_free();
            t.fire_points.pop_back();
        }
    });
    ASSERT_EQ(truck->fire_step_hp, 12);
    const struct {
        int health;
        int fires;
    } steps[] = {{89, 0}, {88, 1}, {77, 1}, {76, 2}, {64, 3}, {53, 3}, {52, 4}};
    for (const auto& step : steps) {
        truck->take_damage(truck->current_hp - step.health, {1, 0});
        EXPECT_EQ(fires_shown(truck), step.fires) << "at " << step.health;
    }
    truck->take_damage(2, {1, 0});
    finish_transition(truck);
    EXPECT_EQ(fires_shown(truck), 0) << "out at the transition";
    EXPECT_EQ(truck->shown_fire_count, 0);
    const struct {
        int health;
        int fires;
    } again[] = {{39, 0}, {38, 1}, {26, 2}, {15, 2}, {14, 3}, {2, 4}};
    for (const auto& step : again) {
        truck->take_damage(truck->current_hp - step.health, {1, 0});
        EXPECT_EQ(fires_shown(truck), step.fires) << "at " << step.health;
    }
}

TEST_F(BossLevel3Test, NoThreePhaseOneAttacksInARowAreTheSame) {
    BossLevel3* truck = place();
    std::vector<Attack> made;
    for (int i = 0; i < 400; ++i) {
        const Attack attack = truck->choose_phase_1_attack();
        truck->record_phase_1_attack(attack);
        made.push_back(attack);
    }
    int rams = 0;
    for (size_t i = 0; i < made.size(); ++i) {
        rams += made[i] == Attack::RAM ? 1 : 0;
        if (i >= 2) {
            EXPECT_FALSE(made[i] == made[i - 1] && made[i] == made[i - 2]) << "at " << i;
        }
    }
    EXPECT_GT(rams, 120);
    EXPECT_LT(rams, 280);
}

// A ram with no camera goes ram_offset past the anchor and comes back to it; pinning holds
// the truck at the anchor otherwise.
TEST_F(BossLevel3Test, TheRamRunsOutAndComesBackToTheAnchor) {
    BossLevel3* truck = battle([](BossLevel3& t) { t.attack_delay = 0.1; t.min_attack_delay = 0.1; });
    EXPECT_DOUBLE_EQ(truck->ram_target_x(), 40 + 42);
    float furthest = 40;
    bool rammed = false;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        run_frames(1);
        rammed = rammed || truck->is_ramming;
        furthest = std::max(furthest, truck->position().x);
        if (!truck->is_ramming) {
            EXPECT_FLOAT_EQ(truck->position().x, 40) << "frame " << frame;
        }
    }
    EXPECT_TRUE(rammed);
    EXPECT_FLOAT_EQ(furthest, 82);
}

// The death: boss_dead once, 4.0 s after the killing hit, when the coast-down reaches 0; the
// wreck stops on the last "dead" frame; 14 explosions. Pausing holds everything.
TEST_F(BossLevel3Test, DeathCoastsToAStopAndAnnouncesOnceAfterFourSeconds) {
    BossLevel3* truck = battle();
    truck->take_damage(50, {1, 0});
    finish_transition(truck);
    const int transition_blows = truck->blows_played;
    truck->take_damage(50, {1, 0});
    ASSERT_TRUE(truck->is_dead);
    const float speed_at_death = speeds.back();
    EXPECT_NEAR(speed_at_death, 33.6f, 1e-4);

    run_seconds(1.0);
    const float speed_paused = speeds.back();
    tree->set_paused(true);
    run_seconds(5.0);
    EXPECT_FLOAT_EQ(speeds.back(), speed_paused) << "the coast-down stands while paused";
    EXPECT_EQ(deaths, 0);
    tree->set_paused(false);

    run_seconds(2.9);
    EXPECT_EQ(deaths, 0);
    EXPECT_GT(truck->current_scroll_speed, 0);
    run_seconds(0.2);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(truck->current_scroll_speed, 0);
    EXPECT_FLOAT_EQ(speeds.back(), 0);
    EXPECT_TRUE(truck->is_frozen());
    EXPECT_EQ(truck->truck_animator->animation(), "dead");
    EXPECT_EQ(truck->truck_animator->frame(), 3);
    EXPECT_EQ(truck->blows_played - transition_blows, 14);
    run_seconds(3);
    EXPECT_EQ(deaths, 1);
}

// A stand-in hero in group "player" at `at`.
HazardProbe* add_probe(engine::SceneTree& tree, engine::Vec2 at) {
    auto* probe = tree.root()->add_child(std::make_unique<HazardProbe>());
    probe->add_to_group(GameNames::GROUP_PLAYER);
    probe->set_position(at);
    return probe;
}

// The gunner's bullet flies right at 220 px/s and hits the hero once, for 2, to the right,
// under the truck's name.
TEST_F(BossLevel3Test, TheGunnersBulletFliesRightAndHitsTheHeroOnce) {
    HazardProbe* probe = add_probe(*tree, {200, 120});
    auto made = engine::SceneRegistry::instance().instantiate(BossLevel3Bullet::SCENE_PATH);
    auto* bullet = dynamic_cast<BossLevel3Bullet*>(made.get());
    ASSERT_NE(bullet, nullptr);
    bullet->set_position({40, 120});
    tree->root()->add_child_node(std::move(made));
    engine::WeakRef<BossLevel3Bullet> alive(bullet);
    run_frames(30);
    ASSERT_TRUE(alive.get()) << "still short of the hero";
    EXPECT_NEAR(bullet->position().x, 40 + 220 * 0.5, 1.0);
    EXPECT_FLOAT_EQ(bullet->position().y, 120);
    ASSERT_TRUE(run_until([&] { return !alive.get(); }, 60));
    ASSERT_EQ(probe->hits.size(), 1u);
    EXPECT_EQ(probe->hits[0].damage, 2);
    EXPECT_EQ(probe->hits[0].direction, engine::Vec2(1, 0));
    EXPECT_EQ(probe->hits[0].source, "boss_3_bullet");
}

// The truck's shot leaves the muzzle 0.12 s into the gunner's "shoot" and he is idle again
// 0.18 s later; the attack loop shoots or rams after the first 4 s pause.
TEST_F(BossLevel3Test, PhaseOneAttacksComeAfterEachPause) {
    BossLevel3* truck = battle();
    int bullets = 0;
    bool rammed = false;
    const auto count_bullets = [&] {
        int found = 0;
        for (engine::Node* node : tree->root()->get_children()) found += dynamic_cast<BossLevel3Bullet*>(node) ? 1 : 0;
        return found;
    };
    run_seconds(3.9);
    EXPECT_EQ(count_bullets(), 0);
    EXPECT_FALSE(truck->is_ramming);
    for (int frame = 0; frame < 60 * 20; ++frame) {
        run_frames(1);
        rammed = rammed || truck->is_ramming;
        bullets = std::max(bullets, count_bullets());
    }
    EXPECT_TRUE(rammed);
    EXPECT_GE(bullets, 1);
}

// The contact hit pushes the hero to the right from whichever side he touches the truck, and
// repeats only after the 0.15 s cooldown.
TEST_F(BossLevel3Test, TheContactHitAlwaysPushesTheHeroRight) {
    for (float x : {10.0f, 70.0f}) {
        SCOPED_TRACE(x);
        BossLevel3* truck = battle([](BossLevel3& t) { t.attack_delay = 100; });
        HazardProbe* probe = add_probe(*tree, {x, 160});
        run_frames(14);
        ASSERT_FALSE(probe->hits.empty());
        EXPECT_EQ(probe->hits[0].direction, engine::Vec2(1, 0));
        EXPECT_EQ(probe->hits[0].damage, 4);
        EXPECT_EQ(probe->hits[0].knockback, 280);
        EXPECT_EQ(probe->hits[0].source, "boss_3");
        EXPECT_EQ(probe->hits.size(), 2u) << "14 frames: the first and one 0.15 s later";
        probe->queue_free();
        truck->queue_free();
        run_frames(1);
    }
}

// A bomb dropped at `at` onto a road block under y 176, drifting at 30 px/s.
BossLevel3Bomb* drop_bomb(engine::SceneTree& tree, BossLevel3* truck, engine::Vec2 at) {
    auto made = engine::SceneRegistry::instance().instantiate(BossLevel3Bomb::SCENE_PATH);
    auto* bomb = dynamic_cast<BossLevel3Bomb*>(made.get());
    if (!bomb) return nullptr;
    bomb->boss = truck;
    bomb->scroll_speed = 30;
    bomb->set_position(at);
    tree.root()->add_child_node(std::move(made));
    return bomb;
}

// A landed bomb rolls left with the road into the truck and costs it 10, or nothing while the
// truck is in its transition; it explodes either way.
TEST_F(BossLevel3Test, ALandedBombRollsIntoTheTruckAndHurtsItUnlessItIsShielded) {
    for (bool transitioning : {false, true}) {
        SCOPED_TRACE(transitioning);
        engine::StaticBody2D* road = add_block({0, 176, 400, 16});
        BossLevel3* truck = battle([](BossLevel3& t) { t.attack_delay = 100; t.phase2_transition_duration = 30; });
        if (transitioning) truck->take_damage(50, {1, 0});
        const int before = truck->current_hp;
        BossLevel3Bomb* bomb = drop_bomb(*tree, truck, {120, 160});
        engine::WeakRef<BossLevel3Bomb> alive(bomb);
        int exploded = 0;
        bomb->exploded.connect([&exploded] { ++exploded; });
        ASSERT_TRUE(run_until([&] { return alive.get() && bomb->is_resting(); }, 120));
        EXPECT_NEAR(bomb->global_position().y, 172, 1.5) << "resting on the road";
        ASSERT_TRUE(run_until([&] { return !alive.get() || bomb->is_exploded(); }, 60 * 5));
        EXPECT_EQ(truck->current_hp, transitioning ? before : before - 10);
        ASSERT_TRUE(run_until([&] { return !alive.get(); }, 120));
        EXPECT_EQ(exploded, 1);
        road->queue_free();
        truck->queue_free();
        run_frames(1);
    }
}

// A hero who touches a bomb takes 3, then the blast hurts him once more, for 5.
TEST_F(BossLevel3Test, ATouchedBombHurtsTheHeroThenItsBlastOnce) {
    BossLevel3* truck = place();
    HazardProbe* probe = add_probe(*tree, {120, 150});
    BossLevel3Bomb* bomb = drop_bomb(*tree, truck, {120, 120});
    engine::WeakRef<BossLevel3Bomb> alive(bomb);
    ASSERT_TRUE(run_until([&] { return !alive.get(); }, 120));
    ASSERT_EQ(probe->hits.size(), 2u);
    EXPECT_EQ(probe->hits[0].damage, 3);
    EXPECT_EQ(probe->hits[1].damage, 5);
    EXPECT_EQ(probe->hits[0].source, "boss_3_bomb");
    EXPECT_EQ(probe->hits[1].source, "boss_3_bomb");
}

std::vector<BossLevel3DoorPiece*> door_pieces() {
    std::vector<BossLevel3DoorPiece*> found;
    for (engine::Node* node : SpawnHelper::get_container()->get_children()) {
        if (auto* piece = dynamic_cast<BossLevel3DoorPiece*>(node)) found.push_back(piece);
    }
    return found;
}

// The door bursts when phase 2 begins: kind i from marker i modulo the markers, lifted 16 px,
// as many of each kind as its count says (none for 0 or less, one without an entry), each
// shown and sized by its kind's texture and thrown up at 320 +-10 % with the road's drift
// taken off a spread of +-40 px/s; later road speeds reach every piece.
TEST_F(BossLevel3Test, TheDoorBurstsIntoItsPiecesWhenPhaseTwoBegins) {
    struct Case {
        const char* name;
        std::vector<int> counts;
        int markers;
        std::vector<int> kinds;       // the kind of each piece, in order
        std::vector<int> from_marker; // the marker each piece starts at (-1: the gunner)
    };
    const Case cases[] = {
        {"one of each, two markers", {1, 1, 1}, 2, {0, 1, 2}, {0, 1, 0}},
        {"counts of 2, 0 and -1", {2, 0, -1}, 2, {0, 0}, {0, 0}},
        {"no entry for the third", {1, 1}, 2, {0, 1, 2}, {0, 1, 0}},
        {"one marker", {1, 1, 1}, 1, {0, 1, 2}, {0, 0, 0}},
        {"no markers", {1, 0, 0}, 0, {0}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossLevel3* truck = battle([&](BossLevel3& t) {
            t.door_texture_spawn_counts = c.counts;
            t.door_spawn_points.resize(static_cast<size_t>(c.markers));
        });
        std::vector<engine::Vec2> markers;
        for (engine::Node2D* marker : truck->door_spawn_points) markers.push_back(marker->global_position());
        const engine::Vec2 gunner = truck->snarvel_animator->global_position();
        truck->take_damage(50, {1, 0});
        run_frames(1);
        EXPECT_TRUE(door_pieces().empty()) << "not before the transition's explosions end";
        finish_transition(truck);
        std::vector<BossLevel3DoorPiece*> pieces = door_pieces();
        ASSERT_EQ(pieces.size(), c.kinds.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            const engine::Texture& texture = truck->door_textures[static_cast<size_t>(c.kinds[i])];
            EXPECT_EQ(pieces[i]->sprite->texture(), texture) << i;
            EXPECT_EQ(pieces[i]->collision_shape->shape().size(),
                      engine::Vec2(static_cast<float>(texture.size().x), static_cast<float>(texture.size().y))) << i;
            const engine::Vec2 from = c.from_marker[i] < 0 ? gunner : markers[static_cast<size_t>(c.from_marker[i])];
            EXPECT_EQ(pieces[i]->global_position(), from - engine::Vec2(0, 16)) << i;
        }
        run_frames(1);
        for (BossLevel3DoorPiece* piece : pieces) {
            EXPECT_NEAR(piece->scroll_speed(), 33.6, 1e-4) << "the phase-2 road speed";
            const engine::Vec2 v = piece->linear_velocity();
            EXPECT_LE(std::abs(v.x + 33.6), 40.0 + 1e-3);
            EXPECT_LE(v.y, -288 * 0.9);
            EXPECT_GE(v.y, -352 - 1e-3);
        }
        truck->take_damage(50, {1, 0});
        run_seconds(1.0);
        for (BossLevel3DoorPiece* piece : pieces) EXPECT_NEAR(piece->scroll_speed(), truck->current_scroll_speed, 1e-4);
        truck->queue_free();
        run_seconds(3.0);
        EXPECT_TRUE(door_pieces().empty()) << "each piece frees itself";
    }
}

TEST_F(BossLevel3Test, NoDoorSceneOrNoTexturesBurstsNothing) {
    for (bool no_scene : {true, false}) {
        BossLevel3* truck = battle([no_scene](BossLevel3& t) {
            if (no_scene) {
                t.door_piece_scene.clear();
            } else {
                t.door_textures.clear();
            }
        });
        truck->take_damage(50, {1, 0});
        finish_transition(truck);
        EXPECT_EQ(truck->phase, Phase::PHASE_2);
        EXPECT_TRUE(door_pieces().empty()) << no_scene;
        truck->queue_free();
        run_frames(1);
    }
}

// A piece launched at 20 px/s while the road runs at 30 flies at -10, never at 20; on the road
// it slides to a stop, then drifts left with the road at its resting height, its shape off,
// and stands when the road stops. Two seconds after it was made it blinks eight times
// (0.64 s) and is gone.
TEST_F(BossLevel3Test, ADoorPieceFliesWithTheDriftTakenOffThenRestsAndDriftsWithTheRoad) {
    add_block({0, 176, 400, 16});
    auto made = engine::SceneRegistry::instance().instantiate(BossLevel3DoorPiece::SCENE_PATH);
    auto* piece = dynamic_cast<BossLevel3DoorPiece*>(made.get());
    ASSERT_NE(piece, nullptr);
    piece->set_position({200, 150});
    tree->root()->add_child_node(std::move(made));
    engine::WeakRef<BossLevel3DoorPiece> alive(piece);
    int frames = 0;
    const auto step = [&] {
        run_frames(1);
        ++frames;
    };
    piece->set_scroll_speed(30);
    piece->launch_burst(20, 200);
    int airborne_steps = 0;
    while (!piece->is_scrolling() && frames < 120) {
        step();
        if (piece->get_colliding_bodies().empty() && !piece->is_scrolling()) {
            ++airborne_steps;
            EXPECT_FLOAT_EQ(piece->linear_velocity().x, -10) << "step " << airborne_steps;
        }
    }
    ASSERT_TRUE(piece->is_scrolling());
    EXPECT_GT(airborne_steps, 20) << "a real flight";
    const engine::Vec2 rested = piece->global_position();
    EXPECT_NEAR(rested.y, 173, 1.5) << "on the road";
    step();
    EXPECT_TRUE(piece->collision_shape->disabled());
    for (int i = 0; i < 30; ++i) step();
    EXPECT_NEAR(piece->global_position().x, rested.x - 30 * 31 / 60.0, 0.05);
    EXPECT_FLOAT_EQ(piece->global_position().y, rested.y);
    piece->set_scroll_speed(0);
    const engine::Vec2 stopped = piece->global_position();
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(piece->global_position(), stopped);

    while (piece->sprite->modulate().a > 0.5f && frames < 300) step();
    EXPECT_NEAR(frames / 60.0, 2.0, 0.05) << "the blinking starts";
    while (alive.get() && frames < 300) step();
    EXPECT_NEAR(frames / 60.0, 2.64, 0.05) << "and ends with the piece";
}

}  // namespace
}  // namespace game::testing
