// The level-2 boss and its bomb on a bare floor, driven by hits given straight to its damage
// entry and by its own timers: the attack pick, the health thresholds and the rage, the jump
// series, the deaths in mid-attack, the bomb's aim and its blast, and the knockout sound.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_2/boss_level_2.h"
#include "game/entities/bosses/level_2/boss_level_2_bomb.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "tests/game/entities/enemy/hazard_probe.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using Attacks = BossLevel2::Attacks;

class BossLevel2Test : public GameFixture {
protected:
    void SetUp() override { start(false); }

    // A boss on the floor at `x`, its arena 24..232 with the floor at 176.
    BossLevel2* add_boss(float x = 128) {
        auto* made = tree->root()->add_child(std::make_unique<BossLevel2>());
        made->set_position({x, 176});
        boss_ = made;
        run_frames(1);
        return made;
    }
    BossLevel2* boss() const { return boss_.get(); }
    // A stand-in hero in the group "player" (his body and his hit area).
    HazardProbe* add_probe(engine::Vec2 at) {
        auto* probe = tree->root()->add_child(std::make_unique<HazardProbe>());
        probe->add_to_group(GameNames::GROUP_PLAYER);
        probe->hit_area->add_to_group(GameNames::GROUP_PLAYER);
        probe->set_global_position(at);
        return probe;
    }
    void start_fight() {
        boss()->start_battle();
        run_frames(2);
    }
    void hit(int amount, engine::Vec2 direction = {1, 0}, double force = 60) {
        boss()->take_damage(amount, direction, force);
    }
    bool run_until_dead_signal(int max_frames = 600) {
        bool dead = false;
        boss()->boss_dead.connect(boss(), [&dead] { dead = true; });
        run_until([&] { return dead; }, max_frames);
        return dead;
    }

    engine::WeakRef<BossLevel2> boss_;
};

// Over a long fight no attack comes three times in a row; after two of a kind the other two
// share the next pick.
TEST_F(BossLevel2Test, AThousandSeededPicksNeverRepeatAnAttackThreeTimes) {
    for (uint64_t seed : {1u, 7u, 2024u}) {
        BossLevel2 boss;
        boss.rng().set_seed(seed);
        std::vector<Attacks> picks;
        std::set<Attacks> after_pairs;
        for (int i = 0; i < 1000; ++i) {
            picks.push_back(boss.pick_attack());
            const size_t n = picks.size();
            if (n >= 3) {
                ASSERT_FALSE(picks[n - 1] == picks[n - 2] && picks[n - 2] == picks[n - 3]) << "seed " << seed << " pick " << i;
                if (picks[n - 2] == picks[n - 3]) after_pairs.insert(picks[n - 1]);
            }
        }
        EXPECT_EQ(after_pairs.size(), 3u) << "every attack follows some pair of another";
    }
    // The very first pick counts as the first of its kind, even when it is the starting RAM.
    BossLevel2 fresh;
    for (uint64_t seed = 0; seed < 50; ++seed) {
        fresh.rng().set_seed(seed);
        fresh.last_attack = Attacks::RAM;
        fresh.same_attack_count = 0;
        fresh.pick_attack();
        EXPECT_EQ(fresh.same_attack_count, 1);
    }
}

