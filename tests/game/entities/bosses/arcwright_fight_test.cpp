// Arcwright fought in his yard of level 5 with the hero's inputs: in through the antechamber's
// door, the intro and its talk, the transformers hosed down with the water cannon, the boss beaten
// with the water cannon and the laser, then on through the rest of the level to its exit; the
// same fight with both transformers already burst before the hero came in; and level 5 loaded
// again after the win, with the yard open, dark and quiet.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/collision_shape_2d.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room_controller.h"
#include "game/entities/bosses/level_5/arcwright/transformator.h"
#include "game/entities/bosses/level_5/arcwright/wire_spark.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/weapons/projectile/projectile.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "game/entities/world/levels/base_level.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/pool_manager.h"
#include "game/global/storage.h"
#include "tests/game/entities/bosses/arcwright_fighter.h"
#include "tests/game/entities/bosses/boss_fight_fixture.h"
#include "tests/game/entities/world/route_walker.h"

namespace game::testing {
namespace {

using Controller = ArcwrightRoomController;

// The antechamber's floor, a few steps before the yard's left door.
constexpr engine::Vec2 ANTECHAMBER_DOOR{3040, 655};
constexpr const char* YARD_PATH = "Map/Objects/ArcwrightYard";

class ArcwrightFightTest : public BossFightFixture {
protected:
    BaseLevel* level() const { return hero() ? dynamic_cast<BaseLevel*>(hero()->get_parent()) : nullptr; }
    ArcwrightRoom* yard() const { return level() ? level()->get_node_or_null<ArcwrightRoom>(YARD_PATH) : nullptr; }
    Controller* controller() const { return yard() ? yard()->controller() : nullptr; }
    Room* room() const { return controller() ? controller()->room : nullptr; }

    // Level 5 with a hero who has the water cannon, as the levels before give it to him.
    void load_level5() {
        PlayerData& data = *Global::instance()->player_data;
        data.weapons[static_cast<int>(Global::WeaponType::WATERCANNON)] = true;
        engine::WeakRef<Player> old(hero());
        SceneManager::instance()->load_level("level5");
        ASSERT_TRUE(run_until([&] { return !old.get() && yard() && !SceneManager::instance()->is_loading; }, 900));
        ASSERT_TRUE(confirm_until([&] { return hero()->is_on_floor() && !Global::get().input_locked(); }, 60 * 20));
    }
    // Walks the hero from the antechamber into the yard until the encounter begins.
    void walk_in() {
        hero()->set_global_position(ANTECHAMBER_DOOR);
        run_frames(30);
        input().action_press("right");
        const bool started = run_until([&] { return controller()->is_started(); }, 10 * 60);
        input().action_release("right");
        ASSERT_TRUE(started) << "the hero stands at " << hero()->global_position().x;
    }
    // The fighter's frames until the boss is dead; false when he outlasts `max_seconds`.
    bool fight(double max_seconds, const std::function<void()>& each_frame = {}) {
        for (int frame = 0; frame < max_seconds * 60; ++frame) {
            if (!fighter.step(input(), *hero(), *yard())) {
                if (controller()->is_finished()) return true;
            }
            ++fight_frames;
            run_frames(1);
            if (each_frame) each_frame();
        }
        return controller()->is_finished();
    }
    // The route's walk from where the hero stands to the level's exit; true once the boss level
    // that follows it loads.
    bool walk_to_exit() {
        RouteWalker walk;
        for (int frame = 0; frame < 60 * 240; ++frame) {
            if (SceneManager::instance()->current_level == "level5boss") return true;
            if (Player* player = hero(); player && level()) walk.step(input(), *player);
            run_frames(1);
        }
        return false;
    }
    // 25 water shots handed to a powered transformer, as a hose would (before the fight, when the
    // room would still refuse them, the test powers it itself).
    void burst(Transformator& transformer) {
        transformer.set_powered(true);
        while (!transformer.is_destroyed()) {
            auto* shot = dynamic_cast<Projectile*>(PoolManager::get().acquire(ProjectileWater::SCENE_PATH, tree->root()));
            ASSERT_TRUE(shot);
            shot->set_meta(GameNames::TAG_WEAPON_TYPE, static_cast<int>(Global::WeaponType::WATERCANNON));
            transformer.catch_projectile(*shot);
        }
        transformer.set_powered(false);
    }

