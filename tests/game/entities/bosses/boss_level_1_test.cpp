// The level-1 boss in its arena, driven by hits given straight to its damage entry: the stage
// thresholds and invulnerable set-ups, the stage-2 opening, the crane ball's path, the rockets,
// the attack states' entries, the one-time intro line and the crawl-hint flag, and a death in
// the fight.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/entities/bosses/level_1/boss_1_ball.h"
#include "game/entities/bosses/level_1/boss_1_rocket.h"
#include "game/entities/bosses/level_1/states/boss_1_rocket_strike_state.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/entities/world/levels/level_1.h"
#include "engine/physics/collision_shape_2d.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/object_pool.h"
#include "game/global/pool_manager.h"
#include "game/global/event_bus.h"
#include "game/global/storage.h"
#include "tests/game/entities/bosses/boss_arena_fixture.h"

namespace game::testing {
namespace {

using Stages = BossLevel1::Stages;

class BossLevel1Test : public BossArenaFixture {
protected:
    void SetUp() override {
        start();
        make_hero_sturdy();
        load_arena();
        ASSERT_TRUE(boss());
        // Past the stage-1 set-up.
        ASSERT_TRUE(run_until([&] { return !boss()->invulnerable; }, 120));
    }
    void hit(int amount) { boss()->take_damage(amount, {1, 0}); }
    // Hits of `amount` every frame until `done` holds; the frames it took.
    int hit_until(int amount, const std::function<bool()>& done, int max_frames = 60 * 60) {
        for (int frame = 0; frame < max_frames; ++frame) {
            if (done()) return frame;
            hit(amount);
            run_frames(1);
        }
        return -1;
    }
    // The boss at the start of stage `stage`, reached by hits.
    void reach(Stages stage) {
        ASSERT_GE(hit_until(50, [&] { return boss()->current_stage == stage; }), 0);
    }
    std::vector<Boss1Rocket*> rockets_in_use() const {
        std::vector<Boss1Rocket*> found;
        ObjectPool* pool = PoolManager::instance()->find_pool(Boss1Rocket::SCENE_PATH);
        if (!pool) return found;
        collect(tree->root(), found);
        return found;
    }
    static void collect(engine::Node* node, std::vector<Boss1Rocket*>& found) {
        if (auto* rocket = dynamic_cast<Boss1Rocket*>(node); rocket && rocket->is_in_use()) found.push_back(rocket);
        for (engine::Node* child : node->get_children()) collect(child, found);
    }
};

// The hero comes in armoured at full health, whatever he had, and is shut in once the fight
// starts: the side walls, off while the machine rode in, are on again.
TEST_F(BossLevel1Test, TheHeroEntersArmouredAtFullHealthAndIsShutIn) {
    PlayerData& data = *Global::instance()->player_data;
    data.max_health = 20;
    data.current_health = 3;
    engine::WeakRef<Level1Boss> old(arena());
    SceneManager::instance()->load_level("level1boss");
    ASSERT_TRUE(run_until([&] { return arena() && arena() != old.get() && boss() && boss()->global_position().x < 300; }, 900));
    EXPECT_EQ(data.current_health, 20);
    EXPECT_EQ(hero()->current_form, Player::Form::MEKK);
    EXPECT_TRUE(arena()->room->right_bound->disabled()) << "open for the ride-in";
    EXPECT_TRUE(Global::instance()->input_locked());
    wait_for_battle(old);
    run_frames(2);
    EXPECT_FALSE(arena()->room->left_bound->disabled());
    EXPECT_FALSE(arena()->room->right_bound->disabled());
    EXPECT_FALSE(Global::instance()->input_locked());
}

TEST_F(BossLevel1Test, StageThresholdsByInjectedHits) {
    EXPECT_EQ(boss()->current_hp, 20);
    // Ten hits of 1: the tenth takes the machine gun off, and the boss is untouchable meanwhile.
    for (int i = 0; i < 9; ++i) hit(1);
    EXPECT_TRUE(boss()->is_machinegun_active);
    hit(1);
    EXPECT_FALSE(boss()->is_machinegun_active);
    EXPECT_TRUE(boss()->invulnerable);
    hit(5);
    EXPECT_EQ(boss()->current_hp, 10) << "a hit during the blow-off is ignored";
    ASSERT_TRUE(run_until([&] { return !boss()->invulnerable; }, 600));
    EXPECT_TRUE(boss()->is_flametower_active);
    EXPECT_EQ(boss()->current_stage, Stages::STAGE_1);
    // One hit of 25 past zero: the tower goes, then stage 2 with its own hit points.
    hit(25);
    EXPECT_FALSE(boss()->is_flametower_active);
    ASSERT_TRUE(run_until([&] { return boss()->current_stage == Stages::STAGE_2; }, 600));
    EXPECT_EQ(boss()->current_hp, 20) << "hit points below 0 are not carried over";
    EXPECT_TRUE(boss()->invulnerable);
}

TEST_F(BossLevel1Test, OneHitFromFullBlowsOffBothArmsThenStageTwo) {
    hit(25);
    EXPECT_FALSE(boss()->is_machinegun_active);
    EXPECT_TRUE(boss()->is_flametower_active) << "the gun goes first";
    ASSERT_TRUE(run_until([&] { return !boss()->is_flametower_active; }, 600));
    ASSERT_TRUE(run_until([&] { return boss()->current_stage == Stages::STAGE_2; }, 600));
}

// No hit counts in stage 2 before its three rocket strikes, the change to riding and 0.5 s.
TEST_F(BossLevel1Test, StageTwoOpeningAcceptsNoHitBeforeItsRocketsTransformAndHalfASecond) {
    hit(25);
    ASSERT_TRUE(run_until([&] { return boss()->current_stage == Stages::STAGE_2; }, 600));
    int frames = 0;
    bool in_ride = false;
    int ride_frame = -1;
    while (boss()->current_hp == 20 && frames < 60 * 30) {
        if (!in_ride && boss()->state_machine->current_state == boss()->attack_ride_state) {
            in_ride = true;
            ride_frame = frames;
        }
        hit(1);
        run_frames(1);
        ++frames;
    }
    ASSERT_TRUE(in_ride) << "the ride began before the first hit counted";
    // Three strikes of three rockets 0.5 s apart take 4.5 s at the least.
    EXPECT_GE(ride_frame, 3 * 90);
    EXPECT_GE(frames - ride_frame, 30) << "half a second after the ride starts";
    EXPECT_LE(frames - ride_frame, 32);
}

TEST_F(BossLevel1Test, TheCranePathIsRecordedOnceFromTheWallsAndTheLanding) {
    reach(Stages::STAGE_2);
    ASSERT_TRUE(run_until([&] { return !boss()->invulnerable; }, 60 * 20));
    reach(Stages::STAGE_3);
    ASSERT_TRUE(run_until([&] { return boss()->is_ball_bound_set; }, 60 * 20));
    Room* room = arena()->room;
    const float left = room->get_stream_center().x - room->size().x / 2;
    const float right = room->get_stream_center().x + room->size().x / 2;
    const engine::Vec2 left_down = boss()->left_down_point;
    EXPECT_NEAR(left_down.x, left + Boss1Ball::WALL_INSET_PX, 0.5f);
    EXPECT_NEAR(boss()->right_down_point.x, right - Boss1Ball::WALL_INSET_PX, 0.5f);
    EXPECT_FLOAT_EQ(boss()->left_up_point.y, left_down.y - 32);
    EXPECT_FLOAT_EQ(boss()->right_up_point.y, left_down.y - 32);
    EXPECT_EQ(boss()->stage_3_ball->bounces(), 1) << "the drop from the crane bounces";
    // The ball sweeps to the left end, and later passes keep the path.
    ASSERT_TRUE(run_until([&] { return boss()->stage_3_ball->global_position().distance_to(left_down) < 6; }, 60 * 20));
    run_frames(60 * 12);
    EXPECT_EQ(boss()->left_down_point, left_down);
    EXPECT_EQ(boss()->stage_3_ball->bounces(), 1) << "no later landing bounces";
}

// A falling rocket waits for its delay above the screen and drops on the hero's x of the moment
// its delay ends, exploding on him or, when he has stepped aside, on the floor; a rising one
// leaves the screen and goes back to its pool.
TEST_F(BossLevel1Test, RocketsRiseOrFallAfterTheirDelayOntoTheHerosXOfThatMoment) {
    struct Case {
        Boss1Rocket::Direction direction;
        double delay;
        bool hero_moves_before;  // before the delay ends
        bool hero_steps_aside;   // while the rocket falls
    };
    const Case cases[] = {{Boss1Rocket::Direction::DOWN, 0.0, false, false}, {Boss1Rocket::Direction::DOWN, 2.0, false, false},
                          {Boss1Rocket::Direction::DOWN, 2.0, true, false}, {Boss1Rocket::Direction::DOWN, 1.0, false, true},
                          {Boss1Rocket::Direction::UP, 0.0, false, false}, {Boss1Rocket::Direction::UP, 1.0, true, false}};
    constexpr float START_X = 60;
    constexpr float MOVED_X = 110;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "down " << (c.direction == Boss1Rocket::Direction::DOWN) << " delay " << c.delay
                                          << " moves " << c.hero_moves_before << " aside " << c.hero_steps_aside);
        boss()->stage_running = false;
        hero()->set_global_position({START_X, hero()->global_position().y});
        run_frames(60);
        const bool down = c.direction == Boss1Rocket::Direction::DOWN;
        const engine::Vec2 from = down ? boss()->level_point(BossLevel1::ROCKET_DROP_POINT) : engine::Vec2(120, 150);
        boss()->spawn_rocket(from, {100, 1500, 600, 0}, c.direction, c.delay);
        std::vector<Boss1Rocket*> live = rockets_in_use();
        ASSERT_EQ(live.size(), 1u);
        Boss1Rocket* rocket = live[0];
        if (c.delay > 0) {
            run_frames(int(c.delay * 60) - 10);
            EXPECT_EQ(rocket->global_position(), from) << "still waiting";
        }
        if (c.hero_moves_before) hero()->set_global_position({MOVED_X, hero()->global_position().y});
        run_frames(15);
        if (down) {
            EXPECT_FLOAT_EQ(rocket->global_position().x, c.hero_moves_before ? MOVED_X : START_X) << "dropped at the hero's x";
        }
        if (c.hero_steps_aside) hero()->set_global_position({MOVED_X, hero()->global_position().y});
        bool exploded = false;
        float blast_y = 0;
        ASSERT_TRUE(run_until([&] {
            if (rocket->blow_up && !exploded) {
                exploded = true;
                blast_y = rocket->global_position().y;
            }
            return !rocket->is_in_use();
        }, 300)) << "back in its pool";
        EXPECT_EQ(exploded, down);
        const float floor_y = arena()->find_marker("PlayerSpawnPoint")->global_position().y;
        if (c.hero_steps_aside) {
            EXPECT_NEAR(blast_y, floor_y, 8) << "on the floor";
        } else if (down) {
            EXPECT_LT(blast_y, floor_y - 12) << "on the hero";
        }
    }
}

