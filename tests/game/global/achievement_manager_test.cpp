/*
 * Drives the achievement manager through the event hub and its notify calls, then checks what it
 * unlocks, counts and stores. The fixture collects unlock events in a list, and a table of rules
 * supplies a pair of steps per achievement: a near miss, then the rest of what the rule needs, run
 * on the same services so that the second continues from the state the first left. Further tests
 * compare that table with the catalog and the catalog with its texts and icons. The last ones
 * cover repeated unlocks, bot runs, the split between run and lifetime records, and loading after
 * a restart, for which the services must be started and the listener connected again.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/render/assets.h"
#include "game/entities/pickable/pickable.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/rooms/room.h"
#include "game/game_setup.h"
#include "game/global/achievement_manager.h"
#include "game/global/analytics.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/input_manager.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "tests/game/game_fixture.h"
#include "tests/game/translated_keys.h"

namespace game::testing {
namespace {

using Pickup = Pickable::PickupType;

// The game's services with a hero that the test moves by hand, driven through the hub as the
// levels, the hero and the pickups drive it.
class AchievementRulesTest : public GameFixture {
public:
    using GameFixture::run_frames;
    using GameFixture::run_seconds;

    // Puts back an empty command line after the test that sets --bot, so that the flag does not
    // outlast it.
    ~AchievementRulesTest() override { set_command_line({}); }

    // Call it once after the fixture is made and again after restart(): the unlock listener and
    // the clock override below belong to the services of one start. A command line that matters
    // must be set before it.
    void start_services() {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) +
                              "/assets/input/default_input_map.json");
        start(false);
        bus().on_achievement_unlocked.connect(
            [this](const std::string& id) { unlocked.push_back(id); });
        // The wall clock says midday unless a test says otherwise.
        ach().local_hour = [this] { return hour; };
    }
    // Looked up at each call and not kept in a member, so after restart() the helpers do not hold
    // on to an instance from the earlier run.
    static AchievementManager& ach() { return AchievementManager::get(); }
    static EventBus& bus() { return EventBus::get(); }
    bool has(const std::string& id) const {
        return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
    }

    // The level loader's two announcements around a change of level.
    void load(const std::string& level) {
        // The name is set before the event, so a listener that asks the scene manager which level
        // was loaded gets the new one.
        SceneManager::get().current_level = level;
        bus().level_on_level_loaded.emit();
    }
    // The next level's name is already in place when the unload event goes out. A listener that
    // needs the level being left cannot read it from the scene manager at that moment.
    void leave_for(const std::string& next) {
        SceneManager::get().current_level = next;
        bus().level_on_level_unloaded.emit();
        load(next);
    }
    // The level places the hero: at its start point or (false) at a save phone.
    Player* spawn(bool from_start = true) {
        // The manager hears where the hero starts before the spawn event goes out. The flag
        // matters to the per-level rules: a start from the beginning opens a clean attempt, a save
        // phone continues the old one.
        ach().notify_level_spawn(from_start);
        // One hero serves all spawns of a test, so what a step sets on him, such as his form or
        // being in water, is still set after the next spawn. The scene tree owns him; the member
        // only points to him.
        if (!hero) {
            hero = tree->root()->add_child(std::make_unique<Player>());
            // With processing disabled the hero does not run his own per-frame logic, so he stays
            // where the test puts him.
            hero->set_process_mode(engine::ProcessMode::DISABLED);
        }
        ServiceLocator::get().PlayerInstance = hero;
        bus().on_player_spawned.emit(hero);
        return hero;
    }
    void hurt(const std::string& source, int damage = 2) {
        bus().on_player_take_damage.emit(damage, source);
    }
    // A death is a hit followed by the destroyed event, in that order, so the source is known when
    // the death is counted. It therefore also counts as damage taken, and without an argument the
    // hit carries an empty source.
    void die(const std::string& source = {}) {
        hurt(source);
        bus().on_player_destroed.emit();
    }
    // The hub carries the pickup type as a plain int, hence the cast; the amount is the number of
    // coins for coin pickups.
    void pick(Pickup type, int amount = 1) {
        bus().on_pickable_collected.emit(static_cast<int>(type), amount);
    }
    // The same function object is called each time, so a mutable lambda keeps its captured counter
    // from one call to the next.
    void repeat(int times, const std::function<void()>& step) {
        for (int i = 0; i < times; ++i) step();
    }

    // Unlock events in the order they came, duplicates included, which lets a test see a second
    // unlock of the same id. Public like the helpers, because the lambdas of the rule table are
    // not members of the class.
    std::vector<std::string> unlocked;
    Player* hero = nullptr;
    int hour = 12;
};

// ---- The rule table: each achievement's nearest miss, then what unlocks it ----

struct RuleCase {
    const char* id;
    // Runs first and must leave the achievement locked. Other achievements may unlock on the way;
    // the table test looks only at this row's id.
    std::function<void(AchievementRulesTest&)> miss;
    // Runs on the same fixture straight after the miss, so it often adds just the last missing
    // step and depends on the counters, level and hero left there.
    std::function<void(AchievementRulesTest&)> hit;
};

// Weapon tags as the ints that notify_enemy_hit takes, where -1 stands for a hit without a weapon.
const int BOMB = static_cast<int>(Global::WeaponType::BOMB);
const int LASER = static_cast<int>(Global::WeaponType::LASER);

// Writes the flags straight into the player's data and emits nothing, so the manager sees them
// only at a later event, such as a spawn or an upgrade change.
void set_upgrades_done(std::initializer_list<Global::UpgradeType> types) {
    for (Global::UpgradeType type : types)
        Global::get().player_data->upgrades[static_cast<int>(type)].set("done", true);
}

const std::vector<RuleCase>& rule_cases() {
    using T = AchievementRulesTest;
    using U = Global::UpgradeType;
    // Built on the first call and kept, so the index given to a test and the name made from that
    // index refer to the same row.
    static const std::vector<RuleCase> cases = {
        {"game_finish_twice",
         [](T& t) {
             // Entering the finale twice in one run counts one completion.
             t.load("level_final_3");
             t.load("level_final_3");
             EXPECT_EQ(T::ach().get_progress("game_completions"), 1);
         },
         [](T& t) {
             // A new run makes the finale count again: the lifetime total goes from 1 to 2.
             T::ach().reset_run_progress();
             t.load("level_final_3");
         }},
        {"die_in_water",
         [](T& t) {
             t.load("level1");
             t.spawn();
             t.die();
         },
         [](T& t) {
             // The first death was on dry land. The hero is the same object, so setting the flag
             // is enough for the second one to count.
             t.hero->is_in_water = true;
             t.die();
         }},
        {"level_no_deaths",
         [](T& t) {
             // Died, then respawned at a save phone: spoiled until the next start from the start.
             t.load("level1");
             t.spawn(true);
             t.die();
             t.leave_for("level1");
             t.spawn(false);
             t.leave_for("level1boss");
         },
         [](T& t) {
             // Died and respawned at the start point: the attempt begins again, clean.
             t.leave_for("level1");
             t.spawn(true);
             t.die();
             t.leave_for("level1");
             t.spawn(true);
             t.leave_for("level1boss");
         }},
        {"boss_no_damage",
         [](T& t) {
             t.load("level1boss");
             t.spawn();
             // A single point of damage from the boss is enough to spoil the fight; loading the
             // boss level again in the second step starts a clean one.
             t.hurt("boss_1_ball", 1);
             T::ach().notify_boss_defeated();
         },
         [](T& t) {
             t.load("level1boss");
             t.spawn();
             T::ach().notify_boss_defeated();
         }},
        {"killed_by_each_boss",
         [](T& t) {
             t.load("level1");
             t.spawn();
             t.die("boss_1_ball");
             // A later death from a hit without a source counts for the boss that hurt last.
             t.load("level2");
             // This hit does not kill. The death after it has an empty source and is put down to
             // boss 2, which makes two bosses so far.
             t.hurt("boss_2_bomb");
             t.die();
             t.die("boss_3_bullet");
             t.die("boss_4_laser");
             t.die("arcwright_big_spark");
             // Neither this nor the next source adds a boss. Sources count by how they begin, and
             // "grimshan" is one letter short of the name that "grimshank_girder" starts with. The
             // set stays at five: bosses 1 to 4 and the arcwright.
             t.die("dead_zone");
             t.die("grimshan");
             EXPECT_EQ(T::ach().get_set_size("bosses_killed_by"), 5);
         },
         [](T& t) { t.die("grimshank_girder"); }},
        {"tolvin_20s_boss1",
         [](T& t) {
             t.load("level1boss");
             t.spawn();
             t.run_seconds(10);
             t.die();  // the plain-form time goes back to 0
             t.run_seconds(10);
             // Time in the other form is left out but does not reset the clock: 10 s since the
             // death, 30 s ignored, then 9.9 s make 19.9. The 0.2 s of the second step bring it to
             // 20.1, past the limit of 20.
             t.hero->current_form = Player::Form::MEKK;
             t.run_seconds(30);
             t.hero->current_form = Player::Form::TOLVIN;
             t.run_seconds(9.9);
         },
         [](T& t) { t.run_seconds(0.2); }},
        {"first_swim", [](T&) { T::bus().on_player_water_toggle.emit(false, {}); },
         [](T&) { T::bus().on_player_water_toggle.emit(true, {}); }},
        {"swim_1km",
         [](T& t) {
             // Starts one metre short, so that a short swim decides the case.
             T::ach().add_progress("swim_m", 999);
             t.load("level1");
             t.spawn()->set_global_position({0, 0});
             T::bus().on_player_water_toggle.emit(true, {});
             // Steps of 100 px or more (a respawn, a teleport) are no swimming.
             for (float x : {100.0f, 300.0f}) {
                 // The moves are 100 and 200 px, so the first sits exactly on the limit and must
                 // already be ignored. Each move gets a frame of its own because distance is
                 // measured from frame to frame.
                 t.hero->set_global_position({x, 0});
                 t.run_frames(1);
             }
             // 159 px of strokes stay uncommitted while he is in the water.
             for (int i = 1; i <= 10; ++i) {
                 t.hero->set_global_position({300.0f + 15.9f * static_cast<float>(i), 0});
                 t.run_frames(1);
             }
             EXPECT_EQ(T::ach().get_progress("swim_m"), 999);
         },
         [](T&) {
             // Leaving the water commits whole metres of 16 px: 159 px give 9 m, which is 144 px,
             // and 15 px remain. 999 + 9 = 1008 crosses 1000.
             T::bus().on_player_water_toggle.emit(false, {});
             EXPECT_EQ(T::ach().get_progress("swim_m"), 1008)
                 << "9 m of the 159 px; 15 px wait for the next swim";
         }},
        {"crouch_500", [](T& t) { t.repeat(499, [] { T::ach().notify_crouch(); }); },
         [](T&) { T::ach().notify_crouch(); }},
        {"shots_1000", [](T& t) { t.repeat(999, [] { T::bus().on_player_weapon_fire.emit(); }); },
         [](T&) {
             T::bus().on_player_weapon_fire.emit();
             EXPECT_EQ(T::ach().get_progress("run_shots"), 1000);
         }},
        {"kills_100", [](T& t) { t.repeat(99, [] { T::bus().on_enemy_killed.emit("bat"); }); },
         [](T&) {
             // A different enemy makes the hundredth kill: the rule adds up all kinds, while the
             // maps by kind keep 99 bats and 1 crow apart.
             T::bus().on_enemy_killed.emit("crow");
             EXPECT_EQ(T::ach().get_map_value("kills_by", "bat"), 99);
             EXPECT_EQ(T::ach().get_map_value("run_kills_by", "crow"), 1);
             EXPECT_EQ(T::ach().get_progress("run_kills"), 100);
         }},
        {"level_no_kills",
         [](T& t) {
             t.load("level1");
             t.spawn(true);
             T::bus().on_enemy_killed.emit("bat");
             // Leaving judges level1, where the bat died, and also loads level2. The second step
             // therefore only has to spawn there from the start and leave without a kill.
             t.leave_for("level2");
         },
         [](T& t) {
             t.spawn(true);
             t.leave_for("level2boss");
         }},
        {"first_upgrade", [](T&) { T::bus().on_player_upgrade_changed.emit(U::BOMB, 2, 3, false); },
         [](T&) { T::bus().on_player_upgrade_changed.emit(U::BOMB, 3, 3, true); }},
        {"all_upgrades",
         [](T& t) {
             // The laser and the machine gun are not needed; the energy gun is.
             set_upgrades_done({U::BOMB, U::MISSILE, U::WATERCANNON, U::FLY, U::SPRINT,
                                U::STEELWHEEL, U::LASER, U::MACHINEGUN});
             // The spawn makes the manager look at the upgrades while the energy gun is still
             // missing; eight finished ones do not make up for it.
             t.spawn();
         },
         [](T&) {
             set_upgrades_done({U::ENERGYGUN});
             T::bus().on_player_upgrade_changed.emit(U::ENERGYGUN, 3, 3, true);
         }},
        {"set_nickname", [](T&) { Analytics::get().set_nickname(" \t  "); },
         [](T&) { Analytics::get().set_nickname("  Tolvin "); }},
        {"rebind_controls",
         [](T&) {
             // A refused rebind must not count. The pause action cannot be rebound, while the same
             // key is accepted for fire below.
             EXPECT_FALSE(ServiceLocator::input_manager_instance()->rebind_action(
                 "pause", engine::InputEvent::make_key(engine::Key::G, engine::Key::G, true)));
         },
         [](T&) {
             EXPECT_TRUE(ServiceLocator::input_manager_instance()->rebind_action(
                 "fire", engine::InputEvent::make_key(engine::Key::G, engine::Key::G, true)));
         }},
        {"skip_dialog",
         [](T& t) {
             t.repeat(2, [] { T::ach().notify_dialog_text_skipped(); });
             // A new dialog starts the count again. Four skips are made in all but only two in
             // this dialog, so the next one is the third and unlocks.
             T::bus().show_dialog_with_portrait.emit(nullptr);
             t.repeat(2, [] { T::ach().notify_dialog_text_skipped(); });
         },
         [](T&) { T::ach().notify_dialog_text_skipped(); }},
        {"play_after_midnight",
         [](T& t) {
             // Five o'clock is already outside the night, even for more than a minute of play.
             // With the hour at 4 the next 60 seconds are enough, in the same level and without a
             // new spawn.
             t.hour = 5;  // 05:00
             t.load("level1");
             t.spawn();
             t.run_seconds(61);
         },
         [](T& t) {
             t.hour = 4;  // 04:59
             t.run_seconds(60);
         }},
        {"call_all_booths",
         [](T& t) {
             t.load("level1boss");
             // A booth in a boss level does not count towards the set.
             T::ach().notify_phone_booth("(10, 20)");
             for (int level = 1; level <= 5; ++level) {
                 t.load("level" + std::to_string(level));
                 // Five booths in each of levels 1 to 4 and three in level 5 make 23. Each is
                 // called twice to show that repeats add nothing, and the same positions recur in
                 // different levels to show that the level is part of the key.
                 for (int booth = 0; booth < (level == 5 ? 3 : 5); ++booth) {
                     T::ach().notify_phone_booth("(" + std::to_string(booth) + ", 0)");
                     T::ach().notify_phone_booth("(" + std::to_string(booth) + ", 0)");
                 }
             }
             EXPECT_EQ(T::ach().get_set_size(AchievementManager::BOOTHS_CALLED), 23);
         },
         [](T&) { T::ach().notify_phone_booth("(3, 0)"); }},
        {"pick_coin", [](T& t) { t.pick(Pickup::SMALL_HEALTH_PACK); },
         [](T& t) {
             t.pick(Pickup::COIN_BAG, 5);
             EXPECT_EQ(T::ach().get_progress("coins_total"), 5);
         }},
        {"no_medkit_boss",
         [](T& t) {
             t.load("level3boss");
             t.spawn();
             T::ach().notify_boss_defeated();  // no helicopter came
             t.load("level3boss");
             T::ach().notify_boss3_helicopter();
             // In this second fight the helicopter does come, but a health pack is taken before
             // the boss falls, so both conditions have failed once. The next load clears the pack.
             t.pick(Pickup::SMALL_HEALTH_PACK);
             T::ach().notify_boss_defeated();
         },
         [](T& t) {
             t.load("level3boss");
             T::ach().notify_boss3_helicopter();
             T::ach().notify_boss_defeated();
         }},
        {"coins_99", [](T&) { T::bus().on_player_money_count_changed.emit(98); },
         [](T&) { T::bus().on_player_money_count_changed.emit(99); }},
        {"game_no_deaths",
         [](T& t) {
             T::ach().reset_run_progress();
             t.load("level1");
             t.spawn();
             t.die();
             t.load("level_final_3");
         },
         [](T& t) {
             T::ach().reset_run_progress();
             t.load("level_final_3");
         }},
        {"game_finish", [](T& t) { t.load("level_final_2"); },
         [](T& t) { t.load("level_final_3"); }},
        {"secret_room",
         [](T& t) {
             Room room_15("Room_15");
             Room room_16("Room_16");
             // Two misses: the wrong room in the right level, then the right room name in the
             // wrong level. Room names repeat between levels, so both must match.
             t.load("level2");
             T::bus().room_on_active_room_changed.emit(&room_15);
             T::bus().room_on_active_room_changed.emit(nullptr);
             t.load("level3");
             T::bus().room_on_active_room_changed.emit(&room_16);
         },
         [](T& t) {
             Room room_16("Room_16");
             t.load("level2");
             T::bus().room_on_active_room_changed.emit(&room_16);
         }},
        {"boss2_bombs_only",
         [](T& t) {
             t.load("level2boss");
             T::ach().notify_enemy_hit(BOMB);
             // One untagged hit spoils a fight that also had a bomb hit. The fight after it has
             // only a laser hit and fails too.
             T::ach().notify_enemy_hit(-1);  // a projectile without a weapon tag
             T::ach().notify_boss_defeated();
             t.load("level2boss");
             T::ach().notify_enemy_hit(LASER);
             T::ach().notify_boss_defeated();
         },
         [](T& t) {
             t.load("level2");
             // The laser hit in level2 is not held against the fight, because the tally belongs to
             // the boss level and starts when that loads.
             T::ach().notify_enemy_hit(LASER);  // outside the fight
             t.load("level2boss");
             T::ach().notify_enemy_hit(BOMB);
             T::ach().notify_boss_defeated();
         }},
        {"all_safes",
         [](T& t) {
             t.load("level1");
             // The counter lives in the lambda, giving Safe0 to Safe9 here and Safe0 to Safe7 in
             // level2: 18 bags. The repeated Safe0 adds nothing, and Safe9 in level2 is the
             // nineteenth, which unlocks.
             t.repeat(10, [i = 0]() mutable {
                 T::ach().notify_safe_bag_collected("Safe" + std::to_string(i++));
             });
             t.load("level2");
             t.repeat(8, [i = 0]() mutable {
                 T::ach().notify_safe_bag_collected("Safe" + std::to_string(i++));
             });
             T::ach().notify_safe_bag_collected("Safe0");
             EXPECT_TRUE(T::ach().has_safe_bag_collected("Safe0"));
             // Safe9 was taken in level1 only. The question is answered for the current level, so
             // the same name in level2 is still free.
             EXPECT_FALSE(T::ach().has_safe_bag_collected("Safe9"));
         },
         [](T&) { T::ach().notify_safe_bag_collected("Safe9"); }},
        {"level4_no_medkits",
         [](T& t) {
             // A health pack, a death and a respawn at a save phone: the pack still counts.
             t.load("level4");
             t.spawn(true);
             t.pick(Pickup::BIG_HEALTH_PACK);
             t.die();
             t.leave_for("level4");
             t.spawn(false);
             t.leave_for("level4boss");
         },
         [](T& t) {
             t.leave_for("level4");
             t.spawn(true);
             t.leave_for("level4boss");
         }},
        {"extinguish_fires",
         [](T& t) { t.repeat(10, [] { T::ach().notify_fire_extinguished(); }); },
         [](T&) {
             // The eleventh fire unlocks; the twelfth shows that the counter then stands still.
             T::ach().notify_fire_extinguished();
             T::ach().notify_fire_extinguished();
             EXPECT_EQ(T::ach().get_progress(AchievementManager::FIRES), 11)
                 << "counting stops at the unlock";
         }},
        {"three_wheels",
         [](T& t) {
             t.load("level2");
             // Three wheels in level2 do not count at all. In level3 two are lost by the reload,
             // so only the one after it stands, and the two of the second step make three.
             t.repeat(3, [] { T::ach().notify_wheel_destroyed(); });
             t.load("level3");
             t.repeat(2, [] { T::ach().notify_wheel_destroyed(); });
             t.load("level3");  // died: the level loads again
             T::ach().notify_wheel_destroyed();
         },
         [](T& t) { t.repeat(2, [] { T::ach().notify_wheel_destroyed(); }); }},
    };
    return cases;
}

class AchievementRuleTable : public AchievementRulesTest,
                             public ::testing::WithParamInterface<size_t> {};

TEST_P(AchievementRuleTable, UnlocksByItsRuleAndNotByItsNearestMiss) {
    const RuleCase& rule = rule_cases()[GetParam()];
    start_services();
    rule.miss(*this);
    EXPECT_FALSE(has(rule.id)) << "the nearest miss unlocked it";
    rule.hit(*this);
    EXPECT_TRUE(has(rule.id)) << "the rule did not unlock it";
    // The id must have been announced exactly once, even where the second step goes on reporting
    // after the unlock.
    EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), rule.id), 1);
}

// The end of the range is exclusive and must equal the number of rows. A row added to the table
// runs only when this number is raised as well, and too large a number would index past the
// vector.
INSTANTIATE_TEST_SUITE_P(EveryAchievement, AchievementRuleTable, ::testing::Range<size_t>(0, 30),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // GoogleTest accepts only unique names of letters, digits and
                             // underscores here, so the ids have to keep to that.
                             return std::string(rule_cases()[info.param].id);
                         });

TEST_F(AchievementRulesTest, TheTableCoversTheWholeCatalog) {
    std::set<std::string> covered;
    for (const RuleCase& rule : rule_cases()) covered.insert(rule.id);
    std::set<std::string> catalog;
    for (const AchievementEntry& entry : AchievementManager::CATALOG)
        catalog.insert(std::string(entry.id));
    // Equality works both ways: it fails for a catalog entry without a row and for a row whose id
    // has left the catalog.
    EXPECT_EQ(covered, catalog);
}

// ---- The catalog ----

TEST(AchievementCatalogTest, IdsIconsTextsInEveryLanguageAndPictures) {
    ASSERT_EQ(AchievementManager::CATALOG.size(), 30u);
    const auto translated = translated_keys_by_locale();
    ASSERT_EQ(translated.size(), 12u);
    std::set<std::string> ids;
    for (size_t i = 0; i < AchievementManager::CATALOG.size(); ++i) {
        const AchievementEntry& entry = AchievementManager::CATALOG[i];
        SCOPED_TRACE(std::string(entry.id));
        // The icon number is the position plus one, so moving or inserting an entry means
        // renumbering those after it.
        EXPECT_EQ(entry.icon, static_cast<int>(i) + 1) << "icons follow the display order";
        EXPECT_TRUE(ids.insert(std::string(entry.id)).second);
        for (const auto& [locale, keys] : translated) {
            for (const std::string& key :
                 {AchievementCatalog::name_key(entry.id), AchievementCatalog::desc_key(entry.id),
                  AchievementCatalog::flavor_key(entry.id)}) {
                EXPECT_TRUE(keys.count(key)) << key << " has no " << locale << " text";
            }
            EXPECT_TRUE(keys.count("ACHIEVEMENT_UNLOCKED_TITLE")) << locale;
        }
        const engine::Texture icon =
            engine::Assets::texture(AchievementManager::icon_path(entry.id));
        ASSERT_TRUE(icon.is_valid());
        EXPECT_EQ(icon.size(), (engine::Vec2i{16, 16}));
    }
    EXPECT_EQ(AchievementCatalog::name_key("tolvin_20s_boss1"), "ACH_TOLVIN_20S_BOSS1_NAME");
    // An unknown id falls back to the same picture as an empty one, and that picture must load, so
    // a caller has an icon to draw in either case.
    EXPECT_EQ(AchievementManager::icon_path("no_such_thing"), AchievementManager::icon_path(""))
        << "the lock";
    EXPECT_TRUE(engine::Assets::texture(AchievementManager::icon_path("no_such_thing")).is_valid());
}

// Pickup events carry ints, which the manager compares with constants of its own. Nothing but this
// test ties them to the enum, so reordering the enum without changing them would make the manager
// count the wrong pickups.
TEST(AchievementCatalogTest, PickupValuesMatchThePickups) {
    EXPECT_EQ(AchievementManager::PICKUP_COIN, static_cast<int>(Pickup::COIN));
    EXPECT_EQ(AchievementManager::PICKUP_COIN_BAG, static_cast<int>(Pickup::COIN_BAG));
    EXPECT_EQ(AchievementManager::PICKUP_SMALL_HEALTH_PACK,
              static_cast<int>(Pickup::SMALL_HEALTH_PACK));
    EXPECT_EQ(AchievementManager::PICKUP_BIG_HEALTH_PACK,
              static_cast<int>(Pickup::BIG_HEALTH_PACK));
}

// ---- The unlock path and the records ----

TEST_F(AchievementRulesTest, UnknownIdsWarnAndAnUnlockHappensOnce) {
    start_services();
    {
        // The capture ends with the block, so it holds only what this one call logs. The text is
        // compared in full and has to change together with the message.
        engine::ScopedLogCapture log;
        ach().unlock("no_such_thing");
        EXPECT_EQ(log.warnings(), std::vector<std::string>{
                                      "AchievementManager: неизвестная ачивка 'no_such_thing'"});
    }
    EXPECT_FALSE(ach().is_unlocked("no_such_thing"));
    ach().unlock("pick_coin");
    ach().unlock("pick_coin");
    EXPECT_EQ(unlocked, std::vector<std::string>{"pick_coin"});
    EXPECT_EQ(ach().get_unlocked_ids(), std::vector<std::string>{"pick_coin"});
    // The write starts at once; the writer thread finishes it.
    Storage::get().wait_for_writes();
    EXPECT_TRUE(std::filesystem::exists(save_path())) << "an unlock is written at once";
    // Reading a key that was never written gives 0 for counters, sets and maps alike.
    EXPECT_EQ(ach().get_progress("never_written"), 0);
    EXPECT_EQ(ach().get_set_size("never_written"), 0);
    EXPECT_EQ(ach().get_map_value("never_written", "bat"), 0);
}

TEST_F(AchievementRulesTest, BotRunsRecordNothingButTheirMarkers) {
    // Set before the services start, since bot mode must be on by the time the first event
    // arrives.
    set_command_line(engine::CommandLine({"--headless", "--", "--bot"}));
    start_services();
    ASSERT_TRUE(ach().bot_mode);
    load("level1");
    spawn(true);
    // The amounts are well past the limits, 600 crouches against 500 and 30 fires against 11, so a
    // counter that still ran would also show up as an unlock.
    repeat(600, [] { ach().notify_crouch(); });
    repeat(30, [this] {
        bus().on_enemy_killed.emit("bat");
        bus().on_player_weapon_fire.emit();
        pick(Pickup::COIN, 3);
        ach().notify_fire_extinguished();
    });
    // The direct calls are closed to a bot as well: adding reports 0 and the set reports no new
    // member.
    EXPECT_EQ(ach().add_progress("kills", 5), 0);
    EXPECT_FALSE(ach().add_to_set("booths_called", "x"));
    ach().unlock("rebind_controls");
    Analytics::get().set_nickname("Bot");
    leave_for("level2");
    load("level_final_3");
    EXPECT_TRUE(unlocked.empty());
    for (std::string_view key :
         {"crouches", "kills", "shots", "coins_total", "fires", "game_completions"}) {
        EXPECT_EQ(ach().get_progress(key), 0) << key;
    }
    EXPECT_EQ(ach().get_map_value("kills_by", "bat"), 0);
    EXPECT_EQ(ach().level_totals("level1").kills, 0);
    // Still written: the level-start marker and the end of the run's validity.
    const engine::Variant totals =
        Storage::get().load(Storage::SaveSection::ACHIEVEMENTS, "level_totals");
    EXPECT_TRUE(totals.get_if<engine::Dictionary>() &&
                totals.get_if<engine::Dictionary>()->has("level1"));
    const engine::Variant progress =
        Storage::get().load(Storage::SaveSection::ACHIEVEMENTS, "progress");
    // The default passed to get is true, so the check passes only if false was really stored; a
    // missing key fails it.
    ASSERT_TRUE(progress.get_if<engine::Dictionary>());
    EXPECT_EQ(progress.get_if<engine::Dictionary>()->get("run_valid", true),
              engine::Variant(false));
}

TEST_F(AchievementRulesTest, ANewGameResetsTheRunAndKeepsTheLifetime) {
    start_services();
    load("level1");
    spawn(true);
    bus().on_enemy_killed.emit("bat");
    pick(Pickup::COIN, 4);
    pick(Pickup::BIG_HEALTH_PACK);
    die("boss_1");
    ach().notify_safe_bag_collected("Safe(1, 2)");
    EXPECT_EQ(ach().level_totals("level1").kills, 1);
    EXPECT_EQ(ach().level_totals("level1").coins, 4);
    EXPECT_EQ(ach().level_totals("level1").medkits, 1);
    EXPECT_EQ(ach().level_totals("level1").deaths, 1);
    // Clears the counters that start with run_, the safe bags and the level totals. Lifetime
    // counters, the bosses that killed the hero and the unlocks stay, as the checks below show.
    ach().reset_run_progress();
    for (std::string_view key : {"run_deaths", "run_coins", "run_kills", "run_medkits_big"}) {
        EXPECT_EQ(ach().get_progress(key), 0) << key;
    }
    EXPECT_EQ(ach().get_map_value("run_kills_by", "bat"), 0);
    EXPECT_FALSE(ach().has_safe_bag_collected("Safe(1, 2)"));
    EXPECT_EQ(ach().level_totals("level1").kills, 0);
    EXPECT_EQ(ach().get_progress("kills"), 1);
    EXPECT_EQ(ach().get_map_value("kills_by", "bat"), 1);
    EXPECT_EQ(ach().get_progress("coins_total"), 4);
    EXPECT_EQ(ach().get_set_size("bosses_killed_by"), 1);
    EXPECT_TRUE(ach().is_unlocked("pick_coin"));
}

// Unlocks, statistics and level totals outlive the run, in the save file's typed maps.
TEST_F(AchievementRulesTest, RecordsOutliveTheRun) {
    start_services();
    load("level3");
    spawn(true);
    ach().unlock("rebind_controls");
    repeat(7, [] { ach().notify_crouch(); });
    ach().notify_safe_bag_collected("safe_x");
    bus().on_enemy_killed.emit("crow");
    restart();
    // The list belongs to the test and survives the restart, so it is emptied to show only what
    // the second run announces.
    unlocked.clear();
    start_services();
    // Safe bags are looked up by level, so the level has to be current before safe_x can be found
    // again.
    load("level3");
    EXPECT_TRUE(ach().is_unlocked("rebind_controls"));
    EXPECT_EQ(ach().get_progress(AchievementManager::CROUCHES), 7);
    EXPECT_TRUE(ach().has_safe_bag_collected("safe_x"));
    EXPECT_EQ(ach().get_map_value("kills_by", "crow"), 1);
    EXPECT_EQ(ach().level_totals("level3").kills, 1);
    ach().unlock("rebind_controls");
    EXPECT_TRUE(unlocked.empty()) << "already unlocked in an earlier run";
}

// A save of the version before this one kept the unlocked ids and every set as arrays, and a
// level's start marker as an empty entry; it loads into maps with nothing lost.
TEST_F(AchievementRulesTest, AnOlderSaveWithArraysLoadsWhole) {
    start_services();
    Storage& storage = Storage::get();
    storage.save(Storage::SaveSection::ACHIEVEMENTS, "unlocked",
                 engine::Array{"rebind_controls", "crouch_500"});
    storage.save(
        Storage::SaveSection::ACHIEVEMENTS, "progress",
        engine::Dictionary{{"crouches", 512},
                           {"booths_called", engine::Array{"level1:(1, 2)", "level2:(3, 4)"}},
                           {"safes_opened", engine::Array{"level1:Safe(5, 6)"}}});
    storage.save(
        Storage::SaveSection::ACHIEVEMENTS, "level_totals",
        engine::Dictionary{{"level2", engine::Dictionary{}}, {"level9", engine::Dictionary{}}},
        true);
    restart();
    unlocked.clear();
    start_services();
    EXPECT_EQ(ach().get_unlocked_ids(),
              (std::vector<std::string>{"rebind_controls", "crouch_500"}));
    EXPECT_EQ(ach().get_progress("crouches"), 512);
    EXPECT_EQ(ach().get_set_size("booths_called"), 2);
    load("level1");
    EXPECT_TRUE(ach().has_safe_bag_collected("Safe(5, 6)"));
    // In level1 this becomes "level1:(1, 2)", which the old array already held, so the size stays
    // at 2.
    ach().notify_phone_booth("(1, 2)");
    EXPECT_EQ(ach().get_set_size("booths_called"), 2)
        << "a member of the old array is a member of the set";
    ach().unlock("crouch_500");
    EXPECT_TRUE(unlocked.empty());
    // The old start marker still counts; a level that no longer exists is dropped.
    leave_for("level2");
    // There was no spawn in this run, so only the empty entry from the save can tell that level2
    // was begun from its start. It has no kills, and leaving it unlocks the achievement.
    leave_for("level2boss");
    EXPECT_TRUE(has("level_no_kills"));
    const engine::Variant totals =
        Storage::get().load(Storage::SaveSection::ACHIEVEMENTS, "level_totals");
    ASSERT_TRUE(totals.get_if<engine::Dictionary>());
    EXPECT_FALSE(totals.get_if<engine::Dictionary>()->has("level9"));
    const engine::Variant stored =
        Storage::get().load(Storage::SaveSection::ACHIEVEMENTS, "unlocked");
    // Had the array been kept as it was, this would be null, since get_if matches the type held in
    // the variant.
    EXPECT_TRUE(stored.get_if<engine::Dictionary>()) << "written back as a map";
}

}  // namespace
}  // namespace game::testing
