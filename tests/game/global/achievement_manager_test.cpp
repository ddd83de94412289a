#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/game_setup.h"
#include "game/global/achievement_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// The game's services with a record of every announced unlock.
class AchievementManagerTest : public GameFixture {
protected:
    ~AchievementManagerTest() override { set_command_line({}); }

    void start_services() {
        start(false);
        EventBus::instance()->on_achievement_unlocked.connect([this](const std::string& id) { unlocked.push_back(id); });
    }
    AchievementManager& achievements() { return *AchievementManager::instance(); }
    void enter(const std::string& level) { SceneManager::instance()->current_level = level; }

    std::vector<std::string> unlocked;
};

TEST_F(AchievementManagerTest, UnknownIdsWarnAndUnlockingHappensOnce) {
    start_services();
    {
        engine::ScopedLogCapture log;
        achievements().unlock("no_such_thing");
        EXPECT_EQ(log.warnings(), std::vector<std::string>{"AchievementManager: неизвестная ачивка 'no_such_thing'"});
    }
    EXPECT_FALSE(achievements().is_unlocked("no_such_thing"));
    for (std::string_view id : AchievementManager::CATALOG) {
        achievements().unlock(id);
        achievements().unlock(id);
        EXPECT_TRUE(achievements().is_unlocked(id));
    }
    EXPECT_EQ(unlocked, std::vector<std::string>(AchievementManager::CATALOG.begin(), AchievementManager::CATALOG.end()));
}

TEST_F(AchievementManagerTest, CountersUnlockAtTheirThresholds) {
    start_services();
    for (int i = 0; i < 499; ++i) achievements().notify_crouch();
    EXPECT_TRUE(unlocked.empty());
    achievements().notify_crouch();
    EXPECT_EQ(unlocked, std::vector<std::string>{"crouch_500"});
    achievements().notify_crouch();
    EXPECT_EQ(achievements().counter(AchievementManager::CROUCHES), 501);

    unlocked.clear();
    for (int i = 0; i < 10; ++i) achievements().notify_fire_extinguished();
    EXPECT_TRUE(unlocked.empty());
    achievements().notify_fire_extinguished();
    EXPECT_EQ(unlocked, std::vector<std::string>{"extinguish_fires"});
    // Once unlocked, fires are no longer counted.
    achievements().notify_fire_extinguished();
    EXPECT_EQ(achievements().counter(AchievementManager::FIRES), 11);
    EXPECT_EQ(unlocked.size(), 1u);
}

TEST_F(AchievementManagerTest, PhoneBoothsCountOncePerLevelAndOnlyInRegularLevels) {
    start_services();
    enter("level1boss");
    achievements().notify_phone_booth("boss_booth");
    enter("test_level");
    achievements().notify_phone_booth("test_booth");
    EXPECT_EQ(achievements().set_size(AchievementManager::BOOTHS_CALLED), 0);
    // The same booth key in two levels is two booths; calling one twice counts once.
    for (int level = 1; level <= 5; ++level) {
        enter("level" + std::to_string(level));
        for (int booth = 0; booth < (level == 5 ? 3 : 5); ++booth) {
            achievements().notify_phone_booth("booth" + std::to_string(booth));
            achievements().notify_phone_booth("booth" + std::to_string(booth));
        }
    }
    EXPECT_EQ(achievements().set_size(AchievementManager::BOOTHS_CALLED), 23);
    EXPECT_TRUE(unlocked.empty());
    achievements().notify_phone_booth("booth3");
    EXPECT_EQ(unlocked, std::vector<std::string>{"call_all_booths"});
}

TEST_F(AchievementManagerTest, SafesAreRememberedPerLevelAndAllNineteenUnlock) {
    start_services();
    enter("level1");
    achievements().notify_safe_bag_collected("safe_a");
    EXPECT_TRUE(achievements().has_safe_bag_collected("safe_a"));
    EXPECT_FALSE(achievements().has_safe_bag_collected("safe_b"));
    enter("level2");
    EXPECT_FALSE(achievements().has_safe_bag_collected("safe_a"));
    for (int i = 0; i < 17; ++i) achievements().notify_safe_bag_collected("safe_" + std::to_string(i));
    achievements().notify_safe_bag_collected("safe_0");
    EXPECT_EQ(achievements().set_size(AchievementManager::SAFES_OPENED), 18);
    EXPECT_TRUE(unlocked.empty());
    achievements().notify_safe_bag_collected("safe_last");
    EXPECT_EQ(unlocked, std::vector<std::string>{"all_safes"});
}