TEST_F(BossLevel1Test, EveryRocketIsBackInItsPoolTheFrameAfterTheHeroDies) {
    const engine::Vec2 drop = boss()->level_point(BossLevel1::ROCKET_DROP_POINT);
    boss()->spawn_rocket(drop, {100, 1500, 600, 4}, Boss1Rocket::Direction::DOWN, 5.0);
    boss()->spawn_rocket({120, 150}, {100, 2200, 1800, 4}, Boss1Rocket::Direction::UP, 0.0);
    boss()->spawn_rocket({hero()->global_position().x, 60}, {100, 1500, 600, 0}, Boss1Rocket::Direction::DOWN, 0.0);
    ASSERT_TRUE(run_until([&] {
        for (Boss1Rocket* rocket : rockets_in_use()) {
            if (rocket->blow_up) return true;
        }
        return false;
    }, 120)) << "one is exploding";
    EXPECT_GE(rockets_in_use().size(), 2u);
    hero()->kill_player({1, 0}, 10);
    run_frames(1);
    EXPECT_TRUE(rockets_in_use().empty());
}

// A strike entered anew, or left, never completes for its older entry.
TEST_F(BossLevel1Test, ReEnteredAttackStatesNeverCompleteForAnOldEntry) {
    boss()->stage_running = false;
    BaseState* strike = boss()->attack_missiles_state;
    int completions = 0;
    strike->change_state_done.connect(arena(), [&completions] { ++completions; });
    engine::Dictionary with_pause;
    with_pause[Boss1RocketStrikeState::PARAM_DELAY] = true;
    for (BaseState* second : {strike, boss()->idle_state}) {
        completions = 0;
        boss()->enter(boss()->idle_state);
        boss()->enter(strike, with_pause);
        run_frames(20);
        if (second == strike) boss()->state_machine->current_state = nullptr;
        boss()->enter(second);
        run_frames(60 * 3);
        EXPECT_EQ(completions, second == strike ? 1 : 0);
    }
}