// Health: down to 31 fights on in phase 1; at 30 phase 2 is pending and every hit is ignored
// (no health lost) until the rage has run; a 60 hit from full kills without any phase 2.
TEST_F(BossLevel2Test, HalfHealthMakesPhaseTwoPendingAndAFullHitKillsOutright) {
    add_boss();
    start_fight();
    hit(29);
    EXPECT_EQ(boss()->current_hp, 31);
    EXPECT_FALSE(boss()->pending_phase_2);
    hit(1);
    EXPECT_EQ(boss()->current_hp, 30);
    EXPECT_TRUE(boss()->pending_phase_2);
    EXPECT_TRUE(boss()->invulnerable);
    for (int i = 0; i < 5; ++i) hit(10);
    EXPECT_EQ(boss()->current_hp, 30) << "hits while phase 2 is pending are ignored";
    // The loop rages at its next decision: three growths of a tenth, then phase 2.
    ASSERT_TRUE(run_until([&] { return boss()->is_transitioning_phase_2; }, 60 * 10));
    hit(10);
    EXPECT_EQ(boss()->current_hp, 30) << "and during the rage";
    ASSERT_TRUE(run_until([&] { return boss()->is_phase_2; }, 60 * 10));
    EXPECT_FALSE(boss()->invulnerable);
    EXPECT_NEAR(boss()->scale().x, 1.331f, 1e-4);
    EXPECT_EQ(boss()->current_damage(), 5);
    hit(29);
    EXPECT_EQ(boss()->current_hp, 1);
    EXPECT_FALSE(boss()->is_dead);
    hit(5);
    EXPECT_TRUE(boss()->is_dead);
    EXPECT_EQ(boss()->current_hp, 0);

    // From full health straight to 0.
    boss_->queue_free();
    run_frames(1);
    add_boss();
    start_fight();
    hit(60);
    EXPECT_TRUE(boss()->is_dead);
    EXPECT_FALSE(boss()->pending_phase_2);
    EXPECT_FALSE(boss()->is_phase_2);
}

// What a hit does at each moment of the fight: in either phase it sounds, flashes and costs its
// amount (a hit of 0 too, without cost); from the hit that crosses half health to the end of the
// rage nothing of that happens, not even for a blow that would kill.
TEST_F(BossLevel2Test, HitsFromHalfHealthToTheRagesEndAreIgnoredEntirely) {
    add_boss();
    start_fight();
    struct Moment {
        const char* name;
        std::function<void()> reach;
        int amount;
        bool felt;
        int hp_after;
    };
    const auto settle = [&] { run_frames(10); };
    const Moment moments[] = {
        {"phase 1", [] {}, 5, true, 55},
        {"phase 1, a hit of 0", settle, 0, true, 55},
        {"pending at 30", [&] { hit(25); settle(); }, 10, false, 30},
        {"pending, a killing blow", settle, 60, false, 30},
        {"raging", [&] { ASSERT_TRUE(run_until([&] { return boss()->is_transitioning_phase_2; }, 60 * 10)); settle(); },
         10, false, 30},
        {"raging, a killing blow", settle, 60, false, 30},
        {"phase 2", [&] { ASSERT_TRUE(run_until([&] { return boss()->is_phase_2; }, 60 * 10)); settle(); }, 5, true, 25},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        m.reach();
        if (HasFatalFailure()) return;
        // A clip of its own each time, so that the repeat guard of the sound service never hides it.
        auto hurt = std::make_shared<engine::AudioStream>(48000, 1, std::vector<float>(4800, 0.1f));
        boss()->hurt_sound = hurt;
        ASSERT_EQ(boss()->animator->flash(), 0.0f);
        hit(m.amount);
        const auto& ring = AudioManager::get().audio_players();
        const bool heard = std::any_of(ring.begin(), ring.end(), [&](const engine::AudioStreamPlayer* player) {
            return player->stream() == hurt && player->is_playing();
        });
        run_frames(1);
        EXPECT_EQ(heard, m.felt) << "the hurt sound";
        EXPECT_EQ(boss()->animator->flash() > 0.0f, m.felt) << "the flash";
        EXPECT_EQ(boss()->current_hp, m.hp_after);
        EXPECT_FALSE(boss()->is_dead);
    }
}

// The debug fast test: the first hit starts phase 2 without touching health, the first hit
// after the rage kills.
TEST_F(BossLevel2Test, FastTestRagesOnTheFirstHitAndDiesOnTheNext) {
    add_boss();
    boss()->fast_test = true;
    start_fight();
    hit(1);
    EXPECT_TRUE(boss()->pending_phase_2);
    EXPECT_EQ(boss()->current_hp, 60);
    ASSERT_TRUE(run_until([&] { return boss()->is_phase_2; }, 60 * 10));
    hit(1);
    EXPECT_TRUE(boss()->is_dead);
    EXPECT_EQ(boss()->current_hp, 60);
}

