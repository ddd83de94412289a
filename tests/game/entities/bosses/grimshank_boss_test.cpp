// Grimshank in a bare arena of floor, two barricades, four appear points, the lever and the
// girder, with a hero standing by: the frames on which he can be hit, the choice of appear
// points, the chain of phases, the robots' schedule, his death and the hero's, and the bounded
// waits for his animations.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_boss.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_bomb.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_lever.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/bosses/level_5/grimshank/tavrok.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/pool_manager.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Weapon = Global::WeaponType;

constexpr float FLOOR_Y = 192;

class GrimshankBossTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        deaths = phase_2_starts = phase_3_starts = 0;
        tree->rng().set_seed(46);
        add_block({0, FLOOR_Y, 256, 32});
        add_block({92, FLOOR_Y - 16, 8, 16});
        add_block({156, FLOOR_Y - 16, 8, 16});
        spawn({64, FLOOR_Y - 12});
        auto* lever_made = tree->root()->add_child(std::make_unique<GrimshankLever>());
        lever_made->set_position({236, 180});
        auto* girder_made = tree->root()->add_child(std::make_unique<SpikeGirder>());
        girder_made->set_position({128, 20});
        auto made = std::make_unique<GrimshankBoss>();
        for (Vec2 at : {Vec2{48, FLOOR_Y}, Vec2{208, FLOOR_Y}, Vec2{32, 152}, Vec2{224, 152}}) {
            made->appear_points.push_back(marker(at));
        }
        made->lever_point = marker({218, FLOOR_Y});
        made->lever = lever_made;
        made->girder = girder_made;
        made->tavrok_spawn_left = marker({-16, 120});
        made->tavrok_spawn_right = marker({272, 120});
        made->set_position({192, FLOOR_Y});
        boss = tree->root()->add_child(std::move(made));
        lever = lever_made;
        girder = girder_made;
        boss->boss_dead.connect([this] { ++deaths; });
        boss->phase_2_started.connect([this] { ++phase_2_starts; });
        boss->phase_3_started.connect([this] { ++phase_3_starts; });
        run_frames(1);
    }
    engine::Node2D* marker(Vec2 at) {
        auto* point = tree->root()->create_child<engine::Node2D>("Marker");
        point->set_position(at);
        return point;
    }
    void begin() {
        tree->root()->run_task(boss->play_intro(boss->global_position()));
        ASSERT_TRUE(run_until([&] { return boss->state_label() == "Intro" && !boss->animator->is_playing(); }, 600));
        boss->start_battle();
    }
    // Runs until the boss's step label reads `label`.
    bool run_to_label(const std::string& label, int max_frames = 60 * 20) {
        return run_until([&] { return boss->state_label() == label; }, max_frames);
    }
    // Health down to the phase-2 request, then on to the girder's descent.
    void reach_phase_2() {
        begin();
        ASSERT_TRUE(run_to_label("Bomb"));
        boss->take_damage(30, {1, 0});
        ASSERT_TRUE(boss->pending_phase_2());
        ASSERT_TRUE(run_until([&] { return boss->phase == 2; }, 600));
    }
    void reach_run() {
        reach_phase_2();
        ASSERT_TRUE(run_to_label("Bomb", 60 * 10)) << "the lever pulled, the bombing starts";
        girder->destroyed.emit();
        ASSERT_TRUE(run_until([&] { return boss->running(); }, 60 * 5));
    }
    // A shot of `weapon` fired at the boss's chest from 30 px to his left.
    Projectile* shoot(const char* scene, Weapon weapon) {
        auto* shot = dynamic_cast<Projectile*>(PoolManager::get().acquire(scene, tree->root()));
        EXPECT_TRUE(shot) << scene;
        if (!shot) return nullptr;
        shot->init(3, 300, {1, 0}, false);
        shot->set_meta(GameNames::TAG_WEAPON_TYPE, static_cast<int>(weapon));
        shot->set_global_position(boss->global_position() + Vec2{-30, -14});
        shot->prepare_for_use();
        return shot;
    }
    int live_robots() const {
        int found = 0;
        count_robots(tree->root(), found);
        return found;
    }
    static void count_robots(engine::Node* node, int& found) {
        if (auto* robot = dynamic_cast<Tavrok*>(node); robot && !robot->is_queued_for_deletion()) ++found;
        for (engine::Node* child : node->get_children()) count_robots(child, found);
    }

    GrimshankBoss* boss = nullptr;
    GrimshankLever* lever = nullptr;
    SpikeGirder* girder = nullptr;
    int deaths = 0;
    int phase_2_starts = 0;
    int phase_3_starts = 0;
};