TEST_F(BossLevel1Test, TheIntroLinePlaysOnASavesFirstVisitOnly) {
    EXPECT_TRUE(arena()->intro_dialog_shown());
    EXPECT_TRUE(Storage::instance()->is_cutscene_seen(Level1Boss::INTRO_DIALOG_SEEN_KEY));
    load_arena();
    EXPECT_FALSE(arena()->intro_dialog_shown()) << "seen in this save";
}

// The crawl hint is left by a death in stage 2 or 3 after the riding body touched the hero.
TEST_F(BossLevel1Test, CrawlHintFlagByStageAndBodyContact) {
    struct Case {
        Stages stage;
        bool body_contact;
        bool flagged;
    };
    const Case cases[] = {{Stages::STAGE_1, false, false}, {Stages::STAGE_2, false, false}, {Stages::STAGE_2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << int(c.stage) << " contact " << c.body_contact);
        Storage::instance()->save(Storage::SaveSection::NPC, Level1::CRAWL_HINT_PENDING_KEY, false, true);
        load_arena();
        if (c.stage != Stages::STAGE_1) reach(c.stage);
        boss()->hit_by_body_in_stage_2 = c.body_contact;
        hero()->kill_player({1, 0}, 10);
        run_frames(2);
        EXPECT_EQ(Storage::instance()->load(Storage::SaveSection::NPC, Level1::CRAWL_HINT_PENDING_KEY, false).as_bool(),
                  c.flagged);
        ASSERT_TRUE(run_until([&] { return SceneManager::instance()->current_level == "level1"; }, 600));
        ASSERT_TRUE(run_until([&] { return !SceneManager::instance()->is_loading && hero(); }, 600));
    }
}