    ArcwrightFighter fighter;
    int fight_frames = 0;
};

TEST_F(ArcwrightFightTest, TheWaterCannonAndTheLaserBeatHimAndTheHeroWalksOnToTheExit) {
    start();
    engine::ScopedLogCapture log;
    make_hero_sturdy();
    int battle_starts = 0;
    int battle_ends = 0;
    EventBus::instance()->on_boss_battle_started.connect([&] { ++battle_starts; });
    EventBus::instance()->on_boss_battle_ended.connect([&] { ++battle_ends; });
    load_level5();
    ASSERT_FALSE(room()->room_music.empty()) << "the yard has its own music";
    walk_in();
    run_frames(20);
    save_shot("arcwright_entrance");
    ArcwrightBoss* boss = yard()->boss();
    ASSERT_TRUE(boss);
    bool shot_stage_1 = false;
    int stage_1_frames = 0;
    bool shot_shield = false;
    bool shot_stage_2 = false;
    bool hosed_by_water_in_stage_2 = false;
    bool hit_by_laser = false;
    int last_hp = boss->max_hp;
    int stage_2_from = 0;
    ASSERT_TRUE(fight(180, [&] {
        ArcwrightBoss* body = yard()->boss();
        if (!body || body->is_dead) return;
        // A second and a half into the fight: the hero at the first transformer, the boss on his wire.
        if (!shot_stage_1 && body->current_stage == ArcwrightBoss::Stage::STAGE_1 && ++stage_1_frames == 90) {
            save_shot("arcwright_stage_1");
            shot_stage_1 = true;
        }
        if (!shot_shield && body->current_stage == ArcwrightBoss::Stage::STAGE_2) {
            stage_2_from = fight_frames;
            run_frames(6);
            save_shot("arcwright_shield_going");
            shot_shield = true;
        }
        if (!shot_stage_2 && body->center_lightning() && body->center_lightning()->is_armed()) {
            save_shot("arcwright_stage_2");
            shot_stage_2 = true;
        }
        if (body->current_hp < last_hp) {
            const auto weapon = Global::get().player_data->current_weapon;
            hosed_by_water_in_stage_2 |= weapon == Global::WeaponType::WATERCANNON;
            hit_by_laser |= weapon == Global::WeaponType::LASER;
            last_hp = body->current_hp;
        }
    })) << "boss health " << last_hp;
    RecordProperty("stage_2_from", stage_2_from);
    RecordProperty("fight_frames", fight_frames);
    EXPECT_TRUE(hosed_by_water_in_stage_2);
    EXPECT_TRUE(hit_by_laser);
    EXPECT_EQ(battle_starts, 1);
    EXPECT_EQ(battle_ends, 1);
    EXPECT_TRUE(yard()->transformator(true)->is_destroyed() && yard()->transformator(false)->is_destroyed());
    ArcwrightFighter::release(input());
    run_frames(30);
    EXPECT_TRUE(room()->room_music.empty()) << "the level's own music is back";
    EXPECT_TRUE(room()->left_bound->disabled() && room()->right_bound->disabled()) << "the yard is open";
    EXPECT_TRUE(run_until([&] { return !yard()->boss(); }, 5 * 60)) << "the thrown body falls off the screen and is gone";
    Storage::get().wait_for_writes();
    EXPECT_TRUE(Storage::get().load(Storage::SaveSection::NPC, Controller::ARCWRIGHT_DEFEATED_KEY, false).as_bool());
    EXPECT_TRUE(Storage::get().is_cutscene_seen(Controller::ARCWRIGHT_INTRO_SEEN_KEY));
    save_shot("arcwright_open_room");
    EXPECT_TRUE(walk_to_exit()) << "the hero stands at " << hero()->global_position().x;
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
    for (const std::string& line : log.errors()) ADD_FAILURE() << line;
}

TEST_F(ArcwrightFightTest, TransformersBurstBeforeTheHeroCameInLeaveTheFightWinnable) {
    start();
    engine::ScopedLogCapture log;
    make_hero_sturdy();
    load_level5();
    burst(*yard()->transformator(true));
    burst(*yard()->transformator(false));
    walk_in();
    ASSERT_TRUE(run_until([&] { return controller()->is_power_on() || Global::get().input_locked(); }, 60));
    ArcwrightBoss* boss = yard()->boss();
    ASSERT_TRUE(fight(120)) << "boss health " << (yard()->boss() ? yard()->boss()->current_hp : -1);
    EXPECT_FALSE(boss == nullptr);
    ArcwrightFighter::release(input());
    EXPECT_TRUE(walk_to_exit());
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
    for (const std::string& line : log.errors()) ADD_FAILURE() << line;
}

TEST_F(ArcwrightFightTest, LevelFiveLoadedAgainAfterTheWinShowsTheYardOpenAndQuiet) {
    start();
    make_hero_sturdy();
    Storage::get().save(Storage::SaveSection::NPC, Controller::ARCWRIGHT_DEFEATED_KEY, true, true);
    Storage::get().wait_for_writes();
    int battle_starts = 0;
    EventBus::instance()->on_boss_battle_started.connect([&] { ++battle_starts; });
    load_level5();
    EXPECT_FALSE(yard()->boss()) << "no body left to catch shots";
    EXPECT_TRUE(controller()->is_finished());
    EXPECT_TRUE(room()->room_music.empty());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(yard()->spark(i)->is_active()) << "spark " << i;
    EXPECT_TRUE(yard()->transformator(true)->is_destroyed() && yard()->transformator(false)->is_destroyed());
    hero()->set_global_position(ANTECHAMBER_DOOR);
    input().action_press("right");
    ASSERT_TRUE(run_until([&] { return hero()->global_position().x > room()->global_position().x + 140; }, 20 * 60))
        << "the hero walks straight through the yard";
    input().action_release("right");
    EXPECT_EQ(battle_starts, 0);
    EXPECT_FALSE(room()->boss_fight_active);
}

}  // namespace
}  // namespace game::testing