// On every frame of a few phase-1 visits a hit is tried: only frames 5 on of "appear", the whole
// throw and frames 0 and 1 of "disappear" take it.
TEST_F(GrimshankBossTest, PhaseOneHitsCountOnlyFromLateAppearThroughTheThrowToEarlyDisappear) {
    boss->max_hp = 100000;
    begin();
    std::map<std::string, std::map<int, std::set<bool>>> taken;
    int visits = 0;
    std::string last;
    for (int i = 0; i < 60 * 12 && visits < 4; ++i) {
        run_frames(1);
        const std::string anim = boss->animator->animation();
        if (anim != "appear" && anim != "throw_bomb" && anim != "disappear") continue;
        if (anim == "appear" && last != "appear") ++visits;
        last = anim;
        const int before = boss->current_hp;
        boss->take_damage(1, {1, 0});
        taken[anim][boss->animator->frame()].insert(boss->current_hp < before);
    }
    ASSERT_EQ(visits, 4);
    const std::map<std::string, std::vector<bool>> expected{
        {"appear", {false, false, false, false, false, true, true, true}},
        {"throw_bomb", {true, true, true, true}},
        {"disappear", {true, true, false, false, false}},
    };
    for (const auto& [anim, frames] : expected) {
        for (size_t frame = 0; frame < frames.size(); ++frame) {
            const std::set<bool>& seen = taken[anim][static_cast<int>(frame)];
            EXPECT_EQ(seen, std::set<bool>{frames[frame]}) << anim << " frame " << frame;
        }
    }
    EXPECT_EQ(boss->phase, 1) << "far above the threshold of its own health";
}

TEST_F(GrimshankBossTest, NoAppearPointServesThreeVisitsRunningAndEveryPointServes) {
    for (size_t count : {2u, 3u, 4u}) {
        boss->appear_points.resize(count, boss->appear_points.front());
        std::vector<int> used(count, 0);
        int streak = 0;
        int last = -1;
        for (int i = 0; i < 3000; ++i) {
            const int index = boss->choose_appear_index();
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(count));
            streak = index == last ? streak + 1 : 1;
            last = index;
            ASSERT_LE(streak, 2) << count << " points, visit " << i;
            ++used[static_cast<size_t>(index)];
        }
        for (size_t i = 0; i < count; ++i) EXPECT_GT(used[i], 3000 / static_cast<int>(count) / 2) << count << " points";
    }
    boss->appear_points.resize(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(boss->choose_appear_index(), 0);
    boss->appear_points.clear();
    EXPECT_EQ(boss->choose_appear_index(), -1);
}

// Water is spent without harm; a laser shot costs its damage and is spent; neither the shot's
// own handling nor a shot at an untouchable boss hurts him.
TEST_F(GrimshankBossTest, ShotsReachHimThroughTheCatcherAndWaterDoesNothing) {
    begin();
    ASSERT_TRUE(run_to_label("Bomb"));
    const int before = boss->current_hp;
    Projectile* water = shoot(ProjectileWater::SCENE_PATH, Weapon::WATERCANNON);
    ASSERT_TRUE(water);
    ASSERT_TRUE(run_until([&] { return water->is_destroyed; }, 30));
    EXPECT_EQ(boss->current_hp, before);
    Projectile* laser = shoot(ProjectileLaser::SCENE_PATH, Weapon::LASER);
    ASSERT_TRUE(run_until([&] { return laser->is_destroyed; }, 30));
    EXPECT_EQ(boss->current_hp, before - 3);
    // Hidden between visits, shots fly through where he stood.
    ASSERT_TRUE(run_until([&] { return !boss->visible(); }, 120));
    run_frames(2);
    const int hidden_hp = boss->current_hp;
    ASSERT_TRUE(shoot(ProjectileLaser::SCENE_PATH, Weapon::LASER));
    run_frames(10);
    EXPECT_EQ(boss->current_hp, hidden_hp);
}

