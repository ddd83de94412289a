// Arcwright's yard built from its markers in a one-room level: who starts the encounter and how
// often, the escape clamp and its report, the grid as the transformers fall, a fight whose
// transformers were down before it began, and a room whose fight is already won.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room_controller.h"
#include "game/entities/bosses/level_5/arcwright/electrified_wires.h"
#include "game/entities/bosses/level_5/arcwright/transformator.h"
#include "game/entities/bosses/level_5/arcwright/wire_spark.h"
#include "game/entities/player/weapons/projectile/projectile.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"
#include "game/global/analytics.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/pool_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Controller = ArcwrightRoomController;

constexpr float FLOOR_Y = 200;
constexpr Vec2 ROOM_CENTRE{128, 112};
constexpr Vec2 TARGET_LEFT{56, FLOOR_Y - 1};
constexpr Vec2 TARGET_RIGHT{200, FLOOR_Y - 1};
constexpr Vec2 LEFT_POLE{24, 110};
constexpr Vec2 RIGHT_POLE{232, 110};
constexpr const char* LEVEL_MUSIC_ROOM = "audio/music/level5_loop";

class ArcwrightRoomControllerTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        tree->rng().set_seed(45);
        EventBus& bus = EventBus::get();
        bus.on_boss_battle_started.connect([this] { ++battles_started; });
        bus.on_boss_battle_ended.connect([this] { ++battles_ended; });
        bus.room_on_active_room_changed.connect([this](Room*) { ++room_announcements; });
        // The talk has its own test in the level; here it counts as seen.
        Storage::get().mark_cutscene_seen(Controller::ARCWRIGHT_INTRO_SEEN_KEY);
    }
    // A one-room level holding the yard; `won` saves the victory first.
    void build_level(bool won = false) {
        if (won) Storage::get().save(Storage::SaveSection::NPC, Controller::ARCWRIGHT_DEFEATED_KEY, true, true);
        level = tree->root()->create_child<engine::Node2D>("Level");
        auto* rooms = level->create_child<RoomController>("RoomController");
        auto made_room = std::make_unique<Room>("Room_8");
        made_room->set_position(ROOM_CENTRE);
        made_room->room_music = LEVEL_MUSIC_ROOM;
        room = rooms->add_child(std::move(made_room));
        room->set_stream_active(true);
        add_block({-200, FLOOR_Y, 656, 32});
        auto made = std::make_unique<ArcwrightRoom>();
        made->set_position(ROOM_CENTRE);
        const auto mark = [this, &made](std::string* field, const char* name, Vec2 at) {
            level->create_child<engine::Node2D>(name)->set_position(at);
            *field = std::string("../") + name;
        };
        mark(&made->left_point, "LeftPoint", LEFT_POLE);
        mark(&made->right_point, "RightPoint", RIGHT_POLE);
        mark(&made->road_point, "RoadPoint", {128, FLOOR_Y - 8});
        mark(&made->floor_point, "FloorPoint", {72, FLOOR_Y - 1});
        mark(&made->floor_point_right, "FloorPointRight", {184, FLOOR_Y - 1});
        mark(&made->player_target_left, "TargetLeft", TARGET_LEFT);
        mark(&made->player_target_right, "TargetRight", TARGET_RIGHT);
        mark(&made->transformer_left, "TransformerLeft", {40, FLOOR_Y - 1});
        mark(&made->transformer_right, "TransformerRight", {216, FLOOR_Y - 1});
        mark(&made->trigger_left, "TriggerLeft", {12, FLOOR_Y - 24});
        mark(&made->trigger_right, "TriggerRight", {244, FLOOR_Y - 24});
        yard = level->add_child(std::move(made));
        controller = yard->controller();
        boss = yard->boss();
        controller->fight_started.connect([this] { ++fights; });
        run_frames(1);
    }
    // The hero walks in at the trigger of that side and the encounter plays to the fight.
    void enter(bool from_left) {
        if (!hero) place_hero({from_left ? 12.0f : 244.0f, FLOOR_Y - 1});
        ASSERT_TRUE(run_until([&] { return fights > 0; }, 15 * 60));
    }
    // The hero of the level, in the hero slot as a level puts him.
    void place_hero(Vec2 at) {
        spawn(at);
        ServiceLocator::get().PlayerInstance = hero;
    }
    // The whole encounter from one side in a fresh level: where the hero and the boss end up.
    void expect_entrance(bool from_left, Vec2 target, Vec2 pole) {
        build_level();
        place_hero({from_left ? 12.0f : 244.0f, FLOOR_Y - 1});
        record().current_health = 1;
        enter(from_left);
        EXPECT_EQ(hero->current_form, Player::Form::MEKK) << "the plain hero is put in his armour";
        EXPECT_FLOAT_EQ(hero->global_position().x, target.x);
        EXPECT_EQ(record().current_health, record().max_health) << "healed on entry";
        EXPECT_FLOAT_EQ(boss->global_position().x, pole.x);
        EXPECT_TRUE(boss->battle_started());
        EXPECT_FALSE(Global::get().input_locked());
        EXPECT_TRUE(room->boss_fight_active);
        EXPECT_TRUE(walls_shut());
        EXPECT_EQ(grid(), "11111") << "power on with both transformers standing";
    }
    // A burst transformer, by 25 water shots spent on it.
    void burst(Transformator& transformer) {
        transformer.set_powered(true);
        for (int i = 0; i < 25 && !transformer.is_destroyed(); ++i) {
            auto* shot = dynamic_cast<Projectile*>(PoolManager::get().acquire(ProjectileWater::SCENE_PATH, tree->root()));
            ASSERT_TRUE(shot);
            shot->set_meta(GameNames::TAG_WEAPON_TYPE, static_cast<int>(Global::WeaponType::WATERCANNON));
            transformer.catch_projectile(*shot);
        }
        ASSERT_TRUE(transformer.is_destroyed());
    }
    // The grid as four sparks and the zone: on or off each.
    std::string grid() const {
        std::string shown;
        for (int i = 0; i < 4; ++i) shown += yard->spark(i)->is_active() ? '1' : '0';
        shown += controller->electrified_zone->is_active() ? '1' : '0';
        return shown;
    }
    int escape_events() const {
        const auto& lines = Analytics::get().queued();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find(Controller::ESCAPE_EVENT) != std::string::npos;
        }));
    }
    bool walls_shut() const { return !room->left_bound->disabled() && !room->right_bound->disabled(); }

    engine::Node2D* level = nullptr;
    Room* room = nullptr;
    ArcwrightRoom* yard = nullptr;
    Controller* controller = nullptr;
    ArcwrightBoss* boss = nullptr;
    int battles_started = 0;
    int battles_ended = 0;
    int room_announcements = 0;
    int fights = 0;
};