// The riding body touching the hero in stage 2 sets the flag even while he cannot be hurt.
TEST_F(BossLevel1Test, TheRidingBodySetsTheContactFlagEvenOnAnInvulnerableHero) {
    reach(Stages::STAGE_2);
    hero()->is_in_cutscene = true;
    ASSERT_TRUE(run_until([&] { return boss()->hit_by_body_in_stage_2; }, 60 * 30));
}

TEST_F(BossLevel1Test, ADeathMidFightReloadsLevelOneOnceAndTheArenaIsFreshOnReturn) {
    reach(Stages::STAGE_2);
    int loads = 0;
    EventBus::instance()->level_on_level_loaded.connect(tree->root(), [&loads] { ++loads; });
    hero()->kill_player({1, 0}, 10);
    ASSERT_TRUE(run_until([&] { return SceneManager::instance()->current_level == "level1"; }, 600));
    ASSERT_TRUE(run_until([&] { return !SceneManager::instance()->is_loading && hero(); }, 600));
    run_frames(60 * 3);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(SceneManager::instance()->current_level, "level1");
    load_arena();
    EXPECT_EQ(boss()->current_stage, Stages::STAGE_1);
    EXPECT_TRUE(boss()->is_machinegun_active);
    EXPECT_TRUE(boss()->is_flametower_active);
    EXPECT_FALSE(boss()->hit_by_body_in_stage_2);
}

// From the final blow on, leftover rockets cannot kill the hero and the victory plays; a hero
// already dead stays dead, his reload stands and no victory starts.
TEST_F(BossLevel1Test, TheVictoryIsNotLostToLeftoverRocketsAndADeadHeroStaysDead) {
    for (const bool dead_first : {false, true}) {
        SCOPED_TRACE(dead_first ? "the hero died first" : "the boss died first");
        load_arena();
        reach(Stages::STAGE_2);
        reach(Stages::STAGE_3);
        ASSERT_TRUE(run_until([&] { return !boss()->invulnerable; }, 60 * 20));
        Global::instance()->player_data->current_health = 1;
        if (dead_first) hero()->kill_player({1, 0}, 10);
        hit(50);
        boss()->spawn_rocket({hero()->global_position().x, 60}, {100, 1500, 600, 4}, Boss1Rocket::Direction::DOWN, 0.0);
        if (dead_first) {
            ASSERT_TRUE(run_until([&] { return SceneManager::instance()->current_level == "level1"; }, 900));
            continue;
        }
        ASSERT_TRUE(run_until([&] { return boss()->is_defeated(); }, 600));
        EXPECT_TRUE(arena()->victory_started());
        EXPECT_FALSE(hero()->is_dead);
        EXPECT_EQ(Global::instance()->player_data->current_health, 1);
    }
}

// A crane-ball ray that meets no wall warns and gives the room's edge, moved inside.
TEST_F(BossLevel1Test, ABallRayThatMeetsNoWallWarnsAndUsesTheRoomEdge) {
    auto* ball = tree->root()->add_child(std::make_unique<Boss1Ball>());
    ball->set_global_position({5000, -5000});
    engine::ScopedLogCapture log;
    EXPECT_FLOAT_EQ(ball->get_left_raycast_position(0), Boss1Ball::WALL_INSET_PX);
    EXPECT_FLOAT_EQ(ball->get_right_raycast_position(256), 256 - Boss1Ball::WALL_INSET_PX);
    EXPECT_EQ(log.warnings().size(), 2u);
}

}  // namespace
}  // namespace game::testing