// The request for phase 2 comes with the hit that leaves 60 or less; a request made while he
// materialises makes him vanish at once without a throw; phase 2 then pulls the lever, starts the
// girder and bombs at its pace, out of reach of every hit; the girder's burst starts phase 3.
TEST_F(GrimshankBossTest, ThePhasesFollowHealthLeverAndGirder) {
    begin();
    ASSERT_TRUE(run_to_label("Appear"));
    boss->current_hp = 62;
    ASSERT_TRUE(run_until([&] { return boss->combat_on(); }, 60));
    boss->take_damage(1, {1, 0});
    EXPECT_FALSE(boss->pending_phase_2()) << "61 is above the threshold";
    boss->take_damage(4, {1, 0});
    EXPECT_TRUE(boss->pending_phase_2()) << "57 requests phase 2";
    const int bombs = boss->bombs_released();
    ASSERT_TRUE(run_until([&] { return boss->phase == 2; }, 600));
    EXPECT_EQ(boss->bombs_released(), bombs) << "no throw after a request made while materialising";
    EXPECT_EQ(phase_2_starts, 1);
    EXPECT_EQ(boss->global_position(), Vec2(218, FLOOR_Y)) << "at the lever point";
    girder->destroyed.emit();
    EXPECT_EQ(phase_3_starts, 0) << "a burst before the lever is pulled is not his business";
    ASSERT_TRUE(run_to_label("Lever", 120));
    ASSERT_TRUE(run_to_label("Bomb", 60 * 5));
    EXPECT_TRUE(boss->facing() < 0);
    // Bombs every throw plus 1.5 s; no hit lands in this phase.
    const int hp = boss->current_hp;
    const int first = boss->bombs_released();
    run_seconds(4.0);
    boss->take_damage(10, {1, 0});
    EXPECT_EQ(boss->current_hp, hp);
    EXPECT_GE(boss->bombs_released() - first, 2);
    girder->destroyed.emit();
    EXPECT_EQ(boss->phase, 3);
    EXPECT_EQ(phase_3_starts, 1);
    girder->destroyed.emit();
    EXPECT_EQ(phase_3_starts, 1) << "a second report changes nothing";
    ASSERT_TRUE(run_to_label("Draw saw", 60 * 3));
    EXPECT_FALSE(boss->combat_on()) << "untouchable until the saw is out";
    ASSERT_TRUE(run_until([&] { return boss->running(); }, 120));
    EXPECT_TRUE(boss->combat_on());
    EXPECT_TRUE(boss->saw_on());
    // Health left over from phase 1 carries on: hits now kill at 0.
    boss->take_damage(boss->current_hp, {-1, 0});
    EXPECT_TRUE(boss->is_dead);
    EXPECT_EQ(deaths, 1);
}

// The run turns at the arena's limits and jumps the barricades.
TEST_F(GrimshankBossTest, TheRunTurnsAtTheLimitsAndJumpsTheBarricades) {
    reach_run();
    float lowest_x = 1000, highest_x = -1000, highest_jump = 0;
    std::set<double> directions;
    for (int i = 0; i < 60 * 8; ++i) {
        run_frames(1);
        lowest_x = std::min(lowest_x, boss->global_position().x);
        highest_x = std::max(highest_x, boss->global_position().x);
        highest_jump = std::max(highest_jump, FLOOR_Y - boss->global_position().y);
        directions.insert(boss->run_direction());
    }
    EXPECT_NEAR(lowest_x, boss->arena_left_x, 3);
    EXPECT_NEAR(highest_x, boss->arena_right_x, 3);
    EXPECT_EQ(directions.size(), 2u);
    EXPECT_GT(highest_jump, 16) << "cleared a barricade";
}