TEST_F(ArcwrightRoomControllerTest, FromTheLeftTheHeroWalksToTheLeftMarkAndTheBossTakesTheRightPole) {
    expect_entrance(true, TARGET_LEFT, RIGHT_POLE);
}

TEST_F(ArcwrightRoomControllerTest, FromTheRightTheHeroWalksToTheRightMarkAndTheBossTakesTheLeftPole) {
    expect_entrance(false, TARGET_RIGHT, LEFT_POLE);
}

TEST_F(ArcwrightRoomControllerTest, AWalkThatCannotArriveEndsAfterThreeSecondsOnTheMark) {
    build_level();
    // A crate-high wall between the entrance and the mark: the walk pushes against it.
    add_block({30, FLOOR_Y - 40, 8, 40});
    place_hero({12, FLOOR_Y - 1});
    ASSERT_TRUE(run_until([&] { return controller->walk_running(); }, 5 * 60));
    int walked = 0;
    while (controller->walk_running() && walked < 5 * 60) {
        EXPECT_LT(hero->global_position().x, 30.0f) << "held by the wall";
        run_frames(1);
        ++walked;
    }
    EXPECT_NEAR(walked, Controller::PLAYER_MOVE_TIMEOUT * 60, 2);
    EXPECT_FLOAT_EQ(hero->global_position().x, TARGET_LEFT.x) << "snapped onto the mark";
}

TEST_F(ArcwrightRoomControllerTest, TwoEntriesGiveOneEncounterAndOnlyTheHeroStartsOne) {
    build_level();
    auto* crate = tree->root()->create_child<engine::Node2D>("Crate");
    controller->trigger_area_left->body_entered.emit(crate);
    run_frames(30);
    EXPECT_FALSE(controller->is_started()) << "a body not of the hero's group";
    enter(true);
    controller->trigger_area_left->body_entered.emit(hero);
    controller->trigger_area_right->body_entered.emit(hero);
    run_seconds(3);
    EXPECT_EQ(fights, 1);
    EXPECT_EQ(battles_started, 1);
}