TEST_F(AchievementManagerTest, BombBossFightAndLevelSpawn) {
    start_services();
    const int bomb = static_cast<int>(Global::WeaponType::BOMB);
    const int laser = static_cast<int>(Global::WeaponType::LASER);
    enter("level2");
    achievements().notify_enemy_hit(laser);
    EXPECT_TRUE(achievements().bomb_boss_bombs_only()) << "hits outside the fight do not count";
    enter("level2boss");
    achievements().notify_enemy_hit(bomb);
    EXPECT_TRUE(achievements().bomb_boss_bombs_only());
    achievements().notify_enemy_hit(-1);
    EXPECT_FALSE(achievements().bomb_boss_bombs_only());
    // A new attempt at the fight starts clean.
    EventBus::instance()->level_on_level_loaded.emit();
    EXPECT_TRUE(achievements().bomb_boss_bombs_only());

    achievements().notify_level_spawn(true);
    EXPECT_TRUE(achievements().spawned_from_start());
    achievements().notify_level_spawn(false);
    EXPECT_FALSE(achievements().spawned_from_start());
}

TEST_F(AchievementManagerTest, ThreeWheelsInOneStayInLevelThree) {
    start_services();
    enter("level2");
    for (int i = 0; i < 3; ++i) achievements().notify_wheel_destroyed();
    EXPECT_TRUE(unlocked.empty()) << "wheels count in level 3 only";
    enter("level3");
    EventBus::instance()->level_on_level_loaded.emit();
    achievements().notify_wheel_destroyed();
    achievements().notify_wheel_destroyed();
    // The hero dies and the level loads again: the count starts over.
    EventBus::instance()->level_on_level_loaded.emit();
    achievements().notify_wheel_destroyed();
    EXPECT_TRUE(unlocked.empty());
    achievements().notify_wheel_destroyed();
    achievements().notify_wheel_destroyed();
    EXPECT_EQ(unlocked, std::vector<std::string>{"three_wheels"});
}

TEST_F(AchievementManagerTest, BotRunsChangeNothing) {
    set_command_line(engine::CommandLine({"--headless", "--", "--bot"}));
    start_services();
    ASSERT_TRUE(achievements().bot_mode);
    enter("level1");
    for (int i = 0; i < 600; ++i) achievements().notify_crouch();
    for (int i = 0; i < 30; ++i) {
        achievements().notify_fire_extinguished();
        achievements().notify_phone_booth("booth" + std::to_string(i));
        achievements().notify_safe_bag_collected("safe" + std::to_string(i));
    }
    enter("level3");
    for (int i = 0; i < 3; ++i) achievements().notify_wheel_destroyed();
    achievements().notify_level_spawn(true);
    achievements().unlock("rebind_controls");
    EXPECT_TRUE(unlocked.empty());
    EXPECT_EQ(achievements().counter(AchievementManager::CROUCHES), 0);
    EXPECT_EQ(achievements().counter(AchievementManager::FIRES), 0);
    EXPECT_EQ(achievements().set_size(AchievementManager::BOOTHS_CALLED), 0);
    EXPECT_FALSE(achievements().has_safe_bag_collected("safe0"));
    EXPECT_FALSE(achievements().is_unlocked("rebind_controls"));
    EXPECT_FALSE(achievements().spawned_from_start());
}

// Unlocks, counters and sets live in the save file.
TEST_F(AchievementManagerTest, ProgressOutlivesTheRun) {
    start_services();
    enter("level3");
    achievements().unlock("rebind_controls");
    for (int i = 0; i < 7; ++i) achievements().notify_crouch();
    achievements().notify_safe_bag_collected("safe_x");
    ASSERT_TRUE(Storage::instance()->check_section_key_exists(Storage::SaveSection::ACHIEVEMENTS, "unlocked"));
    Storage::instance()->wait_for_writes();
    EXPECT_TRUE(std::filesystem::exists(save_path())) << "an unlock is written at once";
    restart();
    unlocked.clear();
    start_services();
    enter("level3");
    EXPECT_TRUE(achievements().is_unlocked("rebind_controls"));
    EXPECT_EQ(achievements().counter(AchievementManager::CROUCHES), 7);
    EXPECT_TRUE(achievements().has_safe_bag_collected("safe_x"));
    achievements().unlock("rebind_controls");
    EXPECT_TRUE(unlocked.empty()) << "already unlocked in an earlier run";
}

}  // namespace
}  // namespace game::testing