// Two robots at the run's start (left, right), then one every 1.2 s up to four; each lost one is
// replaced 1.2 s later; a cap of one sends a single robot; at his death every robot explodes.
TEST_F(GrimshankBossTest, RobotsComeTwoThenOneBy1Point2SecondsUpToTheCapAndAllExplodeAtHisDeath) {
    struct Case {
        int max_count;
        std::vector<std::pair<double, int>> alive_at;  // seconds after the run starts, robots alive
    };
    const std::vector<Case> cases{Case{4, {{0.0, 2}, {1.1, 2}, {1.3, 3}, {2.3, 3}, {2.5, 4}, {6.0, 4}}},
                                  Case{1, {{0.0, 1}, {3.0, 1}}}, Case{3, {{0.0, 2}, {1.3, 3}, {5.0, 3}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_count);
        if (&c != &cases.front()) {
            restart();
            SetUp();
        }
        boss->tavrok_max_count = c.max_count;
        reach_run();
        std::vector<Tavrok*> first = boss->robots();
        ASSERT_EQ(first.size(), static_cast<size_t>(std::min(c.max_count, 2)));
        if (first.size() == 2) {
            EXPECT_LT(first[0]->global_position().x, 0) << "the first from the left";
            EXPECT_GT(first[1]->global_position().x, 256) << "the second from the right";
        }
        double now = 0;
        for (const auto& [at, alive] : c.alive_at) {
            run_seconds(at - now);
            now = at;
            EXPECT_EQ(static_cast<int>(boss->robots().size()), alive) << at << " s";
        }
        const int sent = boss->robots_sent();
        boss->robots().front()->explode();
        run_seconds(1.1);
        EXPECT_EQ(boss->robots_sent(), sent) << "not replaced before 1.2 s";
        run_seconds(0.2);
        EXPECT_EQ(boss->robots_sent(), sent + 1) << "replaced 1.2 s after the loss";
        std::vector<Tavrok*> alive = boss->robots();
        std::vector<engine::WeakRef<Tavrok>> watched(alive.begin(), alive.end());
        boss->take_damage(1000, {1, 0});
        ASSERT_TRUE(boss->is_dead);
        EXPECT_TRUE(boss->robots().empty());
        run_frames(2);
        for (const engine::WeakRef<Tavrok>& robot : watched) EXPECT_TRUE(!robot.get() || robot->is_exploded());
        run_seconds(3);
        EXPECT_EQ(boss->robots_sent(), sent + 1) << "no robot after his death";
        EXPECT_EQ(deaths, 1);
    }
}

// A touch hurts with "grimshank": 5 by his body while he can be hit in phase 1, 6 by the saw in
// the run; untouchable before his first vanishing, he hurts nobody.
TEST_F(GrimshankBossTest, HisTouchHurtsOnlyWhileHeCanBeHitAndTheSawHurtsMore) {
    std::vector<std::pair<int, std::string>> hits;
    auto listen = [&] {
        EventBus::instance()->on_player_take_damage.connect(
            [&](int value, const std::string& source) { hits.emplace_back(value, source); });
    };
    listen();
    begin();
    hero->set_global_position(boss->global_position());
    run_frames(20);
    EXPECT_TRUE(hits.empty()) << "idle before his first vanishing: untouchable";
    ASSERT_TRUE(run_to_label("Bomb"));
    hero->set_global_position(boss->global_position() + Vec2{0, -2});
    ASSERT_TRUE(run_until([&] { return !hits.empty(); }, 30));
    EXPECT_EQ(hits.front(), std::make_pair(5, std::string(GrimshankBoss::SOURCE)));
    restart();
    SetUp();
    hits.clear();
    listen();
    reach_run();
    hero->is_unvulnerable = false;
    hero->unvulnerable_timer = 0;
    ASSERT_TRUE(run_until(
        [&] {
            hero->set_global_position(boss->global_position() + Vec2{static_cast<float>(boss->facing()) * 14, -2});
            return !hits.empty();
        },
        60));
    EXPECT_EQ(hits.front(), std::make_pair(6, std::string(GrimshankBoss::SOURCE)));
}

// His death: boss_dead once, thrown away from the last shot, falling off the screen.
TEST_F(GrimshankBossTest, HeDiesOnceAndFallsAwayFromTheLastShot) {
    reach_run();
    const Vec2 at = boss->global_position();
    boss->take_damage(boss->current_hp, {-1, 0});
    boss->take_damage(5, {-1, 0});
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(boss->state_label(), "Dead");
    EXPECT_EQ(boss->z_index(), GrimshankBoss::DEATH_Z_INDEX);
    run_seconds(0.2);
    EXPECT_LT(boss->global_position().x, at.x) << "thrown the way the shot flew";
    EXPECT_LT(boss->global_position().y, at.y) << "first up";
    run_seconds(3);
    EXPECT_GT(boss->global_position().y, 224 + 30) << "then off the bottom of the screen";
}

// The hero dies in mid-jump of the run: the boss settles on the floor and stands, the girder is
// paused, no robot follows and no hit counts any more.
TEST_F(GrimshankBossTest, TheHerosDeathMidRunStopsEverything) {
    reach_run();
    ASSERT_TRUE(run_until([&] { return boss->global_position().y < FLOOR_Y - 8; }, 60 * 6)) << "a jump";
    const int sent = boss->robots_sent();
    ASSERT_TRUE(girder->is_active()) << "coming down";
    EventBus::instance()->on_player_destroed.emit();
    EXPECT_TRUE(boss->hero_dead());
    EXPECT_FALSE(girder->is_active()) << "the girder halts";
    EXPECT_FALSE(boss->running());
    EXPECT_FALSE(boss->combat_on());
    EXPECT_TRUE(boss->settling());
    ASSERT_TRUE(run_until([&] { return !boss->settling(); }, 60 * 4));
    EXPECT_NEAR(boss->global_position().y, FLOOR_Y, 0.1) << "down on the floor";
    EXPECT_EQ(boss->state_label(), "Idle");
    run_seconds(3);
    EXPECT_EQ(boss->robots_sent(), sent);
    const int hp = boss->current_hp;
    boss->take_damage(1000, {1, 0});
    EXPECT_EQ(boss->current_hp, hp);
    EXPECT_FALSE(boss->is_dead);
    EXPECT_EQ(deaths, 0);
}

// A sheet without "appear" and with a looping "disappear" still lets phase 1 cycle, throw after
// throw: no wait for an animation stalls the fight.
TEST_F(GrimshankBossTest, AMissingOrLoopingAnimationNeverStallsTheFight) {
    auto broken = std::make_shared<engine::SpriteFrames>(*boss->animator->sprite_frames());
    engine::SpriteAnimation looping = *broken->get_animation("disappear");
    looping.loop = true;
    broken->add_animation(looping);
    engine::SpriteAnimation stuck = *broken->get_animation("throw_bomb");
    stuck.fps = 0;
    stuck.name = "throw_bomb";
    broken->add_animation(stuck);
    engine::SpriteFrames without_appear;
    for (const std::string& name : broken->animation_names()) {
        if (name != "appear") without_appear.add_animation(*broken->get_animation(name));
    }
    boss->animator->set_sprite_frames(std::make_shared<engine::SpriteFrames>(without_appear));
    begin();
    run_seconds(12);
    EXPECT_GE(boss->bombs_released(), 4) << "throws that never end give up after 1 s";
}

}  // namespace
}  // namespace game::testing