TEST_F(ArcwrightRoomControllerTest, ThirtyStepsOutsideGiveOneEscapeEventAndAReturnArmsTheNext) {
    build_level();
    enter(true);
    ASSERT_EQ(escape_events(), 0);
    const float left_edge = ROOM_CENTRE.x - 128;
    for (int step = 0; step < 30; ++step) {
        hero->set_global_position({left_edge - 40, FLOOR_Y - 1});
        run_frames(1);
        EXPECT_FLOAT_EQ(hero->global_position().x, left_edge + Controller::ESCAPE_INSET) << "step " << step;
    }
    EXPECT_EQ(escape_events(), 1);
    const std::string& line = Analytics::get().queued().back();
    EXPECT_NE(line.find("\"x\":" + std::to_string(int(left_edge + Controller::ESCAPE_INSET))), std::string::npos) << line;
    run_frames(2);
    hero->set_global_position({ROOM_CENTRE.x + 400, FLOOR_Y - 1});
    run_frames(1);
    EXPECT_EQ(escape_events(), 2) << "a new escape after being inside again";
    EXPECT_FLOAT_EQ(hero->global_position().x, ROOM_CENTRE.x + 128 - Controller::ESCAPE_INSET);
}

TEST_F(ArcwrightRoomControllerTest, FallingTransformersCutTheirPartsOfTheGridAndTheShield) {
    build_level();
    enter(false);
    ASSERT_TRUE(boss->shielded);
    burst(*yard->transformator(true));
    EXPECT_EQ(grid(), "01111") << "the left cable goes dark, the rest stays live";
    EXPECT_TRUE(boss->shielded);
    burst(*yard->transformator(false));
    EXPECT_EQ(grid(), "00000");
    EXPECT_FALSE(boss->shielded);
    EXPECT_EQ(boss->current_stage, ArcwrightBoss::Stage::STAGE_2);
}

// Transformers that fell before the battle (or a yard without them) must still take the shield:
// the boss raises it at his battle start, and nothing would lower it again.
TEST_F(ArcwrightRoomControllerTest, BothTransformersDownBeforeTheBattleStillGiveAWinnableFight) {
    build_level();
    burst(*yard->transformator(true));
    burst(*yard->transformator(false));
    run_frames(1);
    EXPECT_FALSE(controller->is_power_on());
    EXPECT_EQ(grid(), "00000");
    enter(true);
    EXPECT_EQ(grid(), "00000") << "no part of the grid has a transformer";
    EXPECT_FALSE(boss->shielded);
    EXPECT_EQ(boss->current_stage, ArcwrightBoss::Stage::STAGE_2);
    ASSERT_TRUE(run_until([&] { return boss->is_hopping(); }, 5 * 60)) << "stage 2's hops begin";
    const int announced = room_announcements;
    for (int i = 0; i < boss->max_hp; ++i) boss->take_damage(0, {1, 0});
    EXPECT_TRUE(boss->is_dead);
    EXPECT_EQ(battles_ended, 1);
    EXPECT_TRUE(controller->is_finished());
    run_frames(2);
    EXPECT_FALSE(room->boss_fight_active);
    EXPECT_TRUE(room->left_bound->disabled() && room->right_bound->disabled()) << "the room opens";
    EXPECT_TRUE(room->room_music.empty()) << "the level's music comes back";
    EXPECT_EQ(room_announcements, announced + 1) << "the room is announced again without its music";
    Storage::get().wait_for_writes();
    EXPECT_TRUE(Storage::get().load(Storage::SaveSection::NPC, Controller::ARCWRIGHT_DEFEATED_KEY, false).as_bool());
    // The open room lets the hero leave without being pulled back.
    hero->set_global_position({ROOM_CENTRE.x + 400, FLOOR_Y - 1});
    run_frames(2);
    EXPECT_FLOAT_EQ(hero->global_position().x, ROOM_CENTRE.x + 400);
    EXPECT_EQ(escape_events(), 0);
}

// After a saved win the room is open, dark and silent, and the boss's body is gone: hidden but
// left in place it would still catch every shot fired through the yard.
TEST_F(ArcwrightRoomControllerTest, ASavedWinShowsTheRoomOpenAndTheBodyFreed) {
    build_level(true);
    EXPECT_FALSE(yard->boss()) << "the hidden body is freed";
    EXPECT_TRUE(controller->is_finished());
    EXPECT_TRUE(yard->transformator(true)->is_destroyed());
    EXPECT_TRUE(yard->transformator(false)->is_destroyed());
    EXPECT_EQ(grid(), "00000");
    EXPECT_TRUE(room->left_bound->disabled() && room->right_bound->disabled());
    EXPECT_TRUE(room->room_music.empty());
    EXPECT_EQ(room_announcements, 1) << "announced once while the yard became ready";
    place_hero({12, FLOOR_Y - 1});
    run_seconds(2);
    EXPECT_EQ(battles_started, 0) << "the encounter never starts again";
    EXPECT_FALSE(Global::get().input_locked());
    EXPECT_FALSE(room->boss_fight_active);
}

}  // namespace
}  // namespace game::testing