// While the hero stays in contact the body hits him again every 0.1 s, with the phase's damage,
// and not at all during the rage.
TEST_F(BossLevel2Test, ContactHitsRepeatEveryTenthOfASecond) {
    add_boss();
    HazardProbe* probe = add_probe({128, 160});
    boss()->idle_decision_delay = 100;
    start_fight();
    run_frames(3);
    const size_t first = probe->hits.size();
    ASSERT_GE(first, 1u);
    run_frames(60);
    EXPECT_NEAR(static_cast<double>(probe->hits.size() - first), 10.0, 1.0);
    EXPECT_EQ(probe->hits.back().damage, 4);
    EXPECT_EQ(probe->hits.back().source, BossLevel2::SOURCE);
}

// boss_dead comes at the knockout landing, not at the killing hit; the knockout pose then holds.
TEST_F(BossLevel2Test, BossDeadComesOnlyAtTheKnockoutLanding) {
    add_boss();
    start_fight();
    bool dead = false;
    boss()->boss_dead.connect(boss(), [&dead] { dead = true; });
    hit(60, {1, 0}, 120);
    run_frames(1);
    EXPECT_FALSE(dead);
    EXPECT_TRUE(boss()->is_airborne);
    EXPECT_LT(boss()->position().y, 176.0f);
    ASSERT_TRUE(run_until([&] { return dead; }, 120));
    EXPECT_FLOAT_EQ(boss()->position().y, 176.0f);
    EXPECT_EQ(boss()->activity(), "Knockout");
    EXPECT_EQ(boss()->animator->animation(), "Knockout");
    EXPECT_GT(boss()->position().x, 128.0f) << "thrown along the killing hit";
}

// Killed in mid-ram the ram stops at once and the throw takes the hit's full speed; killed in
// mid-jump the jump's velocity is replaced; killed at a limit the boss is thrown inward.
TEST_F(BossLevel2Test, ADeathMidAttackReplacesTheMotionWithTheKnockoutThrow) {
    struct Case {
        const char* name;
        float x;
        Attacks attack;
        engine::Vec2 direction;
        float expected_vx;
    };
    const Case cases[] = {
        {"mid-ram", 200, Attacks::RAM, {1, 0}, 150},
        {"mid-jump", 200, Attacks::JUMP, {-1, 0}, -150},
        {"at the left limit", 24, Attacks::BOMB, {-1, 0}, 150},
        {"at the right limit", 232, Attacks::BOMB, {1, 0}, -150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        add_boss(c.x);
        boss()->active = true;
        boss()->invulnerable = false;
        boss()->run_task(boss()->run_attack(c.attack));
        // Well into the run or the first jump (the ram's wind-up is 0.35 s).
        run_frames(c.attack == Attacks::RAM ? 40 : 10);
        if (c.attack == Attacks::RAM) {
            ASSERT_LT(boss()->position().x, c.x - 4) << "the ram is running";
        }
        if (c.attack == Attacks::JUMP) {
            ASSERT_TRUE(boss()->is_airborne);
        }
        hit(60, c.direction, 150);
        EXPECT_FLOAT_EQ(boss()->motion_velocity.x, c.expected_vx);
        EXPECT_FLOAT_EQ(boss()->motion_velocity.y, BossLevel2::KNOCKOUT_THROW_UP);
        const float at_death = boss()->position().x;
        run_frames(1);
        EXPECT_EQ(std::signbit(boss()->position().x - at_death), std::signbit(c.expected_vx)) << "the throw moves it";
        EXPECT_TRUE(run_until_dead_signal());
        boss_->queue_free();
        run_frames(1);
    }
}

// A jump series crosses to the limit it faces in equal jumps and ends there, turned around.
TEST_F(BossLevel2Test, AJumpSeriesEndsOnTheFacedLimit) {
    for (bool phase_2 : {false, true}) {
        SCOPED_TRACE(phase_2 ? "phase 2" : "phase 1");
        add_boss(200);
        boss()->active = true;
        boss()->is_phase_2 = phase_2;
        int landings = 0;
        boss()->landed.connect(boss(), [&landings] { ++landings; });
        bool done = false;
        auto series = [](BossLevel2* b, bool* flag) -> engine::Task {
            co_await b->run_attack(Attacks::JUMP);
            *flag = true;
        };
        boss()->run_task(series(boss(), &done));
        ASSERT_TRUE(run_until([&] { return done; }, 60 * 10));
        EXPECT_NEAR(boss()->position().x, 24.0f, 2.0f);
        EXPECT_FLOAT_EQ(boss()->position().y, 176.0f);
        EXPECT_EQ(landings, phase_2 ? 4 : 3);
        EXPECT_EQ(boss()->facing_direction, 1);
        boss_->queue_free();
        run_frames(1);
    }
}

// Aimed at a point 0, 100 or 300 px away, the bomb lands on it; its flight time is bounded,
// so a far throw flies faster than its pace.
TEST_F(BossLevel2Test, ABombThrownAtZeroHundredAndThreeHundredPixelsLandsOnTarget) {
    struct Case {
        float distance;
        double flight_sec;
    };
    for (const Case& c : {Case{0, 0.45}, Case{100, 100.0 / 150}, Case{300, 1.3}}) {
        SCOPED_TRACE(c.distance);
        auto* bomb = tree->root()->add_child(std::make_unique<BossLevel2Bomb>());
        bomb->set_global_position({20, 120});
        bomb->ground_y = 176;
        run_frames(1);
        EXPECT_DOUBLE_EQ(bomb->flight_time(c.distance), c.flight_sec);
        engine::WeakRef<BossLevel2Bomb> alive(bomb);
        bool exploded_at_ground = false;
        float landed_x = -1;
        bomb->throw_to({20 + c.distance, 0});
        if (c.distance == 300) {
            EXPECT_GT(bomb->velocity.x, 150.0f);
        }
        int frames = 0;
        while (alive.get() && !alive->is_exploded() && frames < 200) {
            run_frames(1);
            ++frames;
        }
        ASSERT_TRUE(alive.get());
        exploded_at_ground = alive->global_position().y == 176.0f;
        landed_x = alive->global_position().x;
        EXPECT_TRUE(exploded_at_ground);
        EXPECT_NEAR(landed_x, 20 + c.distance, 4.0f);
        EXPECT_NEAR(frames / 60.0, c.flight_sec, 2.0 / 60);
        ASSERT_TRUE(run_until([&] { return !alive.get(); }, 120)) << "freed after its explosion";
    }
}

// A blast hurts the hero once, whether it finds his body, his tagged hit area or both, and once
// more for nobody who stays in it.
TEST_F(BossLevel2Test, EachBlastHurtsTheHeroOnce) {
    struct Case {
        const char* name;
        bool body_found, area_found;
    };
    for (const Case& c : {Case{"body and hit area", true, true}, Case{"body only", true, false}, Case{"hit area only", false, true}}) {
        SCOPED_TRACE(c.name);
        HazardProbe* probe = add_probe({100, 170});
        if (!c.body_found) probe->set_collision_layer(0);
        if (!c.area_found) probe->hit_area->set_collision_layer(0);
        auto* bomb = tree->root()->add_child(std::make_unique<BossLevel2Bomb>());
        bomb->set_global_position({110, 170});
        bomb->explosion_damage = 5;
        run_frames(2);
        bomb->explode();
        run_frames(20);
        ASSERT_EQ(probe->hits.size(), 1u);
        EXPECT_EQ(probe->hits[0].damage, 5);
        EXPECT_EQ(probe->hits[0].source, BossLevel2Bomb::SOURCE);
        EXPECT_LT(probe->hits[0].direction.x, 0.0f) << "pushed away from the bomb";
        probe->queue_free();
        run_frames(40);
    }
}

// The bomb touching the hero hurts him with its contact damage and explodes there.
TEST_F(BossLevel2Test, ABombTouchingTheHeroExplodesOnHim) {
    HazardProbe* probe = add_probe({60, 170});
    auto* bomb = tree->root()->add_child(std::make_unique<BossLevel2Bomb>());
    bomb->set_global_position({20, 150});
    bomb->damage = 4;
    bomb->explosion_damage = 4;
    run_frames(1);
    bomb->throw_to({60, 176});
    ASSERT_TRUE(run_until([&] { return bomb->is_exploded(); }, 120));
    run_frames(40);
    ASSERT_GE(probe->hits.size(), 1u);
    ASSERT_LE(probe->hits.size(), 2u) << "the touch, then at most one blast";
    EXPECT_EQ(probe->hits[0].source, BossLevel2Bomb::SOURCE);
}

// A bomb that was let go and is flying, or is bursting, when the level unloads goes with it.
TEST_F(BossLevel2Test, ABombFreesItselfWhenTheLevelUnloads) {
    for (bool bursting : {false, true}) {
        SCOPED_TRACE(bursting ? "bursting" : "flying");
        auto* hand = tree->root()->create_child<engine::Node2D>("Hand");
        hand->set_position({40, 120});
        auto* bomb = hand->add_child(std::make_unique<BossLevel2Bomb>());
        run_frames(1);
        bomb->hold();
        bomb->detach_to_root();
        bomb->throw_to({200, 176});
        if (bursting) bomb->explode();
        hand->queue_free();
        engine::WeakRef<BossLevel2Bomb> alive(bomb);
        run_frames(2);
        ASSERT_TRUE(alive.get());
        ASSERT_NE(alive->get_parent(), nullptr);
        EventBus::get().level_on_level_unloaded.emit();
        run_frames(1);
        EXPECT_FALSE(alive.get());
    }
}

// A bomb in the hand disappears without exploding when the boss dies or rages.
TEST_F(BossLevel2Test, AHeldBombVanishesWhenTheBossDiesOrRages) {
    for (bool dies : {true, false}) {
        SCOPED_TRACE(dies ? "dies" : "rages");
        add_boss(128);
        // Held past the loop's next decision, where the rage runs.
        boss()->bomb_hold_time = 5;
        start_fight();
        boss()->run_task(boss()->run_attack(Attacks::BOMB));
        run_frames(5);
        engine::WeakRef<BossLevel2Bomb> held(boss()->held_bomb());
        ASSERT_TRUE(held.get());
        EXPECT_TRUE(held->is_held());
        bool exploded = false;
        held->exploded.connect(boss(), [&exploded] { exploded = true; });
        hit(dies ? 60 : 30);
        if (!dies) {
            ASSERT_TRUE(run_until([&] { return boss()->is_transitioning_phase_2; }, 60 * 5));
        }
        run_frames(2);
        EXPECT_FALSE(held.get());
        EXPECT_FALSE(exploded);
        boss_->queue_free();
        run_frames(1);
    }
}

// The knockout loop follows its start clip unless the arena stopped it first.
TEST_F(BossLevel2Test, StoppingTheKnockoutSoundCancelsTheLoop) {
    add_boss();
    start_fight();
    hit(60);
    ASSERT_TRUE(run_until_dead_signal());
    ASSERT_TRUE(boss()->knockout_start_player());
    EXPECT_TRUE(boss()->knockout_loop_wanted());
    boss()->stop_knockout_sound();
    run_seconds(3);
    EXPECT_FALSE(boss()->knockout_start_player()->is_playing());
    EXPECT_FALSE(boss()->knockout_loop_player()->is_playing());

    boss_->queue_free();
    run_frames(1);
    add_boss();
    start_fight();
    hit(60);
    ASSERT_TRUE(run_until_dead_signal());
    ASSERT_TRUE(run_until([&] { return boss()->knockout_loop_player()->is_playing(); }, 60 * 5)) << "the loop starts";
}

}  // namespace
}  // namespace game::testing
